// -t FILE, --tree FILE: an outline, one name or pattern a line, made into a tree. A line
// indented deeper than the line above it is made inside every folder that line names;
// the folders come depth first, in the outline's order, each parent before its children.
//
// The file is read once, as -f reads it, and every line judged before anything is made;
// the judged lines go into a temporary file that the walk reads back as often as the tree
// needs, so a line is made only as it was judged. The walk keeps one level a depth of
// the outline (about 10 KB each), whatever the number of paths.
#pragma once

#include <cstdint>

#include "console_hooks.h"

// The deepest an outline nests (deep enough for a path of the longest lines to reach the
// system's longest path), and the most brace groups a line and the lines that hold it may
// have together: the walk goes down the C stack, a pass of the engine a line and a group.
const size_t maxOutlineDepth = 128;
const size_t maxBranchGroups = 256;

// Reads and judges the outline `name` ("-" for standard input): each refused line told with
// its file and line number. Adds the paths it names to *total (saturating); the status of
// a refusal, or exitDone.
int CheckOutline(const char* name, bool upper, bool capital, uint64_t* total);

// The paths the judged outline names, at most (saturating).
uint64_t OutlinePaths();

// Makes, lists or plans every path of the judged outline through the run's hooks; false
// when the run is to stop, and then whether the stop left a path of it not done.
bool MakeOutline(ConsoleRun* run, bool* cutShort);

void CloseOutline();
