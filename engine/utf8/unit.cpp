// The console program's text unit (engine/text_unit.h): UTF-8 texts; character ranges
// run over code points, the surrogates skipped; the name case through the system's
// Unicode case mapping, for every script.
#include "unit.h"

#include <cstring>

#include "text_buffers.h"
#include "utf8.h"

namespace utf8_text {

TextWalk textWalk;

namespace {

// The characters of a UTF-8 text as UTF-16 units, terminated; false when they do not fit
// or the text is not UTF-8.
bool ToUnits(const char* text, WCHAR* units, size_t size) {
  return Utf8ToUtf16(text, std::strlen(text), units, size, RefuseBadInput).end == ConversionDone;
}

// The units back in UTF-8; false when they do not fit in `size` bytes or hold a lone
// surrogate.
bool FromUnits(const WCHAR* units, char* text, size_t size) {
  return Utf16ToUtf8(units, Utf16Count(units), text, size, RefuseBadInput).end == ConversionDone;
}

const size_t wideCaseSize = workTextSize + 2;

// One character (one or two units) in the case `change` gives it, in place.
void ChangeCharacter(WCHAR* at, LPWSTR(WINAPI* change)(LPWSTR)) {
  WCHAR one[3] = {at[0], IsHighSurrogate(at[0]) ? at[1] : static_cast<WCHAR>(0), 0};
  change(one);
  at[0] = one[0];
  if (IsHighSurrogate(at[0])) at[1] = one[1];
}

bool HasCapitalUtf8(const char* text) {
  WCHAR units[wideCaseSize];
  if (!ToUnits(text, units, wideCaseSize)) return false;
  for (WCHAR* at = units; *at != 0; at += IsHighSurrogate(*at) && at[1] != 0 ? 2 : 1) {
    WCHAR lower[2] = {at[0], IsHighSurrogate(at[0]) ? at[1] : static_cast<WCHAR>(0)};
    ChangeCharacter(lower, os.CharLowerW);
    if (lower[0] != at[0] || (IsHighSurrogate(at[0]) && lower[1] != at[1])) return true;
  }
  return false;
}

void ApplyNameCaseUtf8(char* text, bool capital) {
  WCHAR units[wideCaseSize];
  if (!ToUnits(text, units, wideCaseSize)) return;
  if (!capital) {
    os.CharUpperW(units);
  } else {
    bool wordStart = true;
    for (WCHAR* at = units; *at != 0; at += IsHighSurrogate(*at) && at[1] != 0 ? 2 : 1) {
      if (wordStart && *at != ' ') ChangeCharacter(at, os.CharUpperW);
      wordStart = *at == ' ';
    }
  }
  char cased[workTextSize + 2];
  if (FromUnits(units, cased, sizeof cased)) CopyText(text, sizeof cased, cased);
}

// The code point of a bound that is one UTF-8 character; false for any other.
bool ReadCodePoint(const char* bound, int32_t* value) {
  size_t length = std::strlen(bound);
  uint32_t point;
  if (length == 0 || DecodeUtf8(bound, length, &point) != length) return false;
  *value = static_cast<int32_t>(point);
  return true;
}

// The surrogates among the code points from low to high, which no character takes.
uint64_t SurrogatesWithin(int32_t low, int32_t high) {
  int32_t first = low > static_cast<int32_t>(firstSurrogate) ? low : static_cast<int32_t>(firstSurrogate);
  int32_t last = high < static_cast<int32_t>(lastSurrogate) ? high : static_cast<int32_t>(lastSurrogate);
  return first <= last ? static_cast<uint64_t>(last - first + 1) : 0;
}

}  // namespace

bool ReadCharacterBounds(const char* firstBound, const char* secondBound, int32_t* low,
                         int32_t* high) {
  int32_t first;
  int32_t second;
  if (!ReadCodePoint(firstBound, &first) || !ReadCodePoint(secondBound, &second)) return false;
  *low = first < second ? first : second;
  *high = first < second ? second : first;
  return true;
}

bool StepCarrying(int32_t* code, char* value, size_t length) {
  int32_t next = *code;
  if (next == 0x800 || next == 0x10000) return false;
  if (next == 0xD800) {
    *code = 0xE000;
    value[0] = static_cast<char>(0xEE);
    value[1] = static_cast<char>(0x80);
    value[2] = static_cast<char>(0x80);
    return true;
  }
  for (size_t at = length - 1; at > 0; --at) {
    if (value[at] != static_cast<char>(0xBF)) {
      ++value[at];
      return true;
    }
    value[at] = static_cast<char>(0x80);
  }
  ++value[0];
  return true;
}

int FormatCharacter(int32_t code, char* value) {
  // Code 0 gives the empty text; a surrogate is no character and makes no value.
  size_t length = code == 0 ? 0 : EncodeUtf8(static_cast<uint32_t>(code), value);
  value[length] = 0;
  return code == 0 || length > 0 ? static_cast<int>(length) : -1;
}

uint64_t CharacterCount(int32_t low, int32_t high) {
  return static_cast<uint64_t>(static_cast<int64_t>(high) - low + 1) - SurrogatesWithin(low, high);
}

bool HasCapital(const char* text, bool) { return HasCapitalUtf8(text); }

void ApplyNameCase(char* text, bool upper, bool capital, bool) {
  if (upper || capital) ApplyNameCaseUtf8(text, capital);
}

}  // namespace utf8_text
