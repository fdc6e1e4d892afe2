#include "program_text.h"

#include <cstring>

#include "text_buffers.h"
#include "utf8.h"

namespace {

TextFault Fault(TextReading reading, uint32_t code) { return TextFault{reading, code}; }

}  // namespace

// A fault is the first in the text's order: a lone half, the character 0, or the end of
// the room.
TextFault ReadUtf16Text(const WCHAR* units, size_t count, char* text, size_t size) {
  size_t zero = 0;
  while (zero < count && units[zero] != 0) ++zero;
  Conversion conversion = Utf16ToUtf8(units, zero, text, size, RefuseBadInput);
  if (conversion.end == ConversionRefused) return Fault(TextLoneSurrogate, conversion.bad);
  if (conversion.end == ConversionNoRoom) return Fault(TextDoesNotFit, 0);
  if (zero < count) return Fault(TextHasZero, 0);
  return Fault(TextRead, 0);
}

TextFault CheckUtf8Text(const char* bytes, size_t length) {
  size_t wellFormed = WellFormedUtf8Prefix(bytes, length);
  const void* zero = std::memchr(bytes, 0, wellFormed);
  if (zero != nullptr) return Fault(TextHasZero, 0);
  if (wellFormed < length) return Fault(TextNotUtf8, static_cast<unsigned char>(bytes[wellFormed]));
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
