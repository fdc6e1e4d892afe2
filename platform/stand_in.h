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

// Console input queue written by WriteConsoleInputA.
std::vector<INPUT_RECORD>& ConsoleInput();
// When false, GetStdHandle(STD_INPUT_HANDLE) returns no console and writes fail.
void SetConsoleAttached(bool attached);

// CreateDirectoryA faults: the call numbered `nth` (1-based, counted from the last
// ResetCreateDirectory) fails with `code`; with `fromThenOn`, every later call too.
void FailCreateDirectory(int nth, DWORD code, bool fromThenOn);
// Record names instead of creating them; a recorded call succeeds.
void SetCreateDirectoryRecordOnly(bool recordOnly);
const std::vector<std::string>& CreateDirectoryCalls();
void ResetCreateDirectory();

// The folder a path beginning with a backslash or a drive letter resolves under. Empty
// (the default): such paths are refused with access denied, so tests never touch "/".
void SetDriveRoot(const std::string& folder);

}  // namespace stand_in
#endif
