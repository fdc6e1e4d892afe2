#include "console.h"

#include <cstdint>
#include <cstring>

#include "console_hooks.h"
#include "console_platform.h"
#include "language.h"
#include "numbers.h"
#include "options.h"
#include "output.h"
#include "text_buffers.h"
#include "words.h"

namespace {

ConsoleOptions options;  // module-wide, for its table of texts
ConsoleRun run;
// Each text as the engine judged it, so that every text is judged once and all of them
// before any is made: 1,048 bytes a text, 17.2 MB for the most a command line holds.
WorkText judged[maxTexts];

// What the program tells of each verdict: why the text is refused, and the exit status.
struct VerdictWords {
  const char* reason;  // null for an accepted text
  int status;
};
const VerdictWords verdictWords[] = {
    {nullptr, exitDone},                                                          // accepted
    {"a brace opens inside a group (braces do not nest)", exitRefused},           // nested
    {"a closing brace has no opening one", exitRefused},                          // unbalanced
    {"too long: a folder path holds at most 259 characters", exitRefused},        // too long
    {"it names no folder (nothing but spaces, separators and braces)", exitRefused},  // nothing
};
static_assert(sizeof verdictWords / sizeof verdictWords[0] == TextVerdictCount,
              "the words of every verdict");

void WriteRefusal(const char* typed, const char* reason) {
  AddText(StandardError, "dorvik: refused \"");
  AddShown(StandardError, typed, shownTextLimit);
  AddText(StandardError, "\": ");
  AddText(StandardError, reason);
  AddText(StandardError, "; nothing was made");
  EndLine(StandardError);
}

// Every text is judged before any is made, so that a refused one leaves nothing half
// done. `total`: the paths all the texts name, for the progress line; saturating. The
// status of the worst refusal, or exitDone.
int CheckTexts(uint64_t* total) {
  *total = 0;
  int status = exitDone;
  for (size_t i = 0; i < options.textCount; ++i) {
    char reason[256];
    if (ArgumentRefusal(options.texts[i], reason, sizeof reason)) {
      WriteRefusal(options.texts[i], reason);
      status = exitRefused;
      continue;
    }
    TextVerdict verdict =
        JudgeTypedText(options.texts[i], options.upper, options.capital, false, &judged[i]);
    const VerdictWords& words = verdictWords[verdict];
    if (words.reason == nullptr) {
      uint64_t paths = judged[i].paths;
      *total = paths > UINT64_MAX - *total ? UINT64_MAX : *total + paths;
      continue;
    }
    WriteRefusal(options.texts[i], words.reason);
    if (words.status > status) status = words.status;
  }
  return status;
}

// The count of a judged text; the saturated count says that it may be more.
void CountText(const WorkText* work) {
  AddNumber(StandardOutput, work->paths);
  if (work->paths == UINT64_MAX) AddText(StandardOutput, " or more");
  EndLine(StandardOutput);
}

// Makes (or lists) one judged text; false when the run is to stop, and then whether the
// stop left some path of it not done.
bool MakeText(WorkText* work, bool* cutShort) {
  Request request;
  SetConsoleHooks(&request, &run);
  MakeJudgedText(&request, work);
  run.pathsBefore += request.pathsDone;
  *cutShort = StoppedShort(&request);
  return !request.stop;
}

// What the run has done: "N folders made", or "N paths listed"; nothing for counts.
void AddDone() {
  if (options.action == ActionCount) return;
  AddText(StandardError, "; ");
  if (options.action == ActionList)
    AddCounted(StandardError, run.pathsListed, "path listed", "paths listed");
  else
    AddCounted(StandardError, run.foldersMade, "folder made", "folders made");
}

// The line of a stop by `cause` (a stop key when null): "stopped" when it cut the run,
// "after all was done" when it came after the last path; then what was done.
void WriteStopLine(const char* cause, bool cutShort) {
  if (options.quiet) return;
  AddText(StandardError, "dorvik: ");
  if (cause != nullptr) {
    AddText(StandardError, cause);
    AddText(StandardError, cutShort ? "; stopped" : " after all was done");
  } else {
    AddText(StandardError, cutShort ? "stopped" : "interrupted after all was done");
  }
  AddDone();
  EndLine(StandardError);
}

int MakeAll(uint64_t total) {
  StartRun(&run, &options);
  run.total = total;
  bool cutShort = false;
  for (size_t i = 0; i < options.textCount; ++i) {
    if (options.action == ActionCount) {
      CountText(&judged[i]);
      continue;
    }
    if (!MakeText(&judged[i], &cutShort)) {
      cutShort = cutShort || i + 1 < options.textCount;
      break;
    }
  }
  ClearProgress();
  FlushOutput();
  if (run.outputLost || OutputFailed(StandardOutput)) {
    WriteStopLine("standard output takes no more", cutShort);
    return exitFailures;
  }
  // A stop key pressed after the last poll ends the run as well, with nothing cut.
  if (run.stopped || StopKeyPressed()) {
    WriteStopLine(nullptr, cutShort);
    return exitStopped;
  }
  return run.failures > 0 ? exitFailures : exitDone;
}

int Run(int count, const char* const* arguments) {
  if (!ReadOptions(count, arguments, &options)) return exitRefused;
  if (options.utf8) UseUtf8Output();
  if (options.action == ActionHelp) {
    WriteHelp();
    return exitDone;
  }
  if (options.action == ActionVersion) {
    WriteVersion();
    return exitDone;
  }
  uint64_t total;
  int status = CheckTexts(&total);
  if (status != exitDone) return status;
  return MakeAll(total);
}

}  // namespace

// A stop key pressed at any time ends the program with exitStopped.
int RunConsole(int count, const char* const* arguments) {
  StartOutput();
  CatchStopKeys(OnStopKey, exitStopped);
  int status = Run(count, arguments);
  FlushOutput();
  return StopKeyPressed() ? exitStopped : status;
}
