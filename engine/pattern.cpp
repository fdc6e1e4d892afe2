#include "pattern.h"

#include <cstdio>
#include <cstring>

#include "create_path.h"
#include "platform.h"
#include "text_buffers.h"

namespace {

// The characters of `source` before the first `stop` or the end, copied into a
// MAX_PATH buffer; their count. Every byte but zero is an ordinary character here.
size_t TakeSpan(const char* source, char stop, char* destination) {
  size_t length = 0;
  while (source[length] != 0 && source[length] != stop) ++length;
  if (!CopyChars(destination, MAX_PATH, source, length)) destination[0] = 0;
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

// Expands prefix + value + suffix as a new pass.
void ExpandCandidate(const char* prefix, const char* value, const char* suffix) {
  char candidate[MAX_PATH];
  if (!CopyText(candidate, sizeof candidate, prefix) ||
      !AppendText(candidate, sizeof candidate, value) ||
      !AppendText(candidate, sizeof candidate, suffix))
    return;  // cannot happen: a value is never longer than its element
  ExpandPattern(candidate);
}

void ExpandNumbers(const char* prefix, int32_t first, int32_t second, int width,
                   const char* format, const char* suffix) {
  if (first > second) SwapInt(&first, &second);
  char value[MAX_PATH];
  for (int32_t number = first;; ++number) {
    // Unsigned, so that a negative hexadecimal value prints its 32-bit pattern; decimal
    // values are never negative.
    std::snprintf(value, sizeof value, format, width, static_cast<unsigned>(number));
    ExpandCandidate(prefix, value, suffix);
    if (number == second) break;
  }
}

void ExpandCharacters(const char* prefix, char* first, char* second, const char* suffix) {
  if (static_cast<signed char>(first[0]) > static_cast<signed char>(second[0]))
    SwapText(first, second);
  char value[2] = {0, 0};
  for (int code = static_cast<signed char>(first[0]);
       code <= static_cast<signed char>(second[0]); ++code) {
    value[0] = static_cast<char>(code);
    ExpandCandidate(prefix, value, suffix);
  }
}

// Expands one element, its escapes removed up to `separator` (-1 when it has none).
void ExpandElement(const char* prefix, const char* workCopy, int32_t separator,
                   const char* suffix) {
  if (separator < 0) {
    ExpandCandidate(prefix, workCopy, suffix);
    return;
  }
  char first[MAX_PATH];
  char second[MAX_PATH];
  CopyChars(first, sizeof first, workCopy, static_cast<size_t>(separator));
  CopyText(second, sizeof second, workCopy + separator + 1);
  int width = static_cast<int>(std::strlen(first));
  int32_t low = 0;
  int32_t high = 0;
  if (IsDecimalText(first) && IsDecimalText(second)) {
    if (ReadDecimal(first, &low) && ReadDecimal(second, &high)) {
      ExpandNumbers(prefix, low, high, width, "%0*d", suffix);
      return;
    }
  } else if (IsHexText(first) && IsHexText(second)) {
    bool capitals = HexDigitsUppercase(first, second);
    if (ReadHex(first, &low) && ReadHex(second, &high)) {
      ExpandNumbers(prefix, low, high, width, capitals ? "%0*X" : "%0*x", suffix);
      return;
    }
  } else if (first[1] == 0 && second[0] != 0 && second[1] == 0) {
    ExpandCharacters(prefix, first, second, suffix);
    return;
  }
  ExpandCandidate(prefix, workCopy, suffix);
}

}  // namespace

int32_t ExpandPattern(char* text) {
  if (std::strlen(text) >= MAX_PATH) return 0;
  char prefix[MAX_PATH];
  size_t groupStart = TakeSpan(text, '{', prefix);
  if (text[groupStart] == 0) {
    CreatePath(text);
    return 0;
  }
  ++groupStart;
  char group[MAX_PATH];
  size_t groupLength = TakeSpan(text + groupStart, '}', group);
  const char* rest = text + groupStart + groupLength;
  char suffix[MAX_PATH];
  CopyText(suffix, sizeof suffix, *rest == '}' ? rest + 1 : rest);

  size_t position = 0;
  do {
    char workCopy[MAX_PATH];
    position += TakeSpan(group + position, ';', workCopy);
    int32_t separator = SplitRange(workCopy);
    ExpandElement(prefix, workCopy, separator, suffix);
    if (group[position] == ';') ++position;
  } while (group[position] != 0);
  return 1;
}

int32_t SplitRange(char* workCopy) {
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
  char held[MAX_PATH];
  CopyText(held, sizeof held, a);
  CopyText(a, MAX_PATH, b);
  CopyText(b, MAX_PATH, held);
}

void SwapInt(int32_t* a, int32_t* b) {
  int32_t held = *a;
  *a = *b;
  *b = held;
}
