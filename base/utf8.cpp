#include "utf8.h"

namespace {

bool IsContinuation(unsigned char byte) { return IsContinuationByte(static_cast<char>(byte)); }

// The bytes a character takes by its lead byte, the bits the lead byte gives, and the
// smallest code point that needs that many bytes; 0 for a byte that cannot lead.
size_t LeadByte(unsigned char byte, uint32_t* bits, uint32_t* smallest) {
  if (byte < 0x80) {
    *bits = byte;
    *smallest = 0;
    return 1;
  }
  if (byte >= 0xC0 && byte < 0xE0) {
    *bits = byte & 0x1Fu;
    *smallest = 0x80;
    return 2;
  }
  if (byte >= 0xE0 && byte < 0xF0) {
    *bits = byte & 0x0Fu;
    *smallest = 0x800;
    return 3;
  }
  if (byte >= 0xF0 && byte < 0xF8) {
    *bits = byte & 0x07u;
    *smallest = 0x10000;
    return 4;
  }
  // 80 to BF only continue a character, and F8 to FF lead none.
  return 0;
}

const uint32_t replacement = 0xFFFD;

Conversion Ended(ConversionEnd end, size_t length, size_t at, uint32_t bad) {
  Conversion conversion = {end, length, at, bad};
  return conversion;
}

void Terminate(Utf16Unit* units, size_t room, size_t length) {
  if (room > 0) units[length < room ? length : room - 1] = 0;
}

void Terminate(char* text, size_t room, size_t length) {
  if (room > 0) text[length < room ? length : room - 1] = 0;
}

// A lone surrogate's value in the three bytes UTF-8's rule gives it (which EncodeUtf8
// refuses to write, as no character has it).
size_t EncodeLoneSurrogate(uint32_t unit, char* text) {
  text[0] = static_cast<char>(0xE0 | (unit >> 12));
  text[1] = static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
  text[2] = static_cast<char>(0x80 | (unit & 0x3F));
  return 3;
}

}  // namespace

size_t DecodeUtf8(const char* text, size_t length, uint32_t* codePoint) {
  if (length == 0) return 0;
  uint32_t value;
  uint32_t smallest;
  size_t size = LeadByte(static_cast<unsigned char>(text[0]), &value, &smallest);
  // A character cut off by the end of the text is refused before a byte past `length` is read.
  if (size == 0 || size > length) return 0;
  for (size_t i = 1; i < size; ++i) {
    unsigned char byte = static_cast<unsigned char>(text[i]);
    if (!IsContinuation(byte)) return 0;
    value = (value << 6) | (byte & 0x3Fu);
  }
  // C0 80 decodes to 0, below the 0x80 where two-byte characters start, so this overlong form is
  // refused.
  if (value < smallest || value > lastCodePoint) return 0;
  if (value >= firstSurrogate && value <= lastSurrogate) return 0;
  *codePoint = value;
  return size;
}

size_t EncodeUtf8(uint32_t codePoint, char* text) {
  if (codePoint > lastCodePoint || (codePoint >= firstSurrogate && codePoint <= lastSurrogate))
    return 0;
  if (codePoint < 0x80) {
    text[0] = static_cast<char>(codePoint);
    return 1;
  }
  size_t size = codePoint < 0x800 ? 2 : codePoint < 0x10000 ? 3 : 4;
  const unsigned char leads[5] = {0, 0, 0xC0, 0xE0, 0xF0};
  // Fills from the last byte back, six bits at a time, until only the lead byte's bits remain:
  // U+20AC gives AC, 82, then E2.
  for (size_t i = size - 1; i > 0; --i) {
    text[i] = static_cast<char>(0x80 | (codePoint & 0x3F));
    codePoint >>= 6;
  }
  text[0] = static_cast<char>(leads[size] | codePoint);
  return size;
}

bool IsHighSurrogate(uint32_t unit) { return unit >= firstSurrogate && unit < 0xDC00; }

bool IsLowSurrogate(uint32_t unit) { return unit >= 0xDC00 && unit <= lastSurrogate; }

uint32_t JoinSurrogates(uint32_t high, uint32_t low) {
  // D83D and DE00 give 0x10000 + 0xF400 + 0x200, which is U+1F600.
  return 0x10000 + ((high - firstSurrogate) << 10) + (low - 0xDC00);
}

