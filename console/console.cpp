#include "console.h"

#include <cstdint>
#include <cstring>

#include "console_hooks.h"
#include "console_words.h"
#include "console_platform.h"
#include "dry_run.h"
#include "from_file.h"
#include "journal.h"
#include "language.h"
#include "options.h"
#include "os_calls.h"
#include "outline.h"
#include "output.h"
#include "text_buffers.h"
#include "undo.h"
#include "words.h"

namespace {

ConsoleOptions options;  // module-wide, for its table of texts
ConsoleRun run;
WorkText fromLine;  // the text of -f's file being made
// Each text as the engine judged it, so that every text is judged once and all of them
// before any is made: 1,048 bytes a text, 17.2 MB for the most a command line holds.
WorkText judged[maxTexts];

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
    const char* refusal = VerdictReason(verdict);
    if (refusal == nullptr) {
      uint64_t paths = judged[i].paths;
      *total = paths > UINT64_MAX - *total ? UINT64_MAX : *total + paths;
      continue;
    }
    WriteRefusal(options.texts[i], refusal);
    status = exitRefused;
  }
  return status;
}

// The count of a judged text, or of the outline; the saturated count says that it may be
// more.
void CountPaths(uint64_t paths) {
  AddNumber(StandardOutput, paths);
  if (paths == UINT64_MAX) AddText(StandardOutput, Say(WordOrMore));
  EndLine(StandardOutput);
}

void CountText(const WorkText* work) { CountPaths(work->paths); }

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

// Makes (or lists, or counts) the texts of -f's file, all of them one request, as the
// paths of one pattern are, so that no line pays for a request's setup; false when the
// run is to stop, as at a change of the file. A stop after a file's last text is taken for
// one before the texts it did not reach.
bool MakeFileTexts(FromFileStop* fileStop) {
  Request request;
  SetConsoleHooks(&request, &run);
  StartRequest(&request, 0);
  while (NextFromFile(options.upper, options.capital, &fromLine, fileStop)) {
    if (options.action == ActionCount) {
      CountText(&fromLine);
      continue;
    }
    TakeJudgedText(&request, &fromLine);
    if (request.stop) break;
  }
  run.pathsBefore += request.pathsDone;
  return !request.stop && *fileStop != FromFileChanged;
}

// The paths listed: --list's every path done, --dry-run's those with a fate.
uint64_t PathsListed() {
  return options.action == ActionList ? run.pathsBefore : run.pathsPlanned;
}

// What the run has done: "N folders made", or "N paths listed"; nothing for counts.
void AddDone() {
  if (options.action == ActionCount) return;
  AddText(StandardError, "; ");
  if (options.action == ActionList || options.action == ActionDryRun)
    AddCountedWords(StandardError, CountedPathsListed, PathsListed());
  else
    AddCountedWords(StandardError, CountedFoldersMade, run.foldersMade);
}

// The line of a stop by `cause` (a stop key when null): "stopped" when it cut the run,
// "after all was done" when it came after the last path; then what was done.
void WriteStopLine(const char* cause, bool cutShort) {
  if (options.quiet) return;
  AddText(StandardError, "dorvik: ");
  if (cause != nullptr) {
    AddText(StandardError, cause);
    AddText(StandardError, Say(cutShort ? WordStoppedAfterCause : WordAfterAllDone));
  } else {
    AddText(StandardError, Say(cutShort ? WordStopped : WordInterruptedAfterAll));
  }
  AddDone();
  EndLine(StandardError);
}

// --dry-run's closing line, "dorvik: dry run: 3 new, 1 exists, 0 blocked, 0 invalid", and
// the status a real run would end with.
int EndDryRun() {
  EndPlan();
  if (!options.quiet) {
    AddText(StandardError, "dorvik: ");
    AddText(StandardError, Say(WordDryRun));
    const CountedWord fates[FateCount] = {CountedNew, CountedExists, CountedBlocked, CountedInvalid};
    for (int fate = FateNew; fate < FateCount; ++fate) {
      if (fate != FateNew) AddText(StandardError, ", ");
      AddCountedWords(StandardError, fates[fate], run.fates[fate]);
    }
    EndLine(StandardError);
  }
  // The failures the run would count, counted as it counts them.
  return run.failures > 0 ? exitFailures : exitDone;
}

// A run that took longer than this tells how long.
const DWORD closingTimeShownAfter = 5000;  // milliseconds

