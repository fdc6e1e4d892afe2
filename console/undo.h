// --undo: a run taken back from its journal.
#pragma once

// Removes the journal's folders, the last made first, so that each goes before its parent;
// each only while it is still an empty folder with no link or junction on its path below
// its run's folder. Every other one is kept and named; one line closes: "dorvik: 3 folders
// removed, 1 kept, 2 gone already". The exit status: 0 when every folder the journal
// names is gone, 1 when any stays (or a line of -v could not be written), 2 when the file
// cannot be read or holds a line no run of ours writes (and then nothing is removed), 130
// for a stop key.
int UndoJournal(const char* name, bool verbose, bool quiet);
