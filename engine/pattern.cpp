#include "pattern.h"

#include <cstdio>
#include <cstring>

#include "create_path.h"
#include "platform.h"
#include "text_buffers.h"
#include "utf8.h"

namespace {

// What one element of a group stands for.
enum ElementKind { LiteralElement, DecimalRange, HexRange, CharacterRange };

// An element's values: a literal's one (its text is kept apart), or a range's, from low
// to high.
struct ElementValues {
  ElementKind kind;
  int32_t low;  // a range's values (or character codes), from low to high, ascending
  int32_t high;
  int width;  // of a number's text: the first bound as typed
  bool capitals;
};

// The count of characters of `source` before the first `stop` or the end. Every byte
// but zero is an ordinary character here.
size_t SpanTo(const char* source, size_t limit, char stop) {
  size_t length = 0;
  while (length < limit && source[length] != 0 && source[length] != stop) ++length;
  return length;
}

// Reads a decimal bound; false when it is empty or above the largest 32-bit integer.
bool ReadDecimal(const char* text, int32_t* value) {
  if (text[0] == 0) return false;
  uint32_t number = 0;
  for (; *text != 0; ++text) {
    uint32_t digit = static_cast<uint32_t>(*text - '0');
    if (number > (0x7FFFFFFFu - digit) / 10) return false;
    number = number * 10 + digit;
  }
  *value = static_cast<int32_t>(number);
  return true;
}

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return c - 'A' + 10;
}

// Reads a hexadecimal bound as the 32-bit pattern it spells; false when it is empty or
// needs more than 32 bits.
bool ReadHex(const char* text, int32_t* value) {
  if (text[0] == 0) return false;
  uint32_t number = 0;
  for (; *text != 0; ++text) {
    if (number > 0x0FFFFFFFu) return false;
    number = number * 16 + static_cast<uint32_t>(HexDigitValue(*text));
  }
  *value = static_cast<int32_t>(number);
  return true;
}

// The code point of a bound that is one UTF-8 character; false for any other.
bool ReadCodePoint(const char* bound, int32_t* value) {
  size_t length = std::strlen(bound);
  uint32_t point;
  if (length == 0 || DecodeUtf8(bound, length, &point) != length) return false;
  *value = static_cast<int32_t>(point);
  return true;
}

// In UTF-8 texts a range of characters runs over code points, from low to high: for
// ASCII bounds the same order as the bytes'.
bool ReadCodePointRange(const char* firstBound, const char* secondBound, ElementValues* range) {
  if (!ReadCodePoint(firstBound, &range->low) || !ReadCodePoint(secondBound, &range->high))
    return false;
  if (range->low > range->high) SwapInt(&range->low, &range->high);
  return true;
}

// The surrogates among the code points from low to high, which no character takes.
uint64_t SurrogatesWithin(int32_t low, int32_t high) {
  int32_t first = low > static_cast<int32_t>(firstSurrogate) ? low : static_cast<int32_t>(firstSurrogate);
  int32_t last = high < static_cast<int32_t>(lastSurrogate) ? high : static_cast<int32_t>(lastSurrogate);
  return first <= last ? static_cast<uint64_t>(last - first + 1) : 0;
}

// The kind and values of a range element whose escapes before the separator are gone.
bool ReadRange(const char* workCopy, int32_t separator, ElementValues* range) {
  char firstBound[workTextSize];
  char secondBound[workTextSize];
  CopyChars(firstBound, sizeof firstBound, workCopy, static_cast<size_t>(separator));
  CopyText(secondBound, sizeof secondBound, workCopy + separator + 1);
  range->width = static_cast<int>(std::strlen(firstBound));
  if (IsDecimalText(firstBound) && IsDecimalText(secondBound)) {
    range->kind = DecimalRange;
    return ReadDecimal(firstBound, &range->low) && ReadDecimal(secondBound, &range->high);
  }
  if (IsHexText(firstBound) && IsHexText(secondBound)) {
    range->kind = HexRange;
    range->capitals = HexDigitsUppercase(firstBound, secondBound);
    return ReadHex(firstBound, &range->low) && ReadHex(secondBound, &range->high);
  }
  range->kind = CharacterRange;
  if (utf8Texts) return ReadCodePointRange(firstBound, secondBound, range);
  if (firstBound[1] != 0 || secondBound[0] == 0 || secondBound[1] != 0) return false;
  if (static_cast<signed char>(firstBound[0]) > static_cast<signed char>(secondBound[0]))
    SwapText(firstBound, secondBound);
  range->low = static_cast<signed char>(firstBound[0]);
  range->high = static_cast<signed char>(secondBound[0]);
  return true;
}

