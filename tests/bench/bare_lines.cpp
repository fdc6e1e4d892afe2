// The yardstick of `dorvik --list -f FILE` (scripts/bench): a bare program that reads the
// file in 64 KB blocks and writes each of its lines, without its LF or CR LF, and the
// system's line end, through a 64 KB block written when the next line would not fit. It
// judges nothing: for a file of plain names, one a line, it prints what dorvik lists. The
// same source builds for Linux (read, write) and Windows (ReadFile, WriteFile).
#ifndef _WIN32
#include <fcntl.h>
#endif

#include <cstdlib>
#include <cstring>

#include "bare_output.h"

namespace {

#ifdef _WIN32
HANDLE input;
bool Open(const char* name) {
  input = CreateFileA(name, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  return input != INVALID_HANDLE_VALUE;
}
size_t ReadIn(char* bytes, size_t size) {
  DWORD got = 0;
  if (!ReadFile(input, bytes, static_cast<DWORD>(size), &got, nullptr)) return 0;
  return got;
}
#else
int input = -1;
bool Open(const char* name) {
  input = open(name, O_RDONLY);
  return input >= 0;
}
size_t ReadIn(char* bytes, size_t size) {
  ssize_t got = read(input, bytes, size);
  return got > 0 ? static_cast<size_t>(got) : 0;
}
#endif

const size_t lineEndLength = sizeof lineEnd - 1;
char in[65536];
char out[65536];
size_t used = 0;

void Put(const char* line, size_t length) {
  if (length > 0 && line[length - 1] == '\r') --length;
  if (sizeof out - used < length + lineEndLength) {
    WriteOut(out, used);
    used = 0;
  }
  std::memcpy(out + used, line, length);
  std::memcpy(out + used + length, lineEnd, lineEndLength);
  used += length + lineEndLength;
}

}  // namespace

// bare_lines FILE; a line is at most 4,096 bytes, as dorvik's are.
int main(int argc, char** argv) {
  if (argc != 2 || !Open(argv[1])) return 2;
  size_t held = 0;  // the start of a line left from the block before
  for (;;) {
    size_t got = ReadIn(in + held, sizeof in - held);
    if (got == 0) break;
    size_t end = held + got;
    size_t at = 0;
    for (;;) {
      const char* newline = static_cast<const char*>(std::memchr(in + at, '\n', end - at));
      if (newline == nullptr) break;
      Put(in + at, static_cast<size_t>(newline - (in + at)));
      at = static_cast<size_t>(newline - in) + 1;
    }
    held = end - at;
    std::memmove(in, in + at, held);
  }
  if (held > 0) Put(in, held);
  WriteOut(out, used);
  return 0;
}
