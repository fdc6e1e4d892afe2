// Bounded copies into the module's fixed text buffers. None of them truncates: a text
// that does not fit is refused and the buffer keeps what it held.
#pragma once

#include <cstddef>

// Copies `source` into the `size`-byte buffer `destination`; false when it does not fit.
bool CopyText(char* destination, size_t size, const char* source);

// Appends `source` to the text in `destination`; false when the result does not fit.
bool AppendText(char* destination, size_t size, const char* source);

// Copies the first `count` characters of `source` and a terminator; false when they do
// not fit.
bool CopyChars(char* destination, size_t size, const char* source, size_t count);
