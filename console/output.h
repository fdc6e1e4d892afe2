// The program's output: lines on its two streams, each written out through a fixed buffer,
// and the one progress line that standard error shows on a console.
#pragma once

#include <cstddef>
#include <cstdint>

#include "console_platform.h"

// Notes for both streams whether each is a console; before any other call here.
void StartOutput();
bool OutputIsConsole(OutputStream stream);

// Appends text to the stream's current line. The first text of a line on standard error
// writes out standard output's lines before it and clears the progress line.
void AddText(OutputStream stream, const char* text);
void AddNumber(OutputStream stream, uint64_t number);
// Ends the current line. A line on standard error or on a console goes out at once;
// standard output's lines otherwise when its buffer is full, and at FlushOutput.
void EndLine(OutputStream stream);
// Appends the `length` bytes of `text` and ends the line as the paths' lines end, with a
// line end or, after EndPathsWithNul, a NUL; false once a write to the stream has failed.
bool AddLine(OutputStream stream, const char* text, size_t length);
// From now on AddLine ends its lines with a NUL, for tools that read NUL-separated names.
void EndPathsWithNul();
void FlushOutput();
// Whether a write to the stream has failed; nothing more is written to it then.
bool OutputFailed(OutputStream stream);

// Draws `text` as the progress line, over the one drawn before; nothing unless standard
// error is a console.
void ShowProgress(const char* text);
void ClearProgress();

