// The process over POSIX: its environment, and its end.
#ifndef _WIN32

#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "platform.h"

namespace {

HANDLE const currentProcess = reinterpret_cast<HANDLE>(static_cast<ULONG_PTR>(-1));

}  // namespace

extern "C" {

DWORD WINAPI GetEnvironmentVariableA(LPCSTR name, LPSTR buffer, DWORD size) {
  const char* value = name ? std::getenv(name) : nullptr;
  if (value == nullptr) {
    SetLastError(ERROR_ENVVAR_NOT_FOUND);
    return 0;
  }
  DWORD length = static_cast<DWORD>(std::strlen(value));
  if (buffer == nullptr || length >= size) return length + 1;
  std::memcpy(buffer, value, length + 1);
  return length;
}

HANDLE WINAPI GetCurrentProcess() { return currentProcess; }

// The locale's language is the letters before its territory, code set or modifier:
// "ru_RU.UTF-8", "ru".
LANGID WINAPI GetUserDefaultUILanguage() {
  const char* const names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  const char* locale = nullptr;
  for (const char* name : names) {
    locale = std::getenv(name);
    if (locale != nullptr && locale[0] != 0) break;
  }
  bool russian = locale != nullptr && locale[0] == 'r' && locale[1] == 'u' &&
                 (locale[2] == 0 || locale[2] == '_' || locale[2] == '.' || locale[2] == '@');
  return MAKELANGID(russian ? LANG_RUSSIAN : LANG_ENGLISH, SUBLANG_DEFAULT);
}

// At once, as the system ends a process: no handlers, no buffers written out.
BOOL WINAPI TerminateProcess(HANDLE process, UINT status) {
  if (process != currentProcess) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  _exit(static_cast<int>(status));
}

}  // extern "C"

#endif
