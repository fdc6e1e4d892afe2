#include "os_calls.h"

namespace {

const OsCalls systemCalls = {
    CreateDirectoryA,
    GetFileAttributesA,
    CreateDirectoryW,
    GetFileAttributesW,
    GetCurrentDirectoryW,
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
    CharUpperW,
    CharLowerW,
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
    GetConsoleOutputCP,
    WriteFile,
    SetConsoleCtrlHandler,
#ifdef _WIN32
    WriteConsoleW,
    WideCharToMultiByte,
#endif
    GetEnvironmentVariableA,
    GetCurrentProcess,
    TerminateProcess,
    GetTickCount,
};

}  // namespace

OsCalls os = systemCalls;

void RestoreOsCalls() { os = systemCalls; }
