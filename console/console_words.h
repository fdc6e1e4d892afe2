// The console program's own words in the user's language: one table per language
// (words_en.cpp, words_ru.cpp), each with every entry, in the order of the names below.
// A text with a count has four forms, in the order of PluralForm, '%' standing for each
// number in it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "console_platform.h"
#include "numbers.h"

enum Word {
  // Refusals of a text and failures.
  WordRefused,            // "refused "
  WordAtFileLine,         // ", line " (FILE, line N)
  WordNothingMade,        // "; nothing was made"
  WordNestedBrace,
  WordUnbalancedBrace,
  WordTooLong,
  WordNamesNothing,
  WordSystemError,        // when the system has no text for a code
  WordCannotCreate,
  WordCannotWriteName,    // "cannot write "
  WordNotInPage,          // " in the output's code page ("
  WordNotInPageEnd,       // "), so its line is left out; --utf8 writes every name"
  WordOrMore,             // --count: " or more"
  WordStoppedAfterCause,  // "; stopped"
  WordAfterAllDone,       // " after all was done"
  WordStopped,
  WordInterruptedAfterAll,
  WordOutputTakesNoMore,
  WordJournalTakesNoMore,
  WordDryRun,             // "dry run: "
  WordIn,                 // ", in " 12.9 s
  WordSeconds,            // " s"
  WordDecimalSign,
  WordDigitGroup,         // the thousands' separator
  // Texts read from a file or standard input.
  WordStandardInput,
  WordCannotKeepInput,
  WordCannotRead,
  WordCannotReadAgain,
  WordEndsInCharacter,
  WordFromFileChanged,
  WordChangedAtLine,      // ", at line "
  WordFromFileMemory,
  // Arguments and lines that are not text.
  WordHoldsLoneHalf,      // "it holds "
  WordHoldsLoneHalfEnd,   // ", half of a UTF-16 surrogate pair alone, which is no character"
  WordNotUtf8,            // "it is not UTF-8 (the byte "
  WordNotUtf8End,         // " begins no character)"
  WordHoldsZero,
  WordTooLongToRead,
  // The name rules.
  WordDeviceName,
  WordForbiddenCharacter,
  WordNameTooLong,
  WordNameBlank,
  // The command line.
  WordUsageHint,
  WordUndoAlone,
  WordUndoNoJournal,
  WordUndoNoText,
  WordUndoNoFromFile,
  WordUndoNoTree,
  WordNoText,
  WordInputTwice,
  WordJournalMakesNone,
  WordDryRunAlone,
  WordPrint0Alone,
  WordTooManyTexts,
  WordOnlyOneAction,
  WordNoFileName,
  WordOneFileOnly,
  WordUnknownOption,
  WordHyphenText,
  // The outline.
  WordCannotKeepOutline,
  WordMixedIndentation,
  WordFirstLineIndented,
  WordIndentationMatchesNone,
  WordOutlineTooDeep,
  WordTooManyGroups,
  WordCannotReadOutline,
  WordOutlineMemory,
  // The journal and undo.
  WordRefusedJournal,
  WordCannotWriteJournal,
  WordCannotReadJournal,
  WordNotOurJournalFile,
  WordJournalCutShort,
  WordJournalIsFolder,
  WordJournalNotOutput,
  WordNoDriveForJournal,
  WordCannotJournalPath,
  WordNotAJournal,        // " is not a journal of dorvik's ("
  WordAtLine,             // " at line "
  WordNothingRemoved,     // "; nothing was removed", after ")" too
  WordFirstLineNotJournal,
  WordLineTooLongForPath,
  WordLineNotOurs,
  WordKept,               // "kept "
  WordGoneAlready,        // "gone already: "
  WordLinkNotOurs,
  WordLinkOnPath,
  WordNoLongerFolder,
  WordNotEmpty,
  WordStillThere,
  WordLastLineCut,
  WordCount
};

enum CountedWord {
  CountedFoldersMade,     // "% folders made"
  CountedPathsListed,
  CountedNotMade,         // "% could not be made"
  CountedPathsDone,       // the progress: "% of % paths done", the form by the second
  CountedPathsOfListed,   // "% of % paths listed"
  CountedNew,             // the dry run's fates
  CountedExists,
  CountedBlocked,
  CountedInvalid,
  CountedFoldersRemoved,
  CountedKept,
  CountedGone,
  CountedWordCount
};

struct WordEntry {
  Word word;
  const char* text;
};

struct CountedEntry {
  CountedWord word;
  const char* forms[PluralFormCount];
};

struct LanguageWords {
  WordEntry words[WordCount];
  CountedEntry counted[CountedWordCount];
  const char* help;  // its lines, each ending in '\n'
};

// Whether a table has each entry in its place, none left out: for a static_assert.
constexpr bool HasEveryEntry(const LanguageWords& table) {
  for (int i = 0; i < WordCount; ++i)
    if (table.words[i].word != i || table.words[i].text == nullptr) return false;
  for (int i = 0; i < CountedWordCount; ++i) {
    if (table.counted[i].word != i) return false;
    for (const char* form : table.counted[i].forms)
      if (form == nullptr) return false;
  }
  return table.help != nullptr;
}

extern const LanguageWords englishWords;
extern const LanguageWords russianWords;

// DORVIK_LANG (en or ru) when it names one, else the user's UI language: Russian for a
// Russian one, English for any other. Before any word is said.
void ChooseLanguage();
// The system's language id of the language chosen, for the system's own texts.
DWORD ChosenLanguageId();

extern const LanguageWords* chosenWords;

inline const char* Say(Word word) { return chosenWords->words[word].text; }

// `number` with its thousands grouped as the language groups them.
void FormatInLanguage(uint64_t number, char* text, size_t size);

// The form of `word` that `count` needs, each '%' the next of `numbers` in the language's
// digits; appended to `text`. One number: the count itself.
void AppendCountedWords(char* text, size_t size, CountedWord word, uint64_t count,
                        const uint64_t* numbers = nullptr, size_t numberCount = 0);
// The same on the stream's line (words.cpp).
void AddCountedWords(OutputStream stream, CountedWord word, uint64_t count);
