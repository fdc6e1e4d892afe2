// The program's text: every argument (and every line it reads) is turned into UTF-8 here,
// exactly or not at all. No character is ever replaced by a look-alike: a text that
// cannot be read exactly is refused, with the reason this gives.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform.h"

// Why a text could not be read; TextRead when it was.
enum TextReading {
  TextRead,
  TextLoneSurrogate,  // UTF-16 with half of a surrogate pair alone
  TextNotUtf8,        // bytes that are not well-formed UTF-8
  TextHasZero,        // a character of code 0, which ends a text of the system
  TextDoesNotFit,     // longer than the room given
};

// A text that could not be read: the reason, and the code (a UTF-16 unit or a byte) at
// the place it failed.
struct TextFault {
  TextReading reading;
  uint32_t code;
};

// `count` UTF-16 units (a Windows argument) into `text`, of `size` bytes, terminated.
TextFault ReadUtf16Text(const WCHAR* units, size_t count, char* text, size_t size);

// Whether `length` bytes said to be UTF-8 are: TextRead when they are.
TextFault CheckUtf8Text(const char* bytes, size_t length);

// `length` bytes said to be UTF-8 (an argument on Linux, a line of a UTF-8 file) into
// `text`, checked, terminated.
TextFault ReadUtf8Text(const char* bytes, size_t length, char* text, size_t size);

// The reason in words, for "dorvik: refused ...: REASON"; into `reason`.
void DescribeTextFault(TextFault fault, char* reason, size_t size);

// "U+" and at least four hexadecimal digits of the code.
void FormatCodePoint(uint32_t code, char* text, size_t size);
