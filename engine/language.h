// The language's entry point: a typed text, read as a quoted name, a plain list or a
// pattern, checked and made into folders.
//
//   typed    = '"' literal '"' | list | pattern      (259 characters of work text at most)
//   list     = name { ';' name }                     (only when the text has no '{')
//   pattern  = prefix [ '{' group [ '}' pattern ] ]  (a group left open runs to the end)
//   group    = element { ';' element }               (no '{' inside; a last ';' adds none)
//   element  = range | literal                      (a range's '-' is not its first char)
//   range    = digits '-' digits                     (decimal, as wide as the first bound)
//            | hex '-' hex                           (hexadecimal, 32-bit, signed)
//            | char '-' char                         (codes in signed 8-bit order)
// Quirks: "\-" before the separator is a hyphen of the name, but a backslash protects no
// semicolon ({a\;b} gives a\ and b); the first hex letter of the first bound, else of
// the second, decides the letter case; bounds in either order count up; code 0 gives an
// empty name; '\' and '/' separate folders.
#pragma once

#include <cstdint>

#include "platform.h"
#include "request.h"

enum TextVerdict {
  TextAccepted,
  TextNestedBraces,     // an opening brace inside a group
  TextUnbalancedBrace,  // a closing brace without an opening one
  TextTooLong,          // the work text would not fit in a path (259 characters)
};

// What a typed text stands for: the work text, and whether it is one literal path.
struct WorkText {
  char text[MAX_PATH];
  bool literal;
};

// The brace checks: whether an opening brace stands inside a group, and whether a closing
// brace has no opening one.
void ScanBraces(const char* text, bool* nested, bool* unbalanced);
// Their verdict: nested braces win over an unbalanced one.
TextVerdict CheckBraces(const char* typed);

// Checks the typed text and chooses its form: between double quotes, one literal name;
// with a semicolon and no brace, a plain list; otherwise a pattern or a single name.
TextVerdict ReadTypedText(const char* typed, WorkText* work);

// How many paths the work text names, without expanding it; an upper bound where some
// come out blank. Saturates at the largest 64-bit number.
uint64_t CountPaths(const WorkText* work);

// Makes every folder the typed text names, through `request`'s hooks; nothing when the
// verdict is not TextAccepted. The request's counts and first folder tell the rest.
TextVerdict MakeFolders(Request* request, const char* typed);
