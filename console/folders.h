// The console program's folders: each made by the system's wide call, in the long form
// (\\?\) of its full path, so that no depth fails; the folder-name rules that form
// bypasses applied first, the same on Windows and under Wine. Paths are the engine's, in
// UTF-8, relative to the current folder or absolute.
#pragma once

#include "platform.h"

// Makes the one folder `path`: ERROR_SUCCESS, or the Win32 code of the failure. Each
// component loses its trailing dots and spaces, as the system drops them; "." and ".."
// are walked, never made.
DWORD CreateConsoleFolder(const char* path);

// Whether `path` names a folder that exists, found as CreateConsoleFolder finds it.
bool IsExistingFolder(const char* path);

// The reason the last CreateConsoleFolder refused its path by a name rule, in words;
// null when the system gave the answer.
const char* NameRuleReason();
