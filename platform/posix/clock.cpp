// GetTickCount over POSIX.
#ifndef _WIN32

#include <time.h>

#include "platform.h"

extern "C" {

// As coarse as the tick count it stands for, and as cheap: a read of the kernel's last
// tick, in 32-bit arithmetic that wraps as the tick count does.
DWORD WINAPI GetTickCount() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
  return static_cast<DWORD>(now.tv_sec) * 1000u + static_cast<DWORD>(now.tv_nsec) / 1000000u;
}

}  // extern "C"

#endif
