// The yardstick of `dorvik --list` (scripts/bench): a bare program that writes every
// number of DIGITS digits from zero, one a line, in decimal or (with "hex") hexadecimal,
// as the list of {000000-999999} or {00000-fffff} does. Its digits are stepped in place
// and the lines go out in 64 KB blocks, written when the next line would not fit. The
// same source builds for Linux (write) and Windows (WriteFile), each with its line end.
#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

#include <cstdlib>
#include <cstring>

namespace {

#ifdef _WIN32
const char lineEnd[] = "\r\n";
void WriteOut(const char* bytes, size_t length) {
  DWORD written;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), bytes, static_cast<DWORD>(length), &written, nullptr);
}
#else
const char lineEnd[] = "\n";
void WriteOut(const char* bytes, size_t length) {
  while (length > 0) {
    ssize_t written = write(1, bytes, length);
    if (written <= 0) std::exit(1);
    bytes += written;
    length -= static_cast<size_t>(written);
  }
}
#endif

char block[65536];

// Adds one to the `length` digits at `digits`; false when all of them carried.
bool Step(char* digits, size_t length, bool hex) {
  for (size_t at = length; at-- > 0;) {
    char& digit = digits[at];
    if (digit == '9' && hex) {
      digit = 'a';
      return true;
    }
    if (digit != (hex ? 'f' : '9')) {
      ++digit;
      return true;
    }
    digit = '0';
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  size_t digits = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 6;
  bool hex = argc > 2 && std::strcmp(argv[2], "hex") == 0;
  if (digits == 0 || digits > 16) return 2;
  char line[32];
  std::memset(line, '0', digits);
  std::memcpy(line + digits, lineEnd, sizeof lineEnd - 1);
  size_t length = digits + sizeof lineEnd - 1;
  size_t used = 0;
  do {
    if (sizeof block - used < length) {
      WriteOut(block, used);
      used = 0;
    }
    std::memcpy(block + used, line, length);
    used += length;
  } while (Step(line, digits, hex));
  WriteOut(block, used);
  return 0;
}
