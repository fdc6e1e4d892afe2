// A text file read line by line through one fixed buffer, forwards, so that a file of any
// size takes the same memory; it can be read again from its start.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform.h"

// The longest line of a list of texts, and of a journal (a full path of the long form's
// depth, in UTF-8), their line ends not counted.
const size_t maxFileLine = 4096;
const size_t maxJournalLine = 32768;

struct LineFile {
  HANDLE handle;
  bool ownHandle;     // opened here, closed by CloseLineFile
  DWORD error;        // the code of a failed read; 0 while none failed
  uint64_t lineNumber;  // of the line read last, from 1
  size_t length;      // of the line read last, in bytes: a NUL in it is no end
  size_t used;        // bytes in the buffer
  size_t at;          // the next unread one
  bool atEnd;         // the file has given its last byte
  char buffer[65536];
};

// Opens the file `name` for reading; false with the system's code when it cannot be.
bool OpenLineFile(LineFile* file, const char* name, DWORD* code);
// Reads from a handle it does not own (standard input, or a file already open).
void ReadLineFileFrom(LineFile* file, HANDLE handle);
void CloseLineFile(LineFile* file);

enum LineRead { LineReadOk, LineReadEnd, LineReadTooLong, LineReadFailed };

// The next line into `line` (of `size` bytes), without its LF or CR LF; `ended` tells
// whether it had a line end. A line longer than `size` - 1 bytes is passed over and told,
// its first bytes in `line`.
LineRead ReadLine(LineFile* file, char* line, size_t size, bool* ended);

// Back to the file's first byte; false when the file cannot be read again.
bool RewindLineFile(LineFile* file);
