#include "options.h"

#include <cstring>

#include "output.h"
#include "words.h"

namespace {

const char usageHint[] = "; \"dorvik --help\" tells how to use it";

const char* const helpLines[] = {
    "Usage: dorvik [options] TEXT...",
    "Makes the folders that each TEXT names, below the current folder, with every",
    "missing parent. For example (each TEXT, then the paths it names):",
    "",
    "  shot{01-50}\\raw    a group of ranges: shot01\\raw ... shot50\\raw",
    "  {a;b}{0-ff}        groups follow one another: a0 ... aff, b0 ... bff",
    "  alpha;beta         a plain list: alpha, beta",
    "  \"\\\"x{1-3}\\\"\"       in double quotes, one name as it stands: x{1-3}",
    // Left out where the output's code page cannot show it.
    "  Фото{а-в}          any script, ranges of its letters: Фотоа, Фотоб, Фотов",
    "",
    "A TEXT holds up to 259 characters, a folder name up to 255; a path may be as",
    "deep as the system allows. Names Windows keeps for devices (CON, NUL, COM1,",
    "...) are refused; trailing dots and spaces of a name are dropped.",
    "",
    "An outline (-t FILE) is made into a tree: a line indented deeper than the line",
    "above it is made in each folder that line names. For example (each line of the",
    "outline, then the paths it names):",
    "",
    "  shot{01-50}        shot01 ... shot50",
    "    raw              shot01\\raw ... shot50\\raw",
    "    edit             shot01\\edit ... shot50\\edit",
    "      v{1-3}         shot01\\edit\\v1 ... shot50\\edit\\v3",
    "  notes              notes",
    "",
    "Made depth first: shot01, shot01\\raw, shot01\\edit, shot01\\edit\\v1 ...",
    "",
    "Options:",
    "  --list          print each path the texts name, one a line; make nothing",
    "  -n, --dry-run   make nothing; print what a real run would do with each path:",
    "                  new, exists, blocked (a file in the way) or invalid, a tab,",
    "                  the path; then the count of each on standard error",
    "  --count         print how many paths each text names, without expanding it",
    "  --exist-ok      a folder that exists already is no failure",
    "  --upper         names without a capital letter are made in capitals",
    "  --capital       names without a capital letter get one at each word",
    "  --utf8          write to a file or a pipe in UTF-8, not in the console's",
    "                  code page",
    "  -v, --verbose   print each folder made, and how many at the end",
    "  -q, --quiet     print no failures, only set the exit status",
    "  -0, --print0    with --list, -v or -n: a NUL after each path, not a line end",
    "  -f, --from FILE the texts of FILE too, one a line (- for standard input);",
    "                  a line beginning with # and a blank line are passed over",
    "  -t, --tree FILE make the outline in FILE into a tree (above), after the",
    "                  texts; - for standard input",
    "  --journal FILE  write the full path of each folder made into FILE",
    "  --undo FILE     remove the folders of the journal FILE that are still empty",
    "  --help, /?      print this help",
    "  --version       print the version",
    "  --              every argument after it is a text",
    "",
    "Exit status: 0 all made, 1 some folder could not be made, 2 a text refused or",
    "bad usage, 130 stopped by Ctrl+C or Ctrl+Break.",
    "",
    "More in dorvik.txt, the manual that comes beside dorvik.exe.",
};

// The whole argument has to match, case included, so short flags cannot be joined: -vq is an
// unknown option, and so is --journal=FILE.
bool Is(const char* argument, const char* option) { return std::strcmp(argument, option) == 0; }

// "dorvik: WHAT "ARGUMENT" NOTE; ..." on standard error, the argument and note when given.
bool UsageError(const char* what, const char* argument = nullptr, const char* note = nullptr) {
  AddWhatNamed(what, argument, shownTextLimit);
  if (note != nullptr) {
    AddText(StandardError, " ");
    AddText(StandardError, note);
  }
  AddText(StandardError, usageHint);
  EndLine(StandardError);
  // False in every case, so that a check can report and fail in one return statement.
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
      return UsageError("--undo goes with no --list, --count, -n, --help or --version");
    if (options->journal != nullptr) return UsageError("--undo goes with no --journal");
    if (options->textCount > 0) return UsageError("--undo takes no text, not", options->texts[0]);
    if (options->fromFile != nullptr) return UsageError("--undo takes no text, not -f");
    if (options->tree != nullptr) return UsageError("--undo takes no text, not --tree");
    return true;
  }
  bool needsText = options->action != ActionHelp && options->action != ActionVersion;
  if (needsText && options->textCount == 0 && options->fromFile == nullptr && options->tree == nullptr)
    return UsageError("no text given");
  if (options->fromFile != nullptr && options->tree != nullptr &&
      std::strcmp(options->fromFile, "-") == 0 && std::strcmp(options->tree, "-") == 0)
    return UsageError("standard input holds either -f's texts or the outline, not both");
  if (options->journal != nullptr && options->action != ActionMake)
    return UsageError("--journal keeps the folders made, and --list, --count and -n make none");
  bool printsPaths =
      options->action == ActionList || options->verbose || options->action == ActionDryRun;
  if (options->print0 && needsText && !printsPaths)
    return UsageError("-0 ends the paths of --list, -v or -n, and none is given");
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
  if (dryRun) return UsageError("-n tells what making the folders would do, not --list or --count");
  return UsageError("only one of --list, --count, --help and --version, not also", argument);
}

bool AddTextArgument(const char* argument, ConsoleOptions* options) {
  // The array has maxTexts places, so the test must come before the store: once textCount is
  // 16384, the next text is refused and not written past the end.
  if (options->textCount == maxTexts) return UsageError("too many texts");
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
      if (missing) return UsageError("no file name after", argument);
      if (twice) return UsageError("one file only for", argument);
    } else if (!ReadFlag(argument, options)) {
      return UsageError("unknown option", argument,
                        "(a text that begins with a hyphen goes after --)");
    }
  }
  if (!CheckCombinations(options)) return false;
  if (options->undoFile != nullptr) options->action = ActionUndo;
  return true;
}

void WriteHelp() {
  for (const char* line : helpLines) {
    if (!HoldsName(StandardOutput, line, std::strlen(line))) continue;
    AddText(StandardOutput, line);
    EndLine(StandardOutput);
  }
}

void WriteVersion() {
  // The two strings are joined at compile time, so DORVIK_VERSION has to be a string literal.
  AddText(StandardOutput, "dorvik " DORVIK_VERSION);
  EndLine(StandardOutput);
}
