// The console program's calls on files and folders by name, in one place: each name is a
// text of the program, which these hand to the system.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform.h"

// An existing file, for reading; shared for reading only, so that no one writes it
// meanwhile. INVALID_HANDLE_VALUE and the thread's last error when it cannot be opened.
HANDLE OpenForReading(const char* name);

// The file made anew (emptied when it is there), for writing; others may read it.
HANDLE CreateAnew(const char* name);

// A file that is not there yet, made for reading and writing; others may read it.
// INVALID_HANDLE_VALUE with the last error (ERROR_FILE_EXISTS when it is there).
HANDLE CreateNew(const char* name);

// An existing file, for reading and writing, as it is; others may read it.
HANDLE OpenForWriting(const char* name);

// A new file that no other program may open, for reading and writing; the system removes
// it when it is closed.
HANDLE CreateTemporary(const char* name);

// The name's attributes, or INVALID_FILE_ATTRIBUTES with the last error.
DWORD AttributesOf(const char* name);

// Moves an open file's pointer to `offset` bytes from its start; false when the system
// refuses.
bool SeekTo(HANDLE handle, uint64_t offset);
