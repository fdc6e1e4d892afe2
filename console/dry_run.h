// --dry-run: the run's own walk of each path, with a planning stand-in in the place of the
// system's folder call. It answers for each folder as the system would, from what is on
// disk and the folders planned so far, and plans each one it would make, so that every
// fate and the status are what the run would give.
#pragma once

#include <cstdint>

#include "platform.h"

enum PathFate {
  FateNew,      // it would be made
  FateExists,   // a folder of that name is there, or an earlier path of the run would make it
  FateBlocked,  // a file of that name, or a parent that is a file, is in the way
  FateInvalid,  // a name the system refuses
  FateCount,
  FateNone = FateCount,  // no folder asked for: a blank path, a root
};

// The word each fate is told by.
const char* FateWord(PathFate fate);

// The folder call of the plan, for the folder `path` (a read path of the engine's walk):
// ERROR_SUCCESS when it would be made, and then it is planned; else the system's code.
DWORD PlanFolder(const char* path);

// Whether `path` names a folder that is there or planned, for --exist-ok.
bool IsPlannedFolder(const char* path);

// The fate of the path whose walk has just ended, by the answer to its last folder, the
// whole path; FateNone when none was asked for. The next path starts afresh.
PathFate EndPathPlan();

// Forgets the folders planned.
void EndPlan();
