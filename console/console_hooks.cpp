#include "console_hooks.h"

#include <atomic>
#include <cstring>

#include "console_platform.h"
#include "dry_run.h"
#include "journal.h"
#include "folders.h"
#include "numbers.h"
#include "os_calls.h"
#include "output.h"
#include "text_buffers.h"
#include "words.h"

namespace {

// Stop key presses: counted by the stop keys' handler, which may run on a thread of its
// own or in a signal handler, and read by the poll.
std::atomic<int> stopPresses(0);

ConsoleRun* RunOf(Request* request) { return static_cast<ConsoleRun*>(request->context); }

void Stop(Request* request) {
  request->stop = true;
  RunOf(request)->stopped = true;
}

// The reason a failure line gives: the name rule's words, or the system's text for the
// code.
void WriteFailure(const char* name, DWORD code, const char* rule) {
  if (rule == nullptr) return WriteSystemFailure(Say(WordCannotCreate), name, code);
  AddWhatNamed(Say(WordCannotCreate), name, noLimit);
  AddText(StandardError, ": ");
  AddText(StandardError, rule);
  AddText(StandardError, " (");
  AddNumber(StandardError, code);
  AddText(StandardError, ")");
  EndLine(StandardError);
}

// With a journal, its line goes before the folder is asked for; one that takes no more
// stops the run, and a folder not asked for on its account is no failure.
DWORD CreateFolder(Request* request, const char* path) {
  if (!JournalOpen()) return CreateConsoleFolder(path);
  bool asked = false;
  bool lost = false;
  DWORD code = MakeFolderWithJournal(path, CreateConsoleFolder, &asked, &lost);
  if (lost) {
    RunOf(request)->journalLost = true;
    request->stop = true;
  }
  if (!asked) RunOf(request)->journalSkipped = true;
  return code;
}

// Each path is walked as it is read, so that every folder is asked for by the name the
// system will give it.
bool ReadConsolePath(Request*, const char* path, char* read, size_t size) {
  return ReadTextPath(path, read, size);
}

void ReportConsoleFailure(Request* request, const char* name, DWORD code) {
  ConsoleRun* run = RunOf(request);
  if (run->journalSkipped) {
    run->journalSkipped = false;
    return;
  }
  const char* rule = NameRuleReason();
  // As mkdir -p: an existing folder passes, an existing file does not.
  if (code == ERROR_ALREADY_EXISTS && run->options->existOk && IsExistingFolder(name)) return;
  ++run->failures;
  ++run->notMade;
  if (!run->options->quiet) WriteFailure(name, code, rule);
}

// One line on standard output, after `fate` and a tab when given; a name it cannot hold
// counts as a failure, and a stream that takes no more stops the run. Inline, since the
// list calls it for every path.
inline __attribute__((always_inline)) void WritePathLine(Request* request, const char* path,
                                                        size_t length,
                                                        const char* fate = nullptr) {
  if (fate != nullptr && HoldsName(StandardOutput, path, length)) {
    AddText(StandardOutput, fate);
    AddText(StandardOutput, "\t");
  }
  NameLine line = WriteNameLine(StandardOutput, path, length);
  if (line == NameLineNotHeld) ++RunOf(request)->failures;
  if (line != NameLineAdded && OutputFailed(StandardOutput)) {
    RunOf(request)->outputLost = true;
    request->stop = true;
  }
}

void NoteFolderMade(Request* request, const char* name) {
  ConsoleRun* run = RunOf(request);
  ++run->foldersMade;
  if (run->options->verbose) WritePathLine(request, name, std::strlen(name));
  // A stop key pressed meanwhile stops the run before its next folder, even along a path.
  if (stopPresses > 0) Stop(request);
}

// A listed path whose line does not go straight into the block. Out of line, so that the
// list's usual path keeps no registers for it.
__attribute__((noinline)) void ListPathLine(Request* request, const char* path, size_t length) {
  WritePathLine(request, path, length);
}

void ListConsolePath(Request* request, const char* path, size_t length) {
  if (!PutLine(RunOf(request)->listBlock, path, length)) ListPathLine(request, path, length);
}

// --dry-run: the run's walk, each folder asked of the plan; a failure the run would count
// is counted, and told by the path's fate.
DWORD PlanCreateFolder(Request*, const char* path) { return PlanFolder(path); }

void PlanFailure(Request* request, const char* name, DWORD code) {
  ConsoleRun* run = RunOf(request);
  if (code == ERROR_ALREADY_EXISTS && run->options->existOk && IsPlannedFolder(name))
    return;
  ++run->failures;
}

void PlanFolderMade(Request*, const char*) {}

void PlanPathWalked(Request* request, const char* path, bool stopped) {
  PathFate fate = EndPathPlan();
  if (stopped || fate == FateNone) return;
  ConsoleRun* run = RunOf(request);
  ++run->fates[fate];
  ++run->pathsPlanned;
  WritePathLine(request, path, std::strlen(path), FateWord(fate));
}

// "N of M paths done, K folders made", or "N of M paths listed".
void DrawProgress(const ConsoleRun* run, const Request* request) {
  char line[256] = "";
  uint64_t pathsDone = run->pathsBefore + request->pathsDone;
  uint64_t numbers[2] = {pathsDone, PathsNamed(run->total, pathsDone)};
  bool listing = run->options->action == ActionList || run->options->action == ActionDryRun;
  AppendCountedWords(line, sizeof line, listing ? CountedPathsOfListed : CountedPathsDone, numbers[1],
                     numbers, 2);
  if (!listing) {
    AppendText(line, sizeof line, ", ");
    AppendCountedWords(line, sizeof line, CountedFoldersMade, run->foldersMade);
  }
  ShowProgress(line);
}

void PollConsole(Request* request) {
  ConsoleRun* run = RunOf(request);
  if (stopPresses > 0) Stop(request);
  DWORD now = os.GetTickCount();
  if (request->stop || !run->showProgress) return;
  if (!ProgressDue(run->startTick, run->progressDrawn, run->lastDrawTick, now)) return;
  run->progressDrawn = true;
  run->lastDrawTick = now;
  DrawProgress(run, request);
}

}  // namespace

