#include "name_case.h"

#include <cstring>

#include "os_calls.h"
#include "platform.h"
#include "request.h"
#include "text_buffers.h"
#include "utf8.h"

namespace {

const size_t caseTextSize = 512;

// The text in the ANSI code page, as a copy: the typed text itself is never converted,
// since a character without a counterpart would not come back.
void AnsiCopy(char* copy, const char* text, bool oem) {
  size_t length = std::strlen(text);
  if (length >= caseTextSize) length = caseTextSize - 1;
  CopyChars(copy, caseTextSize, text, length);
  if (oem) os.OemToCharA(copy, copy);
}

// The single-character forms take the character in the low word of a pointer-sized
// argument: widen the byte as unsigned, never sign-extend it.
LPSTR AsCharArgument(char c) {
  return reinterpret_cast<LPSTR>(static_cast<ULONG_PTR>(static_cast<unsigned char>(c)));
}

char LowerChar(char c) {
  return static_cast<char>(reinterpret_cast<ULONG_PTR>(os.CharLowerA(AsCharArgument(c))) & 0xFF);
}

char UpperChar(char c) {
  return static_cast<char>(reinterpret_cast<ULONG_PTR>(os.CharUpperA(AsCharArgument(c))) & 0xFF);
}

char OemToAnsiChar(char c) {
  char one[2] = {c, 0};
  os.OemToCharA(one, one);
  return one[0];
}

char AnsiToOemChar(char c) {
  char one[2] = {c, 0};
  os.CharToOemA(one, one);
  return one[0];
}

// Writes into the OEM text each letter whose case `cased` changed from `ansi` (both
// ANSI copies of it), where the letter and its new form both convert to OEM and back.
void WriteBackCase(char* text, const char* ansi, const char* cased) {
  for (size_t i = 0; ansi[i] != 0; ++i) {
    if (cased[i] == ansi[i]) continue;
    bool typedComesBack = AnsiToOemChar(ansi[i]) == text[i];
    char changed = AnsiToOemChar(cased[i]);
    bool changedComesBack = OemToAnsiChar(changed) == cased[i];
    if (typedComesBack && changedComesBack) text[i] = changed;
  }
}

void CapitalizeWords(char* ansi) {
  bool wordStart = true;
  for (char* c = ansi; *c != 0; ++c) {
    if (*c == ' ') {
      wordStart = true;
      continue;
    }
    if (wordStart) *c = UpperChar(*c);
    wordStart = false;
  }
}

void CaseAnsiText(char* ansi, bool capital) {
  if (capital)
    CapitalizeWords(ansi);
  else
    os.CharUpperA(ansi);
}

// ---- UTF-8 texts (the console program's engine) ---------------------------------------

// The characters of a UTF-8 text as UTF-16 units, terminated; the count of units, or -1
// when they do not fit or the text is not UTF-8.
int ToUnits(const char* text, WCHAR* units, size_t size) {
  size_t used = 0;
  size_t length = std::strlen(text);
  for (size_t at = 0; at < length;) {
    uint32_t point;
    size_t bytes = DecodeUtf8(text + at, length - at, &point);
    if (bytes == 0 || used + 3 > size) return -1;
    at += bytes;
    uint16_t pair[2];
    size_t count = EncodeUtf16(point, pair);
    for (size_t i = 0; i < count; ++i) units[used++] = pair[i];
  }
  units[used] = 0;
  return static_cast<int>(used);
}

// The units back in UTF-8; false when they do not fit in `size` bytes.
bool FromUnits(const WCHAR* units, char* text, size_t size) {
  size_t used = 0;
  for (size_t i = 0; units[i] != 0; ++i) {
    uint32_t point = units[i];
    if (IsHighSurrogate(units[i]) && IsLowSurrogate(units[i + 1]))
      point = JoinSurrogates(point, units[++i]);
    char bytes[4];
    size_t count = EncodeUtf8(point, bytes);
    if (count == 0 || used + count >= size) return false;
    std::memcpy(text + used, bytes, count);
    used += count;
  }
  text[used] = 0;
  return true;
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
  if (ToUnits(text, units, wideCaseSize) < 0) return false;
  for (WCHAR* at = units; *at != 0; at += IsHighSurrogate(*at) && at[1] != 0 ? 2 : 1) {
    WCHAR lower[2] = {at[0], IsHighSurrogate(at[0]) ? at[1] : static_cast<WCHAR>(0)};
    ChangeCharacter(lower, os.CharLowerW);
    if (lower[0] != at[0] || (IsHighSurrogate(at[0]) && lower[1] != at[1])) return true;
  }
  return false;
}

void ApplyNameCaseUtf8(char* text, bool capital) {
  WCHAR units[wideCaseSize];
  if (ToUnits(text, units, wideCaseSize) < 0) return;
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

}  // namespace

bool HasCapital(const char* text, bool oem) {
  if (utf8Texts) return HasCapitalUtf8(text);
  char ansi[caseTextSize];
  AnsiCopy(ansi, text, oem);
  for (const char* c = ansi; *c != 0; ++c)
    if (LowerChar(*c) != *c) return true;
  return false;
}

void ApplyNameCase(char* text, bool upper, bool capital, bool oem) {
  if (!upper && !capital) return;
  if (utf8Texts) {
    ApplyNameCaseUtf8(text, capital);
    return;
  }
  if (!oem) {
    CaseAnsiText(text, capital);
    return;
  }
  char ansi[caseTextSize];
  char cased[caseTextSize];
  AnsiCopy(ansi, text, oem);
  std::memcpy(cased, ansi, std::strlen(ansi) + 1);
  CaseAnsiText(cased, capital);
  WriteBackCase(text, ansi, cased);
}
