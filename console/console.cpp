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
  // Scanned only when a name case is asked for: the scan's letter tests load USER32,
  // which the program otherwise does without.
  if ((options.upper || options.capital) && !ScanAnsiText(text).hasCapital) ApplyAnsiNameCase(text);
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
// `total`: the paths all the texts name, for the progress line; saturating.
bool CheckTexts(uint64_t* total) {
  *total = 0;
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
    if (verdict == TextAccepted) {
      uint64_t paths = CountPaths(&work);
      *total = paths > UINT64_MAX - *total ? UINT64_MAX : *total + paths;
      continue;
    }
    WriteRefusal(options.texts[i], RefusalReason(verdict));
    accepted = false;
  }
  return accepted;
}

// Counts the paths of a text CheckTexts has accepted.
void CountText(const char* typed) {
  char text[typedTextSize];
  WorkText work;
  JudgeText(typed, text, &work);
  AddNumber(StandardOutput, CountPaths(&work));
  EndLine(StandardOutput);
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

int MakeAll(uint64_t total) {
  StartRun(&run, &options);
  run.total = total;
  createUppercase = options.upper ? 1 : 0;
  createCapitalized = options.capital ? 1 : 0;
  CatchStopKeys(OnStopKey);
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
  uint64_t total;
  if (!CheckTexts(&total)) return exitRefused;
  return MakeAll(total);
}

}  // namespace

int RunConsole(int count, const char* const* arguments) {
  StartOutput();
  int status = Run(count, arguments);
  FlushOutput();
  return status;
}
