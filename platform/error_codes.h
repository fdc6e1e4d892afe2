// The Win32 error codes that the POSIX build gives, each with its name and the text the
// system shows for it (Wine's, so that both builds show the same). The POSIX platform's
// FormatMessageA, the console program and the stand-in host take their texts from here;
// on Windows the system's own texts stand.
#pragma once

#ifndef _WIN32
#include "platform.h"

struct ErrorCode {
  DWORD code;
  const char* name;
  const char* text;  // with its final period, without a line end
};

// The code's entry, or null when the list has none.
const ErrorCode* FindErrorCode(DWORD code);
#endif
