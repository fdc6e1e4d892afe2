#include "console.h"

#include <cstdint>
#include <cstring>

#include "console_hooks.h"
#include "console_platform.h"
#include "input_checks.h"
#include "language.h"
#include "numbers.h"
#include "options.h"
#include "output.h"
#include "startup.h"
#include "text_buffers.h"

namespace {

// As the dialog's field: a longer text never fits a folder path.
const size_t typedTextSize = 512;

ConsoleOptions options;  // module-wide, for its table of texts
ConsoleRun run;

// The text as the engine gets it, with the name case of the options where it holds no
// capital letter; false when it is too long to be one.
bool PrepareText(const char* typed, char* text) {
  if (!CopyText(text, typedTextSize, typed)) return false;
  if (!ScanAnsiText(text).hasCapital) ApplyAnsiNameCase(text);
  return true;
}

// The brace checks first, as the plug-in makes them, then the length.
TextVerdict JudgeText(const char* typed, char* text, WorkText* work) {
  TextVerdict braces = CheckBraces(typed);
  if (braces != TextAccepted) return braces;
  if (!PrepareText(typed, text)) return TextTooLong;
  return ReadTypedText(text, work);
}

const char* RefusalReason(TextVerdict verdict) {
  switch (verdict) {
    case TextNestedBraces: return "a brace opens inside a group (braces do not nest)";
    case TextUnbalancedBrace: return "a closing brace has no opening one";
    case TextTooLong: return "too long: a folder path holds at most 259 characters";
    default: return "";
  }
}

void WriteRefusal(const char* typed, const char* reason) {
  AddText(StandardError, "dorvik: refused \"");
  AddText(StandardError, typed);
  AddText(StandardError, "\": ");
  AddText(StandardError, reason);
  AddText(StandardError, "; nothing was made");
  EndLine(StandardError);
}

// Every text is checked before any is made, so that a refused one leaves nothing half done.
bool CheckTexts() {
  bool accepted = true;
  for (size_t i = 0; i < options.textCount; ++i) {
    char reason[256];
    char text[typedTextSize];
    WorkText work;
    if (ArgumentRefusal(options.texts[i], reason, sizeof reason)) {
      WriteRefusal(options.texts[i], reason);
      accepted = false;
      continue;
    }
    TextVerdict verdict = JudgeText(options.texts[i], text, &work);
    if (verdict == TextAccepted) continue;
    WriteRefusal(options.texts[i], RefusalReason(verdict));
    accepted = false;
  }
  return accepted;
}

// The paths a text CheckTexts has accepted names, at most.
uint64_t PathsOf(const char* typed) {
  char text[typedTextSize];
  WorkText work;
  JudgeText(typed, text, &work);
  return CountPaths(&work);
}

void CountText(const char* typed) {
  AddNumber(StandardOutput, PathsOf(typed));
  EndLine(StandardOutput);
}

// The paths all the texts name, for the progress line; saturating.
uint64_t PathsOfAll() {
  uint64_t total = 0;
  for (size_t i = 0; i < options.textCount; ++i) {
    uint64_t paths = PathsOf(options.texts[i]);
    total = paths > UINT64_MAX - total ? UINT64_MAX : total + paths;
  }
  return total;
}

// Makes (or lists) one accepted text; false when the run is to stop.
bool MakeText(const char* typed) {
  char text[typedTextSize];
  PrepareText(typed, text);
  Request request;
  SetConsoleHooks(&request, &run);
  MakeFolders(&request, text);
  run.pathsBefore += request.pathsDone;
  return !request.stop;
}

void WriteStopLine() {
  bool listing = options.action == ActionList;
  char count[32];
  FormatCount(listing ? run.pathsListed : run.foldersMade, count, sizeof count);
  AddText(StandardError, "dorvik: stopped; ");
  AddText(StandardError, count);
  AddText(StandardError, listing ? " paths listed" : " folders made");
  EndLine(StandardError);
}

int MakeAll() {
  StartRun(&run, &options);
  createUppercase = options.upper ? 1 : 0;
  createCapitalized = options.capital ? 1 : 0;
  CatchStopKeys(OnStopKey);
  if (run.showProgress) run.total = PathsOfAll();
  for (size_t i = 0; i < options.textCount; ++i) {
    if (options.action == ActionCount)
      CountText(options.texts[i]);
    else if (!MakeText(options.texts[i]))
      break;
  }
  ClearProgress();
  FlushOutput();
  if (run.outputLost || OutputFailed(StandardOutput)) {
    if (!options.quiet) {
      AddText(StandardError, "dorvik: standard output takes no more; stopped");
      EndLine(StandardError);
    }
    return exitFailures;
  }
  if (run.stopped) {
    if (!options.quiet) WriteStopLine();
    return exitStopped;
  }
  return run.failures > 0 ? exitFailures : exitDone;
}

int Run(int count, const char* const* arguments) {
  if (!ReadOptions(count, arguments, &options)) return exitRefused;
  if (options.action == ActionHelp) {
    WriteHelp();
    return exitDone;
  }
  if (options.action == ActionVersion) {
    WriteVersion();
    return exitDone;
  }
  if (!CheckTexts()) return exitRefused;
  return MakeAll();
}

}  // namespace

int RunConsole(int count, const char* const* arguments) {
  StartOutput();
  int status = Run(count, arguments);
  FlushOutput();
  return status;
}
