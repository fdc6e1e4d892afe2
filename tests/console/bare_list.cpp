// The benchmark's yardstick: a bare Windows program that prints the names of
// {000000-999999}, one a line. By default with printf, as the C library sets up standard
// output (unbuffered to the NUL device); "buffered": printf through a 64 KB buffer;
// "blocks": the names formatted into a 64 KB block of its own, written out with WriteFile
// when full, as dorvik writes its list.
#include <windows.h>

#include <cstdio>
#include <cstring>

namespace {

void WriteBlocks() {
  static char block[65536];
  size_t used = 0;
  HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD written;
  for (int i = 0; i < 1000000; ++i) {
    if (sizeof block - used < 16) {
      WriteFile(output, block, static_cast<DWORD>(used), &written, nullptr);
      used = 0;
    }
    used += static_cast<size_t>(std::snprintf(block + used, sizeof block - used, "%06d\r\n", i));
  }
  WriteFile(output, block, static_cast<DWORD>(used), &written, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  const char* mode = argc > 1 ? argv[1] : "";
  if (std::strcmp(mode, "blocks") == 0) {
    WriteBlocks();
    return 0;
  }
  if (std::strcmp(mode, "buffered") == 0) std::setvbuf(stdout, nullptr, _IOFBF, 65536);
  for (int i = 0; i < 1000000; ++i) std::printf("%06d\n", i);
  return 0;
}
