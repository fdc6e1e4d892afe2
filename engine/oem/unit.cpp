// The plug-in's text unit (engine/text_unit.h): a character is a byte of the OEM or ANSI
// code page; character ranges run over the bytes in signed 8-bit order.
#include "unit.h"

#include <cstring>

#include "text_buffers.h"

namespace oem_text {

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

}  // namespace

bool ReadCharacterBounds(const char* firstBound, const char* secondBound, int32_t* low,
                         int32_t* high) {
  if (firstBound[0] == 0 || firstBound[1] != 0 || secondBound[0] == 0 || secondBound[1] != 0)
    return false;
  int32_t first = static_cast<signed char>(firstBound[0]);
  int32_t second = static_cast<signed char>(secondBound[0]);
  *low = first < second ? first : second;
  *high = first < second ? second : first;
  return true;
}

int FormatCharacter(int32_t code, char* value) {
  value[0] = static_cast<char>(code);  // code 0 gives the empty text
  value[1] = 0;
  return code == 0 ? 0 : 1;
}

uint64_t CharacterCount(int32_t low, int32_t high) {
  return static_cast<uint64_t>(static_cast<int64_t>(high) - low + 1);
}

bool HasCapital(const char* text, bool oem) {
  char ansi[caseTextSize];
  AnsiCopy(ansi, text, oem);
  for (const char* c = ansi; *c != 0; ++c)
    if (LowerChar(*c) != *c) return true;
  return false;
}

void ApplyNameCase(char* text, bool upper, bool capital, bool oem) {
  if (!upper && !capital) return;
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

}  // namespace oem_text
