// UTF-8, the console program's text inside: its arguments, its names and its output
// before the system's wide calls. The plug-in's texts stay in the OEM code page.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

// The largest code point, and the surrogates' range, which no character takes.
const uint32_t lastCodePoint = 0x10FFFF;
const uint32_t firstSurrogate = 0xD800;
const uint32_t lastSurrogate = 0xDFFF;

// The character at `text` (of `length` bytes at most): its code point and its byte count,
// or 0 when the bytes there are not one well-formed character (a stray or missing
// continuation byte, an overlong form, a surrogate, a value above U+10FFFF).
size_t DecodeUtf8(const char* text, size_t length, uint32_t* codePoint);

// Writes the character into `text` (4 bytes hold any) without a terminator; its byte
// count, or 0 for a surrogate or a value above U+10FFFF.
size_t EncodeUtf8(uint32_t codePoint, char* text);

// Whether the byte continues a character begun before it, rather than beginning one.
inline bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Whether any of four bytes is 0 or above 0x7F: then a high bit is set (a byte of 0 borrows
// from the bytes above it, which only adds to the bits of a word that has one).
inline bool HoldsNonAscii(uint32_t four) { return ((four | (four - 0x01010101u)) & 0x80808080u) != 0; }

// How many of the first `length` bytes of `text` are ASCII characters, 1 to 0x7F: four at
// a time, the last four again where the length is not a multiple of four, and one by one
// from the first four that hold another byte. Inline, as it is paid for every line and
// name of a list.
inline size_t AsciiSpan(const char* text, size_t length) {
  size_t at = 0;
  uint32_t four;
  for (; at + 4 <= length; at += 4) {
    std::memcpy(&four, text + at, 4);
    if (HoldsNonAscii(four)) break;
  }
  if (at + 4 > length && length >= 4) {
    std::memcpy(&four, text + length - 4, 4);
    if (!HoldsNonAscii(four)) return length;
  }
  while (at < length && static_cast<unsigned char>(text[at]) - 1u < 0x7Fu) ++at;
  return at;
}

// UTF-16, as the system's wide calls take text: a character above U+FFFF is a pair of
// surrogates, the high one first.
bool IsHighSurrogate(uint32_t unit);
bool IsLowSurrogate(uint32_t unit);
uint32_t JoinSurrogates(uint32_t high, uint32_t low);
// The units of a character (a code point that is no surrogate) into `units`; their count.
size_t EncodeUtf16(uint32_t codePoint, uint16_t units[2]);

// Whether `length` bytes of `text` are well-formed UTF-8 throughout, and how many of its
// first bytes are.
bool IsUtf8(const char* text, size_t length);
size_t WellFormedUtf8Prefix(const char* text, size_t length);

// How many characters the well-formed text holds, and how many UTF-16 units the system
// counts for them (two for a character above U+FFFF).
size_t CodePointCount(const char* text, size_t length);
size_t Utf16Length(const char* text, size_t length);
// The bytes of the text's first `count` characters (all `length` when it holds fewer):
// where it may be cut between two of them.
size_t BytesOfCharacters(const char* text, size_t length, size_t count);

// ---- The one conversion between UTF-8 and UTF-16 -----------------------------------------

// A UTF-16 unit as the system's wide calls take it (WCHAR in platform.h).
#ifdef _WIN32
typedef wchar_t Utf16Unit;
#else
typedef uint16_t Utf16Unit;
#endif

// What a conversion does with input that is no character: bytes that are not well-formed
// UTF-8, half of a surrogate pair alone in UTF-16.
enum BadInput {
  RefuseBadInput,   // stop there, and say where
  KeepBadInput,     // carry it over: a byte as the unit of its value, a lone half as the
                    // three bytes UTF-8 would give its value
  ReplaceBadInput,  // U+FFFD in its place, as the system's own conversions do
};

enum ConversionEnd {
  ConversionDone,
  ConversionRefused,  // bad input, with RefuseBadInput
  ConversionNoRoom,   // the output and its terminator do not fit
};

struct Conversion {
  ConversionEnd end;
  size_t length;  // units or bytes written, without the terminator
  size_t at;      // where the input was refused, or did not fit
  uint32_t bad;   // the refused byte or unit
};

// `length` bytes of UTF-8 into `units` (`room` of them, the terminator included), terminated
// whenever `room` is not 0. A character above U+FFFF takes two units.
Conversion Utf8ToUtf16(const char* text, size_t length, Utf16Unit* units, size_t room,
                       BadInput bad);

// `count` UTF-16 units into `text` (`room` bytes, the terminator included), terminated
// whenever `room` is not 0.
Conversion Utf16ToUtf8(const Utf16Unit* units, size_t count, char* text, size_t room,
                       BadInput bad);

// The units of a terminated UTF-16 text, before its terminator.
size_t Utf16Count(const Utf16Unit* units);