// Reads the element of `length` characters at `element`. A literal's one value goes
// into `value` (of `size` bytes); a range's values are left in `range`. False when the
// value does not fit, which the lengths rule out (see ExpandPattern). Kept out of line:
// its buffers are not needed while the candidates expand.
__attribute__((noinline)) bool ReadElement(const char* element, size_t length,
                                           ElementValues* range, char* value, size_t size) {
  char workCopy[workTextSize];
  if (!CopyChars(workCopy, sizeof workCopy, element, length)) return false;
  int32_t separator = UnescapeUpToSeparator(workCopy);
  if (separator >= 0 && ReadRange(workCopy, separator, range)) {
    if (range->kind != CharacterRange && range->low > range->high)
      SwapInt(&range->low, &range->high);
    return true;
  }
  range->kind = LiteralElement;
  return CopyText(value, size, workCopy);
}

// Writes the text of one value of a range into `value`; false when it does not fit.
bool FormatValue(const ElementValues& range, int32_t number, char* value, size_t size) {
  if (range.kind == CharacterRange && utf8Texts) {
    // A surrogate makes no value; code 0 gives the empty text.
    size_t length = EncodeUtf8(static_cast<uint32_t>(number), value);
    value[length] = 0;
    return length > 0;
  }
  if (range.kind == CharacterRange) {
    value[0] = static_cast<char>(number);  // code 0 gives the empty text
    value[1] = 0;
    return true;
  }
  // A negative hexadecimal value prints its 32-bit pattern.
  int written = range.kind == DecimalRange
                    ? std::snprintf(value, size, "%0*d", range.width, number)
                    : std::snprintf(value, size, range.capitals ? "%0*X" : "%0*x", range.width,
                                    static_cast<unsigned>(number));
  return written >= 0 && static_cast<size_t>(written) < size;
}

// Finishes the candidate whose prefix and value stand in `candidate`, and expands it.
void ExpandCandidate(Request* request, char* candidate, const char* suffix) {
  if (AppendText(candidate, workTextSize, suffix)) ExpandPattern(request, candidate);
}

// Expands one candidate for each value of the element just read; `value` is where the
// value stands in `candidate`, after the prefix. A stop ends the values at once.
void ExpandValues(Request* request, const ElementValues& range, char* candidate, char* value,
                  size_t size, const char* suffix) {
  if (range.kind == LiteralElement) {
    ExpandCandidate(request, candidate, suffix);
    return;
  }
  for (int32_t number = range.low;; ++number) {
    if (request->stop) return;
    if (FormatValue(range, number, value, size)) ExpandCandidate(request, candidate, suffix);
    if (number == range.high) break;  // never past the largest value: no wrap-around
  }
}

// The number of values of a range; 1 for a literal.
uint64_t ValueCount(const ElementValues& range) {
  if (range.kind == LiteralElement) return 1;
  uint64_t values = static_cast<uint64_t>(static_cast<int64_t>(range.high) - range.low + 1);
  if (range.kind == CharacterRange && utf8Texts) values -= SurrogatesWithin(range.low, range.high);
  return values;
}

// Where the text after a group begins: past its closing brace, or at the end of a group
// left open.
const char* AfterGroup(const char* group, size_t groupLength) {
  return group[groupLength] == '}' ? group + groupLength + 1 : group + groupLength;
}

// Where the element after the one at `position`, of `elementLength` characters, begins;
// a semicolon that ends the group adds none.
size_t NextElement(const char* group, size_t groupLength, size_t position, size_t elementLength) {
  position += elementLength;
  if (position < groupLength && group[position] == ';') ++position;
  return position;
}

uint64_t SaturatingProduct(uint64_t a, uint64_t b) {
  if (a != 0 && b > UINT64_MAX / a) return UINT64_MAX;
  return a * b;
}

}  // namespace

