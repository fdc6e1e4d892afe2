// UTF-8, the console program's text inside: its arguments, its names and its output
// before the system's wide calls. The plug-in's texts stay in the OEM code page.
#pragma once

#include <cstddef>
#include <cstdint>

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

// UTF-16, as the system's wide calls take text: a character above U+FFFF is a pair of
// surrogates, the high one first.
bool IsHighSurrogate(uint32_t unit);
bool IsLowSurrogate(uint32_t unit);
uint32_t JoinSurrogates(uint32_t high, uint32_t low);
// The units of a character (a code point that is no surrogate) into `units`; their count.
size_t EncodeUtf16(uint32_t codePoint, uint16_t units[2]);

// Whether `length` bytes of `text` are well-formed UTF-8 throughout.
bool IsUtf8(const char* text, size_t length);

// How many characters the well-formed text holds, and how many UTF-16 units the system
// counts for them (two for a character above U+FFFF).
size_t CodePointCount(const char* text, size_t length);
size_t Utf16Length(const char* text, size_t length);
