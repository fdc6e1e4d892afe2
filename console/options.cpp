#include "options.h"

#include <cstring>

#include "output.h"
#include "words.h"

namespace {

bool Is(const char* argument, const char* option) { return std::strcmp(argument, option) == 0; }

// "dorvik: WHAT "ARGUMENT" NOTE; ..." on standard error, the argument and note when given.
bool UsageError(const char* what, const char* argument = nullptr, const char* note = nullptr) {
  AddWhatNamed(what, argument, shownTextLimit);
  if (note != nullptr) {
    AddText(StandardError, " ");
    AddText(StandardError, note);
  }
  AddText(StandardError, Say(WordUsageHint));
  EndLine(StandardError);
  return false;
}

// The action an argument asks for, when it names one.
bool ReadAction(const char* argument, ConsoleAction* action) {
  if (Is(argument, "--list")) *action = ActionList;
  else if (Is(argument, "-n") || Is(argument, "--dry-run")) *action = ActionDryRun;
  else if (Is(argument, "--count")) *action = ActionCount;
  else if (Is(argument, "--help") || Is(argument, "/?")) *action = ActionHelp;
  else if (Is(argument, "--version")) *action = ActionVersion;
  else return false;
  return true;
}

// Sets the flag an argument names; false when it names none.
bool ReadFlag(const char* argument, ConsoleOptions* options) {
  if (Is(argument, "-v") || Is(argument, "--verbose")) options->verbose = true;
  else if (Is(argument, "-q") || Is(argument, "--quiet")) options->quiet = true;
  else if (Is(argument, "--exist-ok")) options->existOk = true;
  else if (Is(argument, "--upper")) options->upper = true;
  else if (Is(argument, "--capital")) options->capital = true;
  else if (Is(argument, "-0") || Is(argument, "--print0")) options->print0 = true;
  else if (Is(argument, "--utf8")) options->utf8 = true;
  else return false;
  return true;
}

// A lone "-" is a text (a folder of that name), as is the empty argument; "/?" is the
// help, as the system's own programs take it.
bool LooksLikeOption(const char* argument) {
  return (argument[0] == '-' && argument[1] != 0) || Is(argument, "/?");
}

// An option that takes the argument after it: sets it and moves `i` past it. False when
// the argument names no such option; `missing` when it is the last one, `twice` when the
// option was given before.
bool ReadValue(int count, const char* const* arguments, int* i, ConsoleOptions* options,
               bool* missing, bool* twice) {
  const char* argument = arguments[*i];
  const char** value = nullptr;
  if (Is(argument, "--journal")) value = &options->journal;
  else if (Is(argument, "--undo")) value = &options->undoFile;
  else if (Is(argument, "-f") || Is(argument, "--from")) value = &options->fromFile;
  else if (Is(argument, "-t") || Is(argument, "--tree")) value = &options->tree;
  else return false;
  *missing = *i + 1 == count;
  *twice = *value != nullptr;
  if (!*missing) *value = arguments[++*i];
  return true;
}

// What may not go together, once every argument is read.
bool CheckCombinations(const ConsoleOptions* options) {
  if (options->undoFile != nullptr) {
    if (options->action != ActionMake)
      return UsageError(Say(WordUndoAlone));
    if (options->journal != nullptr) return UsageError(Say(WordUndoNoJournal));
    if (options->textCount > 0) return UsageError(Say(WordUndoNoText), options->texts[0]);
    if (options->fromFile != nullptr) return UsageError(Say(WordUndoNoFromFile));
    if (options->tree != nullptr) return UsageError(Say(WordUndoNoTree));
    return true;
  }
  bool needsText = options->action != ActionHelp && options->action != ActionVersion;
  if (needsText && options->textCount == 0 && options->fromFile == nullptr && options->tree == nullptr)
    return UsageError(Say(WordNoText));
  if (options->fromFile != nullptr && options->tree != nullptr &&
      std::strcmp(options->fromFile, "-") == 0 && std::strcmp(options->tree, "-") == 0)
    return UsageError(Say(WordInputTwice));
  if (options->journal != nullptr && options->action != ActionMake)
    return UsageError(Say(WordJournalMakesNone));
  bool printsPaths =
      options->action == ActionList || options->verbose || options->action == ActionDryRun;
  if (options->print0 && needsText && !printsPaths)
    return UsageError(Say(WordPrint0Alone));
  return true;
}

// A second action: -n beside --help or --version gives way to it, as a flag would.
bool TakeAction(ConsoleOptions* options, ConsoleAction action, const char* argument) {
  ConsoleAction before = options->action;
  if (before == ActionMake || before == action) {
    options->action = action;
    return true;
  }
  bool dryRun = before == ActionDryRun || action == ActionDryRun;
  ConsoleAction other = before == ActionDryRun ? action : before;
  if (dryRun && (other == ActionHelp || other == ActionVersion)) {
    options->action = other;
    return true;
  }
  if (dryRun) return UsageError(Say(WordDryRunAlone));
  return UsageError(Say(WordOnlyOneAction), argument);
}

bool AddTextArgument(const char* argument, ConsoleOptions* options) {
  if (options->textCount == maxTexts) return UsageError(Say(WordTooManyTexts));
  options->texts[options->textCount++] = argument;
  return true;
}

}  // namespace

bool ReadOptions(int count, const char* const* arguments, ConsoleOptions* options) {
  std::memset(options, 0, sizeof *options);
  options->action = ActionMake;
  bool optionsEnded = false;
  for (int i = 0; i < count; ++i) {
    const char* argument = arguments[i];
    ConsoleAction action;
    bool missing = false;
    bool twice = false;
    if (optionsEnded || !LooksLikeOption(argument)) {
      if (!AddTextArgument(argument, options)) return false;
    } else if (Is(argument, "--")) {
      optionsEnded = true;
    } else if (ReadAction(argument, &action)) {
      if (!TakeAction(options, action, argument)) return false;
    } else if (ReadValue(count, arguments, &i, options, &missing, &twice)) {
      if (missing) return UsageError(Say(WordNoFileName), argument);
      if (twice) return UsageError(Say(WordOneFileOnly), argument);
    } else if (!ReadFlag(argument, options)) {
      return UsageError(Say(WordUnknownOption), argument, Say(WordHyphenText));
    }
  }
  if (!CheckCombinations(options)) return false;
  if (options->undoFile != nullptr) options->action = ActionUndo;
  return true;
}

// A line the output's code page cannot show (an example in another script) is left out.
void WriteHelp() {
  char line[256];
  for (const char* at = chosenWords->help; *at != 0;) {
    const char* end = std::strchr(at, '\n');
    size_t length = static_cast<size_t>(end - at);
    if (length >= sizeof line) length = sizeof line - 1;  // none is: 79 characters at most
    std::memcpy(line, at, length);
    line[length] = 0;
    at = end + 1;
    if (!HoldsName(StandardOutput, line, length)) continue;
    AddText(StandardOutput, line);
    EndLine(StandardOutput);
  }
}

void WriteVersion() {
  AddText(StandardOutput, "dorvik " DORVIK_VERSION);
  EndLine(StandardOutput);
}
