// Whole numbers as text, for counts shown to the user.
#pragma once

#include <cstddef>
#include <cstdint>

// `number` in decimal digits, into the `size`-byte buffer `text` (24 bytes hold any).
void FormatNumber(uint64_t number, char* text, size_t size);

// The same with the thousands grouped by commas: 1,048,576 (32 bytes hold any).
void FormatCount(uint64_t number, char* text, size_t size);

// The same grouped by `separator`, a language's own (its first 4 bytes; 48 bytes hold any
// number): "1 048 576" with a no-break space.
void FormatGrouped(uint64_t number, const char* separator, char* text, size_t size);

// The form of a word that a count takes, chosen so that one table of four texts serves a
// language with two forms (English: 1 folder, 2 folders) and one with three (Russian: one
// for 1 and 21, one for 2-4 and 22-24, one for 0, 5-20 and 25-30), in any grammatical case.
enum PluralForm {
  PluralOne,         // exactly 1
  PluralEndsInOne,   // 21, 31, 101 ...: ends in 1, but not in 11
  PluralFew,         // 2-4, 22-24 ...: ends in 2, 3 or 4, but not in 12-14
  PluralMany,        // every other count: 0, 5-20, 25-30 ...
  PluralFormCount
};
PluralForm PluralFormOf(uint64_t count);
