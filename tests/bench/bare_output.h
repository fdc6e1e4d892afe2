// What the bare yardsticks share: the system's line end and a write of a block to
// standard output, which ends the program when the output takes none of it. The same
// source builds for Linux (write) and Windows (WriteFile).
#pragma once

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

#include <cstddef>
#include <cstdlib>

#ifdef _WIN32
const char lineEnd[] = "\r\n";
inline void WriteOut(const char* bytes, size_t length) {
  DWORD written;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), bytes, static_cast<DWORD>(length), &written, nullptr);
}
#else
const char lineEnd[] = "\n";
inline void WriteOut(const char* bytes, size_t length) {
  while (length > 0) {
    ssize_t written = write(1, bytes, length);
    if (written <= 0) std::exit(1);
    bytes += written;
    length -= static_cast<size_t>(written);
  }
}
#endif
