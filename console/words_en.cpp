// The console program's words in English.
#include "console_words.h"

constexpr LanguageWords englishWords = {
    {
        {WordRefused, "refused "},
        {WordAtFileLine, ", line "},
        {WordNothingMade, "; nothing was made"},
        {WordNestedBrace, "a brace opens inside a group (braces do not nest)"},
        {WordUnbalancedBrace, "a closing brace has no opening one"},
        {WordTooLong, "too long: a folder path holds at most 259 characters"},
        {WordNamesNothing, "it names no folder (nothing but spaces, separators and braces)"},
        {WordSystemError, "error"},
        {WordCannotCreate, "cannot create"},
        {WordCannotWriteName, "cannot write "},
        {WordNotInPage, " in the output's code page ("},
        {WordNotInPageEnd, "), so its line is left out; --utf8 writes every name"},
        {WordOrMore, " or more"},
        {WordStoppedAfterCause, "; stopped"},
        {WordAfterAllDone, " after all was done"},
        {WordStopped, "stopped"},
        {WordInterruptedAfterAll, "interrupted after all was done"},
        {WordOutputTakesNoMore, "standard output takes no more"},
        {WordJournalTakesNoMore, "the journal takes no more"},
        {WordDryRun, "dry run: "},
        {WordIn, ", in "},
        {WordSeconds, " s"},
        {WordDecimalSign, "."},
        {WordDigitGroup, ","},
        {WordStandardInput, "standard input"},
        {WordCannotKeepInput, "cannot keep standard input in a temporary file"},
        {WordCannotRead, "cannot read"},
        {WordCannotReadAgain, "cannot read again"},
        {WordEndsInCharacter, "the file ends within a UTF-16 character"},
        {WordFromFileChanged, "the file of -f changed after it was checked"},
        {WordChangedAtLine, ", at line "},
        {WordFromFileMemory, "not enough memory to check the file of -f; nothing was made"},
        {WordHoldsLoneHalf, "it holds "},
        {WordHoldsLoneHalfEnd, ", half of a UTF-16 surrogate pair alone, which is no character"},
        {WordNotUtf8, "it is not UTF-8 (the byte "},
        {WordNotUtf8End, " begins no character)"},
        {WordHoldsZero, "it holds the character of code 0"},
        {WordTooLongToRead, "too long to be read"},
        {WordDeviceName, "Windows keeps this name for a device (CON, PRN, AUX, NUL, CONIN$, CONOUT$, "
                         "COM1-COM9, LPT1-LPT9, COM or LPT with a superscript 1, 2 or 3; with any "
                         "extension)"},
        {WordForbiddenCharacter, "a folder name cannot hold < > : \" | ? * or a control character"},
        {WordNameTooLong, "a folder name holds at most 255 characters"},
        {WordNameBlank, "a folder name of nothing but dots and spaces"},
        {WordUsageHint, "; \"dorvik --help\" tells how to use it"},
        {WordUndoAlone, "--undo goes with no --list, --count, -n, --help or --version"},
        {WordUndoNoJournal, "--undo goes with no --journal"},
        {WordUndoNoText, "--undo takes no text, not"},
        {WordUndoNoFromFile, "--undo takes no text, not -f"},
        {WordUndoNoTree, "--undo takes no text, not --tree"},
        {WordNoText, "no text given"},
        {WordInputTwice, "standard input holds either -f's texts or the outline, not both"},
        {WordJournalMakesNone, "--journal keeps the folders made, and --list, --count and -n make none"},
        {WordDryRunAlone, "-n tells what making the folders would do, not --list or --count"},
        {WordPrint0Alone, "-0 ends the paths of --list, -v or -n, and none is given"},
        {WordTooManyTexts, "too many texts"},
        {WordOnlyOneAction, "only one of --list, --count, --help and --version, not also"},
        {WordNoFileName, "no file name after"},
        {WordOneFileOnly, "one file only for"},
        {WordUnknownOption, "unknown option"},
        {WordHyphenText, "(a text that begins with a hyphen goes after --)"},
        {WordCannotKeepOutline, "cannot keep the outline in a temporary file"},
        {WordMixedIndentation, "a tab and spaces mixed at one level of indentation"},
        {WordFirstLineIndented, "the first line of an outline is not indented"},
        {WordIndentationMatchesNone, "its indentation matches no line above it"},
        {WordOutlineTooDeep, "an outline nests at most 128 levels deep"},
        {WordTooManyGroups, "a line and the lines that hold it have more than 256 brace groups"},
        {WordCannotReadOutline, "cannot read the outline's temporary file"},
        {WordOutlineMemory, "not enough memory to walk the outline; nothing was made"},
        {WordRefusedJournal, "refused the journal"},
        {WordCannotWriteJournal, "cannot write the journal"},
        {WordCannotReadJournal, "cannot read the journal"},
        {WordNotOurJournalFile, "the file is there and is no journal of dorvik's"},
        {WordJournalCutShort, "its last line was cut short as it was written; \"dorvik --undo\" "
                              "takes it back first"},
        {WordJournalIsFolder, "it is a folder"},
        {WordJournalNotOutput, "a journal is a file, not standard output"},
        {WordNoDriveForJournal, "this build has no drive for full paths (DORVIK_POSIX_DRIVE_ROOT "
                                "names none)"},
        {WordCannotJournalPath, "cannot write the full path of a folder into the journal"},
        {WordNotAJournal, " is not a journal of dorvik's ("},
        {WordAtLine, " at line "},
        {WordNothingRemoved, "; nothing was removed"},
        {WordFirstLineNotJournal, "its first line is not a journal's"},
        {WordLineTooLongForPath, "a line too long for a full path"},
        {WordLineNotOurs, "a line that no run of dorvik's writes"},
        {WordKept, "kept "},
        {WordGoneAlready, "gone already: "},
        {WordLinkNotOurs, "a link or junction, not a folder of the run"},
        {WordLinkOnPath, "a link or junction stands on its path"},
        {WordNoLongerFolder, "no longer a folder"},
        {WordNotEmpty, "not empty"},
        {WordStillThere, "still there after the system removed it"},
        {WordLastLineCut, "the journal's last line was cut short as it was written; left alone: "},
    },
    {
        {CountedFoldersMade, {"% folder made", "% folders made", "% folders made", "% folders made"}},
        {CountedPathsListed, {"% path listed", "% paths listed", "% paths listed", "% paths listed"}},
        {CountedNotMade, {"% could not be made", "% could not be made", "% could not be made",
                          "% could not be made"}},
        {CountedPathsDone, {"% of % path done", "% of % paths done", "% of % paths done",
                            "% of % paths done"}},
        {CountedPathsOfListed, {"% of % path listed", "% of % paths listed", "% of % paths listed",
                                "% of % paths listed"}},
        {CountedNew, {"% new", "% new", "% new", "% new"}},
        {CountedExists, {"% exists", "% exists", "% exists", "% exists"}},
        {CountedBlocked, {"% blocked", "% blocked", "% blocked", "% blocked"}},
        {CountedInvalid, {"% invalid", "% invalid", "% invalid", "% invalid"}},
        {CountedFoldersRemoved, {"% folder removed", "% folders removed", "% folders removed",
                                 "% folders removed"}},
        {CountedKept, {"% kept", "% kept", "% kept", "% kept"}},
        {CountedGone, {"% gone already", "% gone already", "% gone already", "% gone already"}},
    },
    // The help: 79 columns at most, so that no line wraps on an 80-column console.
    "Usage: dorvik [options] TEXT...\n"
    "Makes the folders that each TEXT names, below the current folder, with every\n"
    "missing parent. For example (each TEXT, then the paths it names):\n"
    "\n"
    "  shot{01-50}\\raw    a group of ranges: shot01\\raw ... shot50\\raw\n"
    "  {a;b}{0-ff}        groups follow one another: a0 ... aff, b0 ... bff\n"
    "  alpha;beta         a plain list: alpha, beta\n"
    "  \"\\\"x{1-3}\\\"\"       in double quotes, one name as it stands: x{1-3}\n"
    // Left out where the output's code page cannot show it.
    "  Фото{а-в}          any script, ranges of its letters: Фотоа, Фотоб, Фотов\n"
    "\n"
    "A TEXT holds up to 259 characters, a folder name up to 255; a path may be as\n"
    "deep as the system allows. Names Windows keeps for devices (CON, NUL, COM1,\n"
    "...) are refused; trailing dots and spaces of a name are dropped.\n"
    "\n"
    "An outline (-t FILE) is made into a tree: a line indented deeper than the line\n"
    "above it is made in each folder that line names. For example (each line of the\n"
    "outline, then the paths it names):\n"
    "\n"
    "  shot{01-50}        shot01 ... shot50\n"
    "    raw              shot01\\raw ... shot50\\raw\n"
    "    edit             shot01\\edit ... shot50\\edit\n"
    "      v{1-3}         shot01\\edit\\v1 ... shot50\\edit\\v3\n"
    "  notes              notes\n"
    "\n"
    "Made depth first: shot01, shot01\\raw, shot01\\edit, shot01\\edit\\v1 ...\n"
    "\n"
    "Options:\n"
    "  --list          print each path the texts name, one a line; make nothing\n"
    "  -n, --dry-run   make nothing; print what a real run would do with each path:\n"
    "                  new, exists, blocked (a file in the way) or invalid, a tab,\n"
    "                  the path; then the count of each on standard error\n"
    "  --count         print how many paths each text names, without expanding it\n"
    "  --exist-ok      a folder that exists already is no failure\n"
    "  --upper         names without a capital letter are made in capitals\n"
    "  --capital       names without a capital letter get one at each word\n"
    "  --utf8          write to a file or a pipe in UTF-8, not in the console's\n"
    "                  code page\n"
    "  -v, --verbose   print each folder made, and how many at the end\n"
    "  -q, --quiet     print no failures, only set the exit status\n"
    "  -0, --print0    with --list, -v or -n: a NUL after each path, not a line end\n"
    "  -f, --from FILE the texts of FILE too, one a line (- for standard input);\n"
    "                  a line beginning with # and a blank line are passed over\n"
    "  -t, --tree FILE make the outline in FILE into a tree (above), after the\n"
    "                  texts; - for standard input\n"
    "  --journal FILE  write the full path of each folder made into FILE\n"
    "  --undo FILE     remove the folders of the journal FILE that are still empty\n"
    "  --help, /?      print this help\n"
    "  --version       print the version\n"
    "  --              every argument after it is a text\n"
    "\n"
    "Exit status: 0 all made, 1 some folder could not be made, 2 a text refused or\n"
    "bad usage, 130 stopped by Ctrl+C or Ctrl+Break.\n"
    "\n"
    "More in dorvik.txt, the manual that comes beside dorvik.exe.\n",
};
static_assert(HasEveryEntry(englishWords), "every entry of the English words in its place");
