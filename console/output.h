// The program's output: lines on its two streams, each written out through a fixed buffer,
// and the one progress line that standard error shows on a console.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "console_platform.h"
#include "list_block.h"

// Notes for both streams whether each is a console, and the code page of each that is
// not (the console's output code page); before any other call here. The program's texts
// are UTF-8: to a console they go as the characters they are.
void StartOutput();
// --utf8: a stream that is no console takes UTF-8 too.
void UseUtf8Output();
// The code page a stream's text is written in (CP_UTF8 for a console).
UINT OutputPage(OutputStream stream);
bool OutputIsConsole(OutputStream stream);

// Appends UTF-8 text to the stream's current line; a character its code page cannot hold
// is written as its code, <U+XXXX>. The first text of a line on standard error writes
// out standard output's lines before it and clears the progress line.
void AddText(OutputStream stream, const char* text);
// Whether the stream's code page holds every character of the name (`length` bytes) as
// it is; nothing is written.
bool HoldsName(OutputStream stream, const char* name, size_t length);
void AddNumber(OutputStream stream, uint64_t number);
// Ends the current line. A line on standard error or on a console goes out at once;
// standard output's lines otherwise when its buffer is full, and at FlushOutput.
void EndLine(OutputStream stream);
// Appends the `length` bytes of `text` and ends the line as the paths' lines end, with a
// line end or, after EndPathsWithNul, a NUL; false once a write to the stream has failed.
bool AddLine(OutputStream stream, const char* text, size_t length);
// A name's line, as AddLine gives it, where the stream's code page holds every character
// of the name; otherwise nothing is written.
enum NameLine { NameLineAdded, NameLineNotHeld, NameLineLost /* the stream has failed */ };
NameLine AddNameLine(OutputStream stream, const char* name, size_t length);
// A stream's block of bytes on their way out: the engine's list block, as standard
// output's is open to the list's lines (the engine's list loops, and the list hook by
// PutLine); output.cpp keeps it.
using OutputBlock = ListBlock;
extern OutputBlock outputBlock;

// From now on AddLine ends its lines with a NUL, for tools that read NUL-separated names.
void EndPathsWithNul();
void FlushOutput();
// Whether a write to the stream has failed; nothing more is written to it then.
bool OutputFailed(OutputStream stream);

// Draws `text` as the progress line, over the one drawn before; nothing unless standard
// error is a console.
void ShowProgress(const char* text);
void ClearProgress();

