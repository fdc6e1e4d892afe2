// The console program's words around what it names: counts with the form of the noun the
// number needs, and texts shown so that no byte of them acts on the terminal.
#pragma once

#include <cstddef>
#include <cstdint>

#include "console_platform.h"

// "1 folder", "2 folders": the count with its thousands grouped, a space and `one` or
// `many` as the count needs; into `text`, appended.
void AppendCounted(char* text, size_t size, uint64_t count, const char* one, const char* many);
void AddCounted(OutputStream stream, uint64_t count, const char* one, const char* many);

// A text as a message shows it: each control character (codes 1-31 and 127), and each
// byte that is not UTF-8, as its code in hexadecimal between angle brackets (ESC as
// <1B>), and a text of more than `limit` characters cut to its first limit - 3 and "...".
void AddShown(OutputStream stream, const char* text, size_t limit);

// The limit for a typed text echoed in a message, and none for a name (a path is short).
const size_t shownTextLimit = 80;
const size_t noLimit = SIZE_MAX;
