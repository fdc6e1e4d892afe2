// The console program's words around what it names: counts with the form of the noun the
// number needs, and texts shown so that no byte of them acts on the terminal.
#pragma once

#include <cstddef>
#include <cstdint>

#include "console_platform.h"
#include "console_words.h"
#include "language.h"

// A text as a message shows it: each control character (codes 1-31 and 127), and each
// byte that is not UTF-8, as its code in hexadecimal between angle brackets (ESC as
// <1B>), and a text of more than `limit` characters cut to its first limit - 3 and "...".
void AddShown(OutputStream stream, const char* text, size_t limit);

// The limit for a typed text echoed in a message, and none for a name (a path is short).
const size_t shownTextLimit = 80;
const size_t noLimit = SIZE_MAX;

// Why the engine refused a text, as the program tells it; null for an accepted text.
const char* VerdictReason(TextVerdict verdict);

// "dorvik: refused "TEXT": REASON; nothing was made" on standard error; for a line of a
// file, "refused "TEXT" (FILE, line N)".
void WriteRefusal(const char* typed, const char* reason, const char* file = nullptr,
                  uint64_t line = 0);

// "REASON (CODE)": the system's text for a Win32 code, then the code.
void AddSystemReason(OutputStream stream, DWORD code);

// Begins a line on standard error: "dorvik: WHAT "NAME"", the name shown to `limit`
// characters; without the name when it is null.
void AddWhatNamed(const char* what, const char* name, size_t limit);

// One line on standard error, "dorvik: WHAT "NAME": REASON (CODE)" and `tail`; without
// the name when it is null.
void WriteSystemFailure(const char* what, const char* name, DWORD code, const char* tail = "");
