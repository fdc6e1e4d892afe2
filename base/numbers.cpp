#include "numbers.h"

namespace {

const size_t separatorLimit = 4;  // bytes of a group separator, the rest left out

// The digits of `number`, `separator` (null: none) before each group of three; cut to the
// buffer only if it is too small for them, which the sizes in the header rule out.
void FormatDigits(uint64_t number, const char* separator, char* text, size_t size) {
  size_t separatorLength = 0;
  while (separator != nullptr && separatorLength < separatorLimit && separator[separatorLength] != 0)
    ++separatorLength;
  char reversed[24 + 6 * separatorLimit];
  size_t length = 0;
  size_t digits = 0;
  do {
    if (digits > 0 && digits % 3 == 0)
      for (size_t i = separatorLength; i > 0; --i) reversed[length++] = separator[i - 1];
    reversed[length++] = static_cast<char>('0' + number % 10);
    ++digits;
    number /= 10;
  } while (number != 0);
  if (length >= size) length = size - 1;
  for (size_t i = 0; i < length; ++i) text[i] = reversed[length - 1 - i];
  text[length] = 0;
}

}  // namespace

void FormatNumber(uint64_t number, char* text, size_t size) { FormatDigits(number, nullptr, text, size); }

void FormatCount(uint64_t number, char* text, size_t size) { FormatDigits(number, ",", text, size); }

void FormatGrouped(uint64_t number, const char* separator, char* text, size_t size) {
  FormatDigits(number, separator, text, size);
}

PluralForm PluralFormOf(uint64_t count) {
  if (count == 1) return PluralOne;
  uint64_t lastTwo = count % 100;
  uint64_t last = count % 10;
  if (lastTwo >= 11 && lastTwo <= 14) return PluralMany;
  if (last == 1) return PluralEndsInOne;
  return last >= 2 && last <= 4 ? PluralFew : PluralMany;
}
