// The journal of a run: the full path of each folder made, one a line, written as it is
// made; and the undoing of a run from its journal.
#pragma once

// The first line of every journal, which marks the file as one of ours.
extern const char journalHeader[];

// Makes the file `name` anew, its header written; false, with a line on standard error,
// when it cannot be written.
bool OpenJournal(const char* name);
bool JournalOpen();

// Writes the full path of the folder `name` just made, handed to the system at once, so
// that a stop or a crash of the program loses no line written before. False once the
// journal takes no more (told on standard error once).
bool NoteInJournal(const char* name);

void CloseJournal();
