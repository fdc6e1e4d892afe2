// The language's entry point: a typed text, read as a quoted name, a plain list or a
// pattern, checked and made into folders.
//
//   typed    = '"' literal '"' | list | pattern      (259 characters of work text at most,
//                                                     of up to four bytes in UTF-8)
//   list     = name { ';' name }                     (only when the text has no '{')
//   pattern  = prefix [ '{' group [ '}' pattern ] ]  (a group left open runs to the end)
//   group    = element { ';' element }               (no '{' inside; a last ';' adds none)
//   element  = range | literal                      (a range's '-' is not its first char)
//   range    = digits '-' digits                     (decimal, as wide as the first bound)
//            | hex '-' hex                           (hexadecimal, 32-bit, signed)
//            | char '-' char                         (codes in signed 8-bit order; in the
//                                                     UTF-8 engine code points, surrogates
//                                                     skipped)
// Quirks: "\-" before the separator is a hyphen of the name, but a backslash protects no
// semicolon ({a\;b} gives a\ and b); the first hex letter of the first bound, else of
// the second, decides the letter case; bounds in either order count up; code 0 gives an
// empty name; '\' and '/' separate folders.
#pragma once

#include <cstdint>

#include "platform.h"
#include "request.h"

// What the language makes of a typed text; TextVerdictCount is the number of verdicts,
// for the front ends' tables of what each one tells the user.
enum TextVerdict {
  TextAccepted,
  TextNestedBraces,     // an opening brace inside a group
  TextUnbalancedBrace,  // a closing brace without an opening one
  TextTooLong,          // the work text would not fit in a path (259 characters)
  TextNamesNothing,     // every name it gives is empty or spaces alone
  TextVerdictCount
};

// What a typed text stands for: the work text and its length, whether it is one literal
// path (a quoted name, or a text without a group), and how many paths it names, at most (saturating at
// the largest 64-bit number).
using text_unit::WorkText;
struct text_unit::WorkText {
  char text[workTextSize];
  bool literal;
  uint16_t length;  // of `text`, in bytes
  uint64_t paths;
};

// The one judgement of a typed text: the brace checks (nested braces win over an
// unbalanced one), the name case of the settings where the text holds no capital letter
// (`oem`: the text is in the OEM code page, else in the ANSI one), the form (between
// double quotes one literal name; with a semicolon and no brace a plain list; otherwise a
// pattern or a single name), its length, and whether it names any folder at all.
TextVerdict JudgeTypedText(const char* typed, bool upper, bool capital, bool oem,
                           WorkText* work);
// The same for a text whose length is known, as a line read from a file: `length` bytes
// before its terminating zero.
TextVerdict JudgeTypedText(const char* typed, size_t length, bool upper, bool capital, bool oem,
                           WorkText* work);

// Makes every folder an accepted work text names, through `request`'s hooks; the request
// is set up anew. The text is cut in place while it is made, and restored.
void MakeJudgedText(Request* request, WorkText* work);

// The same within a request already under way (one for all the texts of a file): its
// counts, its clock and the folders it knows go on from the texts before.
void TakeJudgedText(Request* request, WorkText* work);

// Judges the typed text (in the code page `request->oemNames` gives) and, when it is
// accepted, makes its folders. The request's counts and first folder tell the rest.
TextVerdict MakeFolders(Request* request, const char* typed, bool upper, bool capital);