namespace {

// Kept out of the way of the list's lines, which seldom need it.
__attribute__((noinline)) void WriteNotHeld(OutputStream stream, const char* name) {
  char page[16];
  FormatNumber(OutputPage(stream), page, sizeof page);
  AddText(StandardError, "dorvik: ");
  AddText(StandardError, Say(WordCannotWriteName));
  AddText(StandardError, "\"");
  AddShown(StandardError, name, noLimit);
  AddText(StandardError, "\"");
  AddText(StandardError, Say(WordNotInPage));
  AddText(StandardError, page);
  AddText(StandardError, Say(WordNotInPageEnd));
  EndLine(StandardError);
}

}  // namespace

NameLine WriteNameLine(OutputStream stream, const char* name, size_t length) {
  NameLine line = AddNameLine(stream, name, length);
  if (line == NameLineNotHeld) WriteNotHeld(stream, name);
  return line;
}

void StartRun(ConsoleRun* run, const ConsoleOptions* options) {
  std::memset(run, 0, sizeof *run);
  run->options = options;
  run->listBlock = &outputBlock;
  bool listsOnScreen = OutputIsConsole(StandardOutput) &&
                       (options->verbose || options->action == ActionList ||
                        options->action == ActionDryRun);
  run->showProgress = !options->quiet && OutputIsConsole(StandardError) && !listsOnScreen;
  run->startTick = os.GetTickCount();
}

void SetConsoleHooks(Request* request, ConsoleRun* run) {
  bool planned = run->options->action == ActionDryRun;
  request->context = run;
  request->reportFailure = planned ? PlanFailure : ReportConsoleFailure;
  request->poll = PollConsole;
  request->folderMade = planned ? PlanFolderMade : NoteFolderMade;
  bool listed = run->options->action == ActionList;
  request->listPath = listed ? ListConsolePath : nullptr;
  request->listBlock = listed ? run->listBlock : nullptr;
  request->oemNames = false;  // the texts are UTF-8
  request->unitHooks.createFolder = planned ? PlanCreateFolder : CreateFolder;
  request->unitHooks.readPath = ReadConsolePath;
  request->unitHooks.pathWalked = planned ? PlanPathWalked : nullptr;
}

bool OnStopKey() { return stopPresses.fetch_add(1) == 0; }

bool StopKeyPressed() { return stopPresses > 0; }
