#include "os_calls.h"

namespace {

const OsCalls systemCalls = {
    CreateDirectoryA,   GetLastError,      SetLastError,     RegOpenKeyExA,
    RegQueryValueExA,   RegCloseKey,       OemToCharA,       CharToOemA,
    CharUpperA,         CharLowerA,        MultiByteToWideChar, CompareStringOrdinal,
    GetStdHandle,       WriteConsoleInputA,
    GetNumberOfConsoleInputEvents,         PeekConsoleInputA, ReadConsoleInputA,
    GetTickCount,
};

}  // namespace

OsCalls os = systemCalls;

void RestoreOsCalls() { os = systemCalls; }
