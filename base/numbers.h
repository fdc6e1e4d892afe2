// Whole numbers as text, for counts shown to the user.
#pragma once

#include <cstddef>
#include <cstdint>

// `number` in decimal digits, into the `size`-byte buffer `text` (24 bytes hold any).
void FormatNumber(uint64_t number, char* text, size_t size);

// The same with the thousands grouped by commas: 1,048,576 (32 bytes hold any).
void FormatCount(uint64_t number, char* text, size_t size);
