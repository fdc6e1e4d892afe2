// Test controls of the POSIX stand-in for the Win32 calls (Linux build only).
#pragma once

#ifndef _WIN32
#include <cstddef>
#include <string>
#include <vector>

#include "platform.h"

namespace stand_in {

// Registry: an in-memory store below HKEY_CURRENT_USER.
void ClearRegistry();
void SetRegistryValue(const std::string& keyPath, const std::string& name, DWORD type,
                      const std::vector<unsigned char>& bytes);
int OpenedKeyCount();
int ClosedKeyCount();

// Code pages: the OEM/ANSI pair the conversions and case mappings use.
// Supported pairs: 437/1252 (the default) and 866/1251.
bool SetCodePages(int oem, int ansi);

// The console's input buffer: WriteConsoleInputA appends to it, ReadConsoleInputA takes
// from its front, PeekConsoleInputA and GetNumberOfConsoleInputEvents look at it.
std::vector<INPUT_RECORD>& ConsoleInput();
// When false, GetStdHandle(STD_INPUT_HANDLE) returns no console and its calls fail.
void SetConsoleAttached(bool attached);
// Called before each reading call looks at the buffer, so that a host in a terminal can
// put the keys typed meanwhile into it; null for none.
void SetConsoleInputFeeder(void (*feeder)());

// GetTickCount: the real monotonic clock by default; a fake one starts at `start` and
// advances by `stepPerCall` after each reading.
void SetFakeClock(DWORD start, DWORD stepPerCall);
void UseRealClock();
// The fake clock's time, without advancing it.
DWORD ClockReading();

// The folder a path beginning with a backslash or a drive letter resolves under. Empty
// (the default): such paths are refused with access denied, so tests never touch "/".
void SetDriveRoot(const std::string& folder);

}  // namespace stand_in
#endif
