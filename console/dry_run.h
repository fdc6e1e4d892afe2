// --dry-run: what a real run would do with each path, found by reading the folders, never
// by making one.
#pragma once

#include <cstdint>

enum PathFate {
  FateNew,      // it would be made
  FateExists,   // a folder of that name is there, or an earlier path of the run would make it
  FateBlocked,  // a file of that name, or a parent that is a file, is in the way
  FateInvalid,  // a name the system refuses
  FateCount,
  FateNone = FateCount,  // a blank path, which makes nothing
};

// The word each fate is told by.
const char* FateWord(PathFate fate);

// The fate of one path in this run; each folder it would make is noted, so that a later
// path of the run finds it there.
PathFate FateOfPath(const char* path);

// Forgets the folders noted.
void EndPlan();
