// Test controls of the POSIX platform (Linux build only): its registry, its code pages and
// where its drive root lies. The clock and the console input are replaced through the
// `os` table instead (tests/os_doubles.h).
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

// The folder a path beginning with a backslash or a drive letter resolves under. Empty
// (the default): such paths are refused with access denied, so tests never touch "/".
void SetDriveRoot(const std::string& folder);

}  // namespace stand_in
#endif
