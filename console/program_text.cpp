/*
 * Turns UTF-16 or UTF-8 input into terminated UTF-8, or says why that cannot be done exactly. The
 * readers stop at the first fault and return its kind, with the unit or byte concerned where there
 * is one to name; DescribeTextFault makes a phrase of that pair for the middle of a message.
 * Callers must look at the result before they use the text.
 */
#include "program_text.h"

#include <cstring>

#include "text_buffers.h"
#include "utf8.h"

namespace {

TextFault Fault(TextReading reading, uint32_t code) { return TextFault{reading, code}; }

}  // namespace

TextFault ReadUtf16Text(const WCHAR* units, size_t count, char* text, size_t size) {
  size_t used = 0;
  for (size_t i = 0; i < count; ++i) {
    uint32_t point = units[i];
    // A pair becomes one character, and the extra ++i steps over its second half: D83D DE00 gives
    // 1F600. A half without its partner, also at the very end, is refused.
    if (IsHighSurrogate(point) && i + 1 < count && IsLowSurrogate(units[i + 1]))
      point = JoinSurrogates(point, units[++i]);
    else if (IsHighSurrogate(point) || IsLowSurrogate(point))
      return Fault(TextLoneSurrogate, point);
    if (point == 0) return Fault(TextHasZero, 0);
    char bytes[4];
    size_t length = EncodeUtf8(point, bytes);
    // Equality is refused too, since one byte is kept for the terminating zero: with a size of 4,
    // three ASCII characters fit and a fourth does not. On this return the text has no terminator.
    if (used + length >= size) return Fault(TextDoesNotFit, 0);
    std::memcpy(text + used, bytes, length);
    used += length;
  }
  text[used] = 0;
  return Fault(TextRead, 0);
}

TextFault CheckUtf8Text(const char* bytes, size_t length) {
  uint32_t point;
  for (size_t at = 0; at < length;) {
    size_t taken = DecodeUtf8(bytes + at, length - at, &point);
    if (taken == 0) return Fault(TextNotUtf8, static_cast<unsigned char>(bytes[at]));
    if (point == 0) return Fault(TextHasZero, 0);
    at += taken;
  }
  return Fault(TextRead, 0);
}

TextFault ReadUtf8Text(const char* bytes, size_t length, char* text, size_t size) {
  // The whole input is checked before the copy, so a fault leaves `text` untouched.
  TextFault fault = CheckUtf8Text(bytes, length);
  if (fault.reading != TextRead) return fault;
  if (length >= size) return Fault(TextDoesNotFit, 0);
  std::memcpy(text, bytes, length);
  text[length] = 0;
  return Fault(TextRead, 0);
}

void FormatCodePoint(uint32_t code, char* text, size_t size) {
  const char digits[] = "0123456789ABCDEF";
  char reversed[8];
  size_t length = 0;
  // Digits come out lowest first and are padded to four: 0x41 gives "1400", turned round below
  // into U+0041. Eight places hold any 32-bit code.
  do {
    reversed[length++] = digits[code & 0xF];
    code >>= 4;
  } while (code != 0 || length < 4);
  CopyText(text, size, "U+");
  for (size_t i = 0; i < length && i + 3 < size; ++i) {
    text[2 + i] = reversed[length - 1 - i];
    text[3 + i] = 0;
  }
}

void DescribeTextFault(TextFault fault, char* reason, size_t size) {
  char code[16];
  FormatCodePoint(fault.code, code, sizeof code);
  switch (fault.reading) {
    case TextRead:
      CopyText(reason, size, "");
      return;
    case TextLoneSurrogate:
      CopyText(reason, size, "it holds ");
      AppendText(reason, size, code);
      AppendText(reason, size, ", half of a UTF-16 surrogate pair alone, which is no character");
      return;
    case TextNotUtf8: {
      const char hex[] = "0123456789ABCDEF";
      char digits[3] = {hex[(fault.code >> 4) & 0xF], hex[fault.code & 0xF], 0};
      CopyText(reason, size, "it is not UTF-8 (the byte ");
      AppendText(reason, size, digits);
      AppendText(reason, size, " begins no character)");
      return;
    }
    case TextHasZero:
      CopyText(reason, size, "it holds the character of code 0");
      return;
    case TextDoesNotFit:
      CopyText(reason, size, "too long to be read");
      return;
  }
}
