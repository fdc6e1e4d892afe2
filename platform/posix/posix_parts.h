// What one file of the POSIX platform takes from another.
#pragma once

#ifndef _WIN32
#include <string>

#include "platform.h"

namespace posix_parts {

// A byte of a name (in the console code page) as Windows compares names, letter case
// ignored (code_pages.cpp).
unsigned char FoldedNameByte(unsigned char c);

// The descriptor of a handle of the standard streams, or -1 (console.cpp).
int StreamDescriptor(HANDLE handle);

// A Windows name as the POSIX path it stands for, or the Windows error that refuses it;
// each folder along it as it is named on disk, whatever the letter case (files.cpp).
DWORD PosixPathOf(const char* name, std::string& path);
// A UTF-16 unit in capitals, by the system's table, as names are compared (code_pages.cpp).
WCHAR UpperUnit(WCHAR unit);

}  // namespace posix_parts
#endif
