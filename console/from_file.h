// -f FILE, --from FILE: texts one a line, after those of the command line. The file is
// read twice, once to judge every line before anything is made and once to make them, so
// that a file of any size takes little memory (one buffer, and 20 bytes for each fill of
// it); standard input ("-") is first copied to a temporary file that goes when it is
// closed. The second reading makes only what the first judged: no line of a fill that is
// not as the first reading read it.
#pragma once

#include <cstdint>

#include "language.h"
#include "line_file.h"

// A file of texts as -f reads it, for any file of lines read the same way: its lines as
// LineFile reads texts (UTF-8, or UTF-16 after its byte-order mark; a line holding code 0
// refused), comment lines (# first, however long) and blank lines passed over, CR LF or
// LF, each line in UTF-8 when it is UTF-8, else in the ANSI code page.
struct TextFile {
  const char* name;      // as given; "-" for standard input
  const char* shown;     // as messages name it
  HANDLE spill;          // the copy of standard input, or INVALID_HANDLE_VALUE
  LineFile file;
  const char* line;  // the line read last, where LineFile left it: in its buffer, or `copy`
  const char* text;  // the same in UTF-8: `line` itself, or `converted`
  size_t textLength;  // of `text`, once read as a text
  char copy[maxFileLine + 1];
  WCHAR wide[maxFileLine + 1];  // a line in the ANSI code page, on its way to UTF-8
  char converted[3 * maxFileLine + 1];
  char reason[256];
};

// Opens the file, or standard input for "-", which is first copied to a temporary file
// when it is to be read `again`; false, with a line on standard error, when it cannot be.
bool OpenTextFile(TextFile* file, const char* name, bool again);

// The next line that holds a text, in file->text (valid until the next line is read), and
// its number in file->file. Unless
// LineReadEnd or LineReadFailed (which is told on standard error), `refusal` is null when
// the line reads, else why it does not (what was read of it in file->line and file->text).
LineRead NextFileText(TextFile* file, const char** refusal);

void CloseTextFile(TextFile* file);

// A temporary file of a name no other has, which the system removes when it is closed;
// INVALID_HANDLE_VALUE with the system's code when none can be made.
HANDLE MakeSpillFile(DWORD* code);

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