// One pass. The prefix, the group and the suffix are read in place in the pass's text,
// which does not change; each candidate is built in one buffer: the prefix, then each
// value and the suffix in turn. A value is never longer than its element, so every
// candidate is shorter than the text and fits.
int32_t ExpandPattern(Request* request, char* text) {
  if (std::strlen(text) >= workTextSize) return 0;
  size_t prefixLength = SpanTo(text, workTextSize, '{');
  if (text[prefixLength] == 0) {
    TakePath(request, text);
    return 0;
  }
  const char* group = text + prefixLength + 1;
  size_t groupLength = SpanTo(group, workTextSize, '}');
  const char* suffix = AfterGroup(group, groupLength);

  char candidate[workTextSize];
  std::memcpy(candidate, text, prefixLength);
  char* value = candidate + prefixLength;
  size_t valueSize = sizeof candidate - prefixLength;

  // The first element is taken even from an empty group.
  size_t position = 0;
  do {
    size_t elementLength = SpanTo(group + position, groupLength - position, ';');
    ElementValues range;
    if (ReadElement(group + position, elementLength, &range, value, valueSize))
      ExpandValues(request, range, candidate, value, valueSize, suffix);
    if (request->stop) return 1;
    position = NextElement(group, groupLength, position, elementLength);
  } while (position < groupLength);
  return 1;
}

// Each group multiplies the count by its values; a value that brings a brace of its own
// into a candidate is not followed, so the count is an upper bound only where values
// come out blank or open groups anew.
uint64_t CountPatternPaths(const char* text) {
  if (std::strlen(text) >= workTextSize) return 0;
  uint64_t count = 1;
  const char* rest = text;
  for (;;) {
    const char* open = rest + SpanTo(rest, workTextSize, '{');
    if (*open == 0) return count;
    const char* group = open + 1;
    size_t groupLength = SpanTo(group, workTextSize, '}');
    uint64_t values = 0;
    size_t position = 0;
    do {
      size_t elementLength = SpanTo(group + position, groupLength - position, ';');
      ElementValues range;
      char value[workTextSize];
      if (ReadElement(group + position, elementLength, &range, value, sizeof value))
        values += ValueCount(range);
      position = NextElement(group, groupLength, position, elementLength);
    } while (position < groupLength);
    count = SaturatingProduct(count, values);
    rest = AfterGroup(group, groupLength);
  }
}

int32_t UnescapeUpToSeparator(char* workCopy) {
  if (workCopy[0] == 0 || workCopy[1] == 0) return -1;
  for (int32_t at = 1; workCopy[at] != 0; ++at) {
    if (workCopy[at] != '-') continue;
    if (workCopy[at - 1] != '\\') return at;
    RemoveCharAt(workCopy + at - 1);  // the hyphen moves into its place
    --at;                             // go on after the hyphen
  }
  return -1;
}

bool IsDecimalText(const char* text) {
  for (; *text != 0; ++text)
    if (*text < '0' || *text > '9') return false;
  return true;
}

bool IsHexText(const char* text) {
  for (; *text != 0; ++text) {
    char c = *text;
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')))
      return false;
  }
  return true;
}

namespace {

// 1 for A-F, 0 for a-f at the first such letter, -1 when the text has none.
int FirstHexLetterCase(const char* text) {
  for (; *text != 0; ++text) {
    if (*text >= 'A' && *text <= 'F') return 1;
    if (*text >= 'a' && *text <= 'f') return 0;
  }
  return -1;
}

}  // namespace

bool HexDigitsUppercase(const char* firstBound, const char* secondBound) {
  int decided = FirstHexLetterCase(firstBound);
  if (decided < 0) decided = FirstHexLetterCase(secondBound);
  return decided != 0;
}

void RemoveCharAt(char* at) {
  if (*at == 0) return;
  std::memmove(at, at + 1, std::strlen(at + 1) + 1);
}

void SwapText(char* a, char* b) {
  char held[workTextSize];
  CopyText(held, sizeof held, a);
  CopyText(a, workTextSize, b);
  CopyText(b, workTextSize, held);
}

void SwapInt(int32_t* a, int32_t* b) {
  int32_t held = *a;
  *a = *b;
  *b = held;
}
