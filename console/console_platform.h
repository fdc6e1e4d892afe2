// What the console program needs of its system beyond the Win32 calls of platform.h: its
// two output streams, the stop keys, the system's message texts and the environment. What
// both systems do alike is in console_system.cpp; the rest has one implementation for
// Windows and one over POSIX for the Linux build, each with the program's entry point,
// which hands the arguments to RunConsole as UTF-8 texts.
#pragma once

#include <cstddef>

#include "platform.h"

enum OutputStream { StandardOutput, StandardError };

// The line end of the system's text files.
extern const char lineEnd[];

// The system's handle of the stream.
HANDLE HandleOf(OutputStream stream);

// Whether the stream is a console, as against a file or a pipe.
bool StreamIsConsole(OutputStream stream);

// Writes `length` bytes: to a console (as StreamIsConsole last found the stream), UTF-8
// text shown as the characters it stands for; to a file or a pipe, the bytes as they
// are. False when the stream took less than all of them.
bool WriteStream(OutputStream stream, const char* text, size_t length);

// The code page of output to a file or a pipe: the console's output code page (CP_UTF8
// on the POSIX build).
UINT OutputCodePage();

// One character of UTF-8 text (`length` bytes) in the code page `page`, into `bytes` (of
// `size`); the byte count, or 0 when the page cannot hold it exactly.
size_t EncodeInCodePage(UINT page, const char* text, size_t length, char* bytes, size_t size);

// Has `onStop` called, on any thread, at each Ctrl+C and Ctrl+Break; when it returns
// false, the key ends the process at once with the exit status `endStatus`.
void CatchStopKeys(bool (*onStop)(), int endStatus);

// The system's text for a Win32 error code, without its line end and final period, in
// UTF-8; false when it has none.
bool SystemMessage(DWORD code, char* text, size_t size);

// The value of the environment variable `name`; false when it is not set or does not fit.
bool ReadEnvironment(const char* name, char* text, size_t size);

// Why the argument `argument` (one of those handed to RunConsole) cannot be read exactly
// as text, in `reason`; false when it can.
bool ArgumentRefusal(const char* argument, char* reason, size_t size);


// The program on its command line as the system hands it over (the program's name first):
// what the entry point runs, in console/main.cpp for dorvik.exe, or in a test's program.
#ifdef _WIN32
int StartConsole(int argc, wchar_t** argv);
#else
int StartConsole(int argc, char** argv);
#endif
