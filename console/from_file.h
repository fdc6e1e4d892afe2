// -f FILE, --from FILE: texts one a line, after those of the command line. The file is
// read twice, once to judge every line before anything is made and once to make them, so
// that a file of any size takes the same memory; standard input ("-") is first copied to
// a temporary file that goes when it is closed.
#pragma once

#include <cstdint>

#include "language.h"

// Opens the file, or copies standard input; false, with a line on standard error, when it
// cannot be read.
bool OpenFromFile(const char* name);

// Judges every text of the file: each refused line is told with its file and line
// number. Adds the paths they name to *total (saturating); the status of a refusal, or
// exitDone.
int CheckFromFile(bool upper, bool capital, uint64_t* total);

// From the file's start again: the next text, judged into `work`; false after the last
// (or when the file cannot be read again, which is told, and makes *failed true).
bool NextFromFile(bool upper, bool capital, WorkText* work, bool* failed);

void CloseFromFile();
