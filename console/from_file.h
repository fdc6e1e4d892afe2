// -f FILE, --from FILE: texts one a line, after those of the command line. The file is
// read twice, once to judge every line before anything is made and once to make them, so
// that a file of any size takes the same memory; standard input ("-") is first copied to
// a temporary file that goes when it is closed. Its lines are read as LineFile reads texts
// (UTF-8, or UTF-16 after its byte-order mark); a line of # is a comment.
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

// How the second reading ended: at the end the first one reached; at a failed read, told
// on standard error; or at a change of the file since it was checked.
enum FromFileStop { FromFileDone, FromFileFailed, FromFileChanged };

// From the file's start again, as far as the first reading went: the next text, judged
// into `work`; false after the last, or when the file cannot be read or is not as it was
// checked, as *stop tells.
bool NextFromFile(bool upper, bool capital, WorkText* work, FromFileStop* stop);

// The words of a change, for the run's stop line.
const char* FromFileChange();

void CloseFromFile();
