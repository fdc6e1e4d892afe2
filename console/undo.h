// --undo: a run taken back from its journal.
#pragma once

// Removes the journal's folders, the last made first, so that each goes before its parent;
// each only while it is still an empty folder. Every other one is kept and named. The exit
// status: 0 when every folder is gone, 1 when any was kept, 2 when the file cannot be read
// or is no journal of ours (and then nothing is removed), 130 for a stop key.
int UndoJournal(const char* name, bool verbose, bool quiet);
