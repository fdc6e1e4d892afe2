// The console program's side of a request: failure lines, each folder made or path listed
// on standard output, the stop keys, and the progress line.
#pragma once

#include <cstdint>

#include "console_platform.h"
#include "options.h"
#include "output.h"
#include "platform.h"
#include "request.h"

// What the program keeps across the requests of one run; each request's context.
struct ConsoleRun {
  const ConsoleOptions* options;
  bool showProgress;
  uint64_t failures;     // failures that count: not an existing folder passed by --exist-ok
  uint64_t foldersMade;
  uint64_t notMade;      // the failures that count, each a folder not made
  uint64_t pathsPlanned;  // with --dry-run, the paths with a fate; --list's are its paths done
  // Standard output's block, for the list's lines: reached through the run, a position-
  // independent build's list pays no look-up of the global's address for each path.
  OutputBlock* listBlock;
  uint64_t fates[4];     // with --dry-run, the paths of each fate (dry_run.h)
  bool stopped;          // a stop key, or the test hook, stopped the run
  bool outputLost;       // standard output took no more, which stops the run too
  bool journalLost;      // and so does a journal that takes no more
  bool journalSkipped;   // the folder last asked for was not: its line could not be written
  // The progress line is the run's: the paths all its texts name, at most (saturating),
  // and those the texts before the current one have done.
  uint64_t total;
  uint64_t pathsBefore;
  DWORD lastDrawTick;
  bool progressDrawn;
  DWORD startTick;
};

// Sets up the run for the options: progress only where a console shows nothing else on
// the same screen.
void StartRun(ConsoleRun* run, const ConsoleOptions* options);

// Writes a name (of `length` bytes) and its line end to the stream, exactly as it is; when the stream's code
// page cannot hold it, the line is left out, a line on standard error names it and
// suggests --utf8, and the result is NameLineNotHeld.
NameLine WriteNameLine(OutputStream stream, const char* name, size_t length);

// Fills in a request's hooks and context for the run.
void SetConsoleHooks(Request* request, ConsoleRun* run);

// What a stop key calls, on any thread: the first press asks the run to stop before its
// next folder; false for a later one, which ends the process at once.
bool OnStopKey();

// Whether a stop key has been pressed in this run.
bool StopKeyPressed();
