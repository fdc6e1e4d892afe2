// A path, read once: what folder a path of the engine (UTF-8, relative to the current
// folder or absolute) names, as the system will name it, and the one call that makes it.
// Every use of a path reads it here: creation, the dry run, -v and the journal (through
// the folder-made hook), undo. Each folder is made by the system's wide call in the long
// form (\\?\) of its full path, so that no depth fails; the name rules that form bypasses
// are applied first, the same on Windows and under Wine.
#pragma once

#include <cstddef>

#include "platform.h"

// The path as read, into `read` (of `size` bytes), for the engine to walk: separators as
// backslashes; empty components skipped; trailing dots and spaces of every name dropped;
// "." gone and ".." taking back the name before it, never above the root (a leading ".."
// stays while the folder it starts from has one above it); "X:name" on the current drive
// taken as "name", on another drive kept as "X:name" (that drive's current folder). A
// relative path that names the folder it starts from is "." ("X:." on another drive). A
// name the rules refuse stays as it stands, so that the folder call refuses it. False when
// it does not fit.
bool ReadTextPath(const char* path, char* read, size_t size);

// The folder a path names.
struct FolderPath {
  const WCHAR* longForm;  // its full path in the long form ("\\?\C:\work\a"), terminated
  size_t units;           // the long form's length
  size_t parentUnits;     // the length of its parent's long form; 0 for a root
};

// Reads `path` into `*folder`, whose text stays until the next call of this file:
// ERROR_SUCCESS, or the code of the name rule that refuses one of its names (its words in
// NameRuleReason), or of another failure.
DWORD ReadFolderPath(const char* path, FolderPath* folder);

// Makes the one folder `path` names: ERROR_SUCCESS, or the Win32 code of the failure. A
// root is never asked for: it exists (183) when the system finds it.
DWORD CreateConsoleFolder(const char* path);

// The full path, in UTF-8, of the folder `path` names, as CreateConsoleFolder makes it and
// the journal names it ("C:\work\a", "\\server\share\a"), into `full` (of `size`
// bytes): its length, or 0 with the last error (a name rule's code, or 206 when it does
// not fit).
size_t ReadFullPath(const char* path, char* full, size_t size);

// The full path of a folder read by ReadFolderPath, in UTF-8, as ReadFullPath gives it:
// its length, or 0 when it does not fit.
size_t FolderFullPath(const FolderPath* folder, char* full, size_t size);

// Whether `path` names a folder that exists, read as CreateConsoleFolder reads it.
bool IsExistingFolder(const char* path);

// The attributes of what `path` names, read as CreateConsoleFolder reads it and looked at
// through the long form: INVALID_FILE_ATTRIBUTES with the last error (a name rule's code
// when the reading refuses it).
DWORD FolderAttributes(const char* path);

// Removes the folder `path` names, read so, only when it is empty: on Windows through the
// long form; on the POSIX build through the narrow call, which has no length limit. False
// with the last error.
bool RemoveConsoleFolder(const char* path);

// The reason the last call refused its path by a name rule, in words; null when the system
// gave the answer.
const char* NameRuleReason();
