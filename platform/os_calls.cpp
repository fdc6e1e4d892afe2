#include "os_calls.h"

namespace {

#ifdef _WIN32
// USER32 and ADVAPI32 are loaded at the first call of one of their functions, not with
// the program: dorvik.exe lists and makes folders without either, and under Wine loading
// the two takes about 40 ms at each start, more than listing a million names. Each
// function is found once; every Windows has them.
template <typename Function>
Function FindOnce(Function* found, const char* library, const char* name) {
  if (*found == nullptr) {
    HMODULE module = LoadLibraryA(library);
    FARPROC address = module != nullptr ? GetProcAddress(module, name) : nullptr;
    *found = reinterpret_cast<Function>(reinterpret_cast<void (*)()>(address));
  }
  return *found;
}

LONG WINAPI LateRegOpenKeyExA(HKEY root, LPCSTR path, DWORD options, REGSAM access, PHKEY result) {
  static decltype(OsCalls::RegOpenKeyExA) found = nullptr;
  return FindOnce(&found, "advapi32.dll", "RegOpenKeyExA")(root, path, options, access, result);
}

LONG WINAPI LateRegQueryValueExA(HKEY key, LPCSTR name, LPDWORD reserved, LPDWORD type,
                                 LPBYTE data, LPDWORD size) {
  static decltype(OsCalls::RegQueryValueExA) found = nullptr;
  return FindOnce(&found, "advapi32.dll", "RegQueryValueExA")(key, name, reserved, type, data, size);
}

LONG WINAPI LateRegCloseKey(HKEY key) {
  static decltype(OsCalls::RegCloseKey) found = nullptr;
  return FindOnce(&found, "advapi32.dll", "RegCloseKey")(key);
}

BOOL WINAPI LateOemToCharA(LPCSTR source, LPSTR destination) {
  static decltype(OsCalls::OemToCharA) found = nullptr;
  return FindOnce(&found, "user32.dll", "OemToCharA")(source, destination);
}

BOOL WINAPI LateCharToOemA(LPCSTR source, LPSTR destination) {
  static decltype(OsCalls::CharToOemA) found = nullptr;
  return FindOnce(&found, "user32.dll", "CharToOemA")(source, destination);
}

LPSTR WINAPI LateCharUpperA(LPSTR textOrChar) {
  static decltype(OsCalls::CharUpperA) found = nullptr;
  return FindOnce(&found, "user32.dll", "CharUpperA")(textOrChar);
}

LPSTR WINAPI LateCharLowerA(LPSTR textOrChar) {
  static decltype(OsCalls::CharLowerA) found = nullptr;
  return FindOnce(&found, "user32.dll", "CharLowerA")(textOrChar);
}

LPWSTR WINAPI LateCharUpperW(LPWSTR textOrChar) {
  static decltype(OsCalls::CharUpperW) found = nullptr;
  return FindOnce(&found, "user32.dll", "CharUpperW")(textOrChar);
}

LPWSTR WINAPI LateCharLowerW(LPWSTR textOrChar) {
  static decltype(OsCalls::CharLowerW) found = nullptr;
  return FindOnce(&found, "user32.dll", "CharLowerW")(textOrChar);
}

#else
// The stand-in's functions are there from the start.
constexpr auto LateRegOpenKeyExA = RegOpenKeyExA;
constexpr auto LateRegQueryValueExA = RegQueryValueExA;
constexpr auto LateRegCloseKey = RegCloseKey;
constexpr auto LateOemToCharA = OemToCharA;
constexpr auto LateCharToOemA = CharToOemA;
constexpr auto LateCharUpperA = CharUpperA;
constexpr auto LateCharLowerA = CharLowerA;
constexpr auto LateCharUpperW = CharUpperW;
constexpr auto LateCharLowerW = CharLowerW;
#endif

const OsCalls systemCalls = {
    CreateDirectoryA,
    GetFileAttributesA,
    RemoveDirectoryA,
    GetFullPathNameA,
    GetTempPathA,
    CreateFileA,
    ReadFile,
    SetFilePointer,
    CloseHandle,
    CreateDirectoryW,
    GetFileAttributesW,
    GetCurrentDirectoryW,
    GetLastError,
    SetLastError,
    FormatMessageA,
    LateRegOpenKeyExA,
    LateRegQueryValueExA,
    LateRegCloseKey,
    LateOemToCharA,
    LateCharToOemA,
    LateCharUpperA,
    LateCharLowerA,
    LateCharUpperW,
    LateCharLowerW,
    GetACP,
    GetOEMCP,
    MultiByteToWideChar,
    CompareStringOrdinal,
    GetStdHandle,
    WriteConsoleInputA,
    GetNumberOfConsoleInputEvents,
    PeekConsoleInputA,
    ReadConsoleInputA,
    GetConsoleMode,
    GetConsoleScreenBufferInfo,
    GetConsoleOutputCP,
    WriteFile,
    SetConsoleCtrlHandler,
#ifdef _WIN32
    WriteConsoleW,
    WideCharToMultiByte,
    CreateFileW,
    GetFullPathNameW,
    RemoveDirectoryW,
    GetEnvironmentVariableW,
    FormatMessageW,
#endif
    GetEnvironmentVariableA,
    GetCurrentProcess,
    TerminateProcess,
    GetTickCount,
    GetUserDefaultUILanguage,
};

}  // namespace

OsCalls os = systemCalls;

void RestoreOsCalls() { os = systemCalls; }