// The closing line after -v, or after a run that showed the progress line: "dorvik: 3,000
// folders made, 2 could not be made, in 12.9 s" (paths listed for --list).
void WriteClosingLine() {
  if (options.quiet || options.action == ActionCount || options.action == ActionDryRun) return;
  if (!options.verbose && !run.progressDrawn) return;
  AddText(StandardError, "dorvik: ");
  if (options.action == ActionList) {
    AddCountedWords(StandardError, CountedPathsListed, PathsListed());
  } else {
    AddCountedWords(StandardError, CountedFoldersMade, run.foldersMade);
    if (run.notMade > 0) {
      AddText(StandardError, ", ");
      AddCountedWords(StandardError, CountedNotMade, run.notMade);
    }
  }
  DWORD took = os.GetTickCount() - run.startTick;
  if (took > closingTimeShownAfter) {
    char seconds[48];
    FormatInLanguage(took / 1000, seconds, sizeof seconds);
    char tenth[2] = {static_cast<char>('0' + took / 100 % 10), 0};
    AddText(StandardError, Say(WordIn));
    AddText(StandardError, seconds);
    AddText(StandardError, Say(WordDecimalSign));
    AddText(StandardError, tenth);
    AddText(StandardError, Say(WordSeconds));
  }
  EndLine(StandardError);
}

int MakeAll(uint64_t total) {
  StartRun(&run, &options);
  run.total = total;
  bool cutShort = false;
  bool stopped = false;
  for (size_t i = 0; i < options.textCount; ++i) {
    if (options.action == ActionCount) {
      CountText(&judged[i]);
      continue;
    }
    if (!MakeText(&judged[i], &cutShort)) {
      cutShort = cutShort || i + 1 < options.textCount || options.fromFile != nullptr ||
                 options.tree != nullptr;
      stopped = true;
      break;
    }
  }
  FromFileStop fileStop = FromFileDone;
  if (!stopped && options.fromFile != nullptr) {
    stopped = !MakeFileTexts(&fileStop);
    cutShort = cutShort || stopped;
  }
  if (!stopped && options.tree != nullptr) {
    if (options.action == ActionCount)
      CountPaths(OutlinePaths());
    else
      stopped = !MakeOutline(&run, &cutShort);
  }
  if (fileStop == FromFileFailed) ++run.failures;
  ClearProgress();
  FlushOutput();
  if (run.outputLost || OutputFailed(StandardOutput)) {
    WriteStopLine(Say(WordOutputTakesNoMore), cutShort);
    return exitFailures;
  }
  if (run.journalLost) {
    WriteStopLine(Say(WordJournalTakesNoMore), cutShort);
    return exitFailures;
  }
  if (fileStop == FromFileChanged) {
    WriteStopLine(FromFileChange(), true);
    return exitFailures;
  }
  // A stop key pressed after the last poll ends the run as well, with nothing cut.
  if (run.stopped || StopKeyPressed()) {
    WriteStopLine(nullptr, cutShort);
    return exitStopped;
  }
  if (options.action == ActionDryRun) return EndDryRun();
  WriteClosingLine();
  return run.failures > 0 ? exitFailures : exitDone;
}

int Run(int count, const char* const* arguments) {
  if (!ReadOptions(count, arguments, &options)) return exitRefused;
  if (options.print0) EndPathsWithNul();
  if (options.utf8) UseUtf8Output();
  if (options.action == ActionHelp) {
    WriteHelp();
    return exitDone;
  }
  if (options.action == ActionVersion) {
    WriteVersion();
    return exitDone;
  }
  if (options.action == ActionUndo) return UndoJournal(options.undoFile, options.verbose, options.quiet);
  uint64_t total;
  if (options.fromFile != nullptr && !OpenFromFile(options.fromFile)) return exitRefused;
  int status = CheckTexts(&total);
  if (options.fromFile != nullptr) {
    int fileStatus = CheckFromFile(options.upper, options.capital, &total);
    if (fileStatus > status) status = fileStatus;
  }
  if (options.tree != nullptr) {
    int treeStatus = CheckOutline(options.tree, options.upper, options.capital, &total);
    if (treeStatus > status) status = treeStatus;
  }
  if (status != exitDone) return status;
  if (options.journal != nullptr) {
    status = OpenJournal(options.journal);
    if (status != exitDone) return status;
  }
  status = MakeAll(total);
  CloseJournal();
  CloseFromFile();
  CloseOutline();
  return status;
}

}  // namespace

// A stop key pressed at any time ends the program with exitStopped.
int RunConsole(int count, const char* const* arguments) {
  ChooseLanguage();
  StartOutput();
  CatchStopKeys(OnStopKey, exitStopped);
  int status = Run(count, arguments);
  FlushOutput();
  return StopKeyPressed() ? exitStopped : status;
}
