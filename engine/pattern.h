// Expansion of the pattern language into folder paths.
#pragma once

#include <cstdint>

#include "request.h"

// Hands every path that `text` names to TakePath, in their fixed order. `text` is at
// most 259 characters and is left as it was; a longer text names nothing. A stop of the
// request makes every level return at once. The result is 0 when the text holds no
// opening brace, 1 otherwise.
int32_t ExpandPattern(Request* request, char* text);

// How many paths `text` names, without expanding it, as the expansion goes: each group's
// values times the paths after it, and where a value brings an opening brace (a
// character range over '{'), the paths of the group it opens; saturates at the largest
// 64-bit number.
uint64_t CountPatternPaths(const char* text);

// Finds the separator of a range element and removes, in place, the escaping
// backslashes before it; the separator's position, or -1 when there is none.
int32_t UnescapeUpToSeparator(char* workCopy);

bool IsDecimalText(const char* text);
bool IsHexText(const char* text);

// Whether a hexadecimal range writes its letters as capitals, decided by the first
// letter in the first bound, else in the second; true when neither has one.
bool HexDigitsUppercase(const char* firstBound, const char* secondBound);

// Removes the character at `at`, moving the rest left; nothing at the terminator.
void RemoveCharAt(char* at);

void SwapText(char* a, char* b);
void SwapInt(int32_t* a, int32_t* b);
