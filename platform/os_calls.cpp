#include "os_calls.h"

namespace {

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
    MultiByteToWideChar,
    CompareStringOrdinal,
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
