#include "os_calls.h"

namespace {

const OsCalls systemCalls = {
    CreateDirectoryA,
    GetFileAttributesA,
    GetLastError,
    SetLastError,
    FormatMessageA,
    RegOpenKeyExA,
    RegQueryValueExA,
    RegCloseKey,
    OemToCharA,
    CharToOemA,
    CharUpperA,
    CharLowerA,
    GetACP,
    GetStdHandle,
    WriteConsoleInputA,
    GetNumberOfConsoleInputEvents,
    PeekConsoleInputA,
    ReadConsoleInputA,
    GetConsoleMode,
    WriteFile,
    SetConsoleCtrlHandler,
#ifdef _WIN32
    WriteConsoleW,
    MultiByteToWideChar,
    WideCharToMultiByte,
#endif
    GetEnvironmentVariableA,
    GetTickCount,
};

}  // namespace

OsCalls os = systemCalls;

void RestoreOsCalls() { os = systemCalls; }
