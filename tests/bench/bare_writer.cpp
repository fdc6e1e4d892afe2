// The yardstick of `dorvik --list` (scripts/bench): a bare program that writes every
// number of DIGITS digits from zero, one a line, in decimal or (with "hex") hexadecimal,
// as the list of {000000-999999} or {00000-fffff} does; with "cyrillic", every word of
// DIGITS letters from U+0430 to U+044F in UTF-8, as `--utf8 --list` of {а-я} DIGITS times
// over does. Its digits or letters are stepped in place and the lines go out in 64 KB
// blocks, written when the next line would not fit; "none" writes nothing, the start of
// a process alone. The same source builds for Linux (write) and Windows (WriteFile),
// each with its line end.
#include <cstdlib>
#include <cstring>

#include "bare_output.h"

namespace {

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

// Adds one to the `count` letters at `letters`, two UTF-8 bytes each, in U+0430 (D0 B0)
// to U+044F (D1 8F); false when all of them carried.
bool StepCyrillic(char* letters, size_t count) {
  for (size_t at = count; at-- > 0;) {
    unsigned char* letter = reinterpret_cast<unsigned char*>(letters + 2 * at);
    if (letter[0] == 0xD0 && letter[1] == 0xBF) {
      letter[0] = 0xD1;
      letter[1] = 0x80;
      return true;
    }
    if (!(letter[0] == 0xD1 && letter[1] == 0x8F)) {
      ++letter[1];
      return true;
    }
    letter[0] = 0xD0;
    letter[1] = 0xB0;
  }
  return false;
}

void WriteAll(char* line, size_t length, size_t digits, bool hex, bool cyrillic) {
  size_t used = 0;
  do {
    if (sizeof block - used < length) {
      WriteOut(block, used);
      used = 0;
    }
    std::memcpy(block + used, line, length);
    used += length;
  } while (cyrillic ? StepCyrillic(line, digits) : Step(line, digits, hex));
  WriteOut(block, used);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "none") == 0) return 0;
  size_t digits = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 6;
  bool hex = argc > 2 && std::strcmp(argv[2], "hex") == 0;
  bool cyrillic = argc > 2 && std::strcmp(argv[2], "cyrillic") == 0;
  if (digits == 0 || digits > 16) return 2;
  char line[40];
  size_t width = cyrillic ? 2 * digits : digits;
  for (size_t i = 0; i < width; ++i) line[i] = cyrillic ? (i % 2 == 0 ? '\xD0' : '\xB0') : '0';
  std::memcpy(line + width, lineEnd, sizeof lineEnd - 1);
  WriteAll(line, width + sizeof lineEnd - 1, digits, hex, cyrillic);
  return 0;
}
