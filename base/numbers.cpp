#include "numbers.h"

namespace {

// The digits of `number`, a comma before each group of three when `grouped`; cut to the
// buffer only if it is too small for them, which the sizes above rule out.
void FormatDigits(uint64_t number, bool grouped, char* text, size_t size) {
  char reversed[32];
  size_t length = 0;
  do {
    if (grouped && length % 4 == 3) reversed[length++] = ',';
    reversed[length++] = static_cast<char>('0' + number % 10);
    number /= 10;
  } while (number != 0);
  if (length >= size) length = size - 1;
  for (size_t i = 0; i < length; ++i) text[i] = reversed[length - 1 - i];
  text[length] = 0;
}

}  // namespace

void FormatNumber(uint64_t number, char* text, size_t size) { FormatDigits(number, false, text, size); }

void FormatCount(uint64_t number, char* text, size_t size) { FormatDigits(number, true, text, size); }

PluralForm PluralFormOf(uint64_t count) {
  if (count == 1) return PluralOne;
  uint64_t lastTwo = count % 100;
  uint64_t last = count % 10;
  if (lastTwo >= 11 && lastTwo <= 14) return PluralMany;
  if (last == 1) return PluralEndsInOne;
  return last >= 2 && last <= 4 ? PluralFew : PluralMany;
}
