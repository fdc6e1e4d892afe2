// The journal of a run: the full path of each folder made, one a line, and the undoing of
// a run from its journal.
//
// Its lines: the header; at the start of each run, the run's folder after runMark; the
// full path of a folder, written before the folder is asked for, and only when nothing is
// there by that name; and, when the system then does not make it, that path again after
// retractionMark. So a run stopped at any moment leaves no folder made that the journal
// does not name, and the journal names none that was there before the run.
#pragma once

#include "platform.h"

// The first line of every journal, which marks the file as one of ours.
extern const char journalHeader[];
extern const char runMark[];
extern const char retractionMark[];

// Opens the journal `name` for the run: made with its header when it is not there, or
// appended to when it is a journal of ours. exitDone; exitRefused, before anything is
// made, for "-", any other file, a journal whose last line was cut, or a build that has
// no full paths; exitFailures when it cannot be written. Each with a line on standard
// error.
int OpenJournal(const char* name);
bool JournalOpen();

// Asks `make` for the folder `path`, the journal's line written first when nothing is
// there, and its retraction after when the call fails: make's code. `lost` is set when
// the journal takes no more (told on standard error once); the folder is then not asked
// for when its line could not be written, and `asked` tells whether it was.
DWORD MakeFolderWithJournal(const char* path, DWORD (*make)(const char*), bool* asked, bool* lost);

void CloseJournal();
