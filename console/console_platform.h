// What the console program needs of its system beyond the Win32 calls of platform.h: its
// two output streams, the stop keys, the system's message texts and the environment. One
// implementation for Windows, one over POSIX for the Linux build; each also holds the
// program's entry point, which hands the arguments as ANSI texts to RunConsole.
#pragma once

#include <cstddef>

#include "platform.h"

enum OutputStream { StandardOutput, StandardError };

// The line end of the system's text files.
extern const char lineEnd[];

// Whether the stream is a console, as against a file or a pipe.
bool StreamIsConsole(OutputStream stream);

// Writes `length` bytes of ANSI text; on a console (as StreamIsConsole last found the
// stream), as the characters they stand for. False when the stream took less than all
// of them.
bool WriteStream(OutputStream stream, const char* text, size_t length);

// Has `onStop` called, on any thread, at each Ctrl+C and Ctrl+Break; when it returns
// false, the key ends the process at once with the exit status `endStatus`.
void CatchStopKeys(bool (*onStop)(), int endStatus);

// For the test hook: what the system does at one press of Ctrl+C, through the same handler.
void PressStopKey();

// The system's text for a Win32 error code, without its line end and final period, in the
// ANSI code page; false when it has none.
bool SystemMessage(DWORD code, char* text, size_t size);

// The value of the environment variable `name`; false when it is not set or does not fit.
bool ReadEnvironment(const char* name, char* text, size_t size);

// Why the argument `argument` (one of those handed to RunConsole) cannot be made as given,
// in `reason`: a character the ANSI code page cannot hold. False when it can.
bool ArgumentRefusal(const char* argument, char* reason, size_t size);

// A line of a text file as a text of the program, in `text`: UTF-8 when it is valid UTF-8,
// else taken as the ANSI code page. False, with the reason and the text as near as it can
// be shown, when it holds a character the ANSI code page cannot.
bool TextOfFileLine(const char* line, char* text, size_t size, char* reason, size_t reasonSize);