size_t EncodeUtf16(uint32_t codePoint, uint16_t units[2]) {
  if (codePoint < 0x10000) {
    units[0] = static_cast<uint16_t>(codePoint);
    return 1;
  }
  units[0] = static_cast<uint16_t>(firstSurrogate + ((codePoint - 0x10000) >> 10));
  // No need to subtract 0x10000 here: its low ten bits are zero.
  units[1] = static_cast<uint16_t>(0xDC00 + (codePoint & 0x3FF));
  return 2;
}

size_t WellFormedUtf8Prefix(const char* text, size_t length) {
  uint32_t codePoint;
  size_t at = 0;
  while (at < length) {
    size_t size = DecodeUtf8(text + at, length - at, &codePoint);
    if (size == 0) break;
    at += size;
  }
  return at;
}

bool IsUtf8(const char* text, size_t length) { return WellFormedUtf8Prefix(text, length) == length; }

size_t CodePointCount(const char* text, size_t length) {
  size_t count = 0;
  for (size_t at = 0; at < length; ++at)
    if (!IsContinuation(static_cast<unsigned char>(text[at]))) ++count;
  return count;
}

size_t BytesOfCharacters(const char* text, size_t length, size_t count) {
  size_t at = 0;
  for (size_t counted = 0; at < length; ++at)
    if (!IsContinuation(static_cast<unsigned char>(text[at])) && counted++ == count) break;
  return at;
}

size_t Utf16Length(const char* text, size_t length) {
  size_t units = 0;
  for (size_t at = 0; at < length; ++at) {
    unsigned char byte = static_cast<unsigned char>(text[at]);
    if (!IsContinuation(byte)) units += byte >= 0xF0 ? 2 : 1;
  }
  return units;
}

Conversion Utf8ToUtf16(const char* text, size_t length, Utf16Unit* units, size_t room,
                       BadInput bad) {
  size_t used = 0;
  for (size_t at = 0; at < length;) {
    uint32_t point;
    size_t size = DecodeUtf8(text + at, length - at, &point);
    if (size == 0) {
      unsigned char byte = static_cast<unsigned char>(text[at]);
      if (bad == RefuseBadInput) {
        Terminate(units, room, used);
        return Ended(ConversionRefused, used, at, byte);
      }
      point = bad == KeepBadInput ? byte : replacement;
      size = 1;
    }
    uint16_t pair[2];
    size_t count = EncodeUtf16(point, pair);
    if (used + count >= room) {
      Terminate(units, room, used);
      return Ended(ConversionNoRoom, used, at, 0);
    }
    for (size_t i = 0; i < count; ++i) units[used++] = static_cast<Utf16Unit>(pair[i]);
    at += size;
  }
  Terminate(units, room, used);
  return Ended(room > used ? ConversionDone : ConversionNoRoom, used, length, 0);
}

Conversion Utf16ToUtf8(const Utf16Unit* units, size_t count, char* text, size_t room,
                       BadInput bad) {
  size_t used = 0;
  for (size_t at = 0; at < count;) {
    uint32_t point = static_cast<uint16_t>(units[at]);
    size_t taken = 1;
    if (IsHighSurrogate(point) && at + 1 < count && IsLowSurrogate(static_cast<uint16_t>(units[at + 1]))) {
      point = JoinSurrogates(point, static_cast<uint16_t>(units[at + 1]));
      taken = 2;
    }
    char bytes[4];
    size_t size;
    if (point < firstSurrogate || point > lastSurrogate) {
      size = EncodeUtf8(point, bytes);
    } else if (bad == RefuseBadInput) {
      Terminate(text, room, used);
      return Ended(ConversionRefused, used, at, point);
    } else {
      size = bad == KeepBadInput ? EncodeLoneSurrogate(point, bytes) : EncodeUtf8(replacement, bytes);
    }
    if (used + size >= room) {
      Terminate(text, room, used);
      return Ended(ConversionNoRoom, used, at, 0);
    }
    for (size_t i = 0; i < size; ++i) text[used++] = bytes[i];
    at += taken;
  }
  Terminate(text, room, used);
  return Ended(room > used ? ConversionDone : ConversionNoRoom, used, count, 0);
}

size_t Utf16Count(const Utf16Unit* units) {
  size_t count = 0;
  while (units[count] != 0) ++count;
  return count;
}
