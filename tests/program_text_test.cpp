// The program's texts read exactly or not at all: UTF-16 arguments, UTF-8 bytes.
#include "program_text.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// Checks that UTF-16 and UTF-8 input is converted whole or refused with a reason. Each reader
// takes a length and an output buffer and returns a TextFault, whose reading tells the outcome and
// whose code holds the offending unit. The first test compares the text only after success and the
// code only after a refusal; the second passes a fault on to DescribeTextFault for its wording.
TEST(ProgramText, Utf16IsReadExactlyOrRefused) {
  struct Case {
    std::vector<WCHAR> units;
    TextReading reading;
    std::string text;  // when read
    uint32_t code;     // when refused
  };
  const Case cases[] = {
      {{'a', 0x0444, 0x5199}, TextRead, "a\xD1\x84\xE5\x86\x99", 0},
      {{0xD83D, 0xDE00}, TextRead, "\xF0\x9F\x98\x80", 0},  // a pair is one character
      {{'a', 0xD83D}, TextLoneSurrogate, "", 0xD83D},        // its first half alone
      {{0xDE00, 'a'}, TextLoneSurrogate, "", 0xDE00},        // its second half alone
      {{0xD83D, 0xD83D, 0xDE00}, TextLoneSurrogate, "", 0xD83D},
  };
  for (const Case& c : cases) {
    char text[64];
    TextFault fault = ReadUtf16Text(c.units.data(), c.units.size(), text, sizeof text);
    EXPECT_EQ(fault.reading, c.reading);
    if (c.reading == TextRead)
      EXPECT_EQ(std::string(text), c.text);
    else
      EXPECT_EQ(fault.code, c.code);
  }
  std::vector<WCHAR> cyrillic(40, 0x0436);  // 80 bytes
  // U+0436 takes two bytes in UTF-8, so 40 of them fill all 80 and the terminator no longer fits.
  char small[80];
  EXPECT_EQ(ReadUtf16Text(cyrillic.data(), cyrillic.size(), small, sizeof small).reading, TextDoesNotFit);
}

TEST(ProgramText, Utf8IsCheckedAndRefusedInWords) {
  char text[16];
  EXPECT_EQ(ReadUtf8Text("\xD1\x84x", 3, text, sizeof text).reading, TextRead);
  EXPECT_STREQ(text, "\xD1\x84x");
  TextFault fault = ReadUtf8Text("ok\xE9", 3, text, sizeof text);  // Latin-1, not UTF-8
  EXPECT_EQ(fault.reading, TextNotUtf8);
  char reason[128];
  DescribeTextFault(fault, reason, sizeof reason);
  EXPECT_STREQ(reason, "it is not UTF-8 (the byte E9 begins no character)");
  // A fault built by hand is enough, as the wording needs no more than the reading and the code.
  DescribeTextFault(TextFault{TextLoneSurrogate, 0xD83D}, reason, sizeof reason);
  EXPECT_STREQ(reason, "it holds U+D83D, half of a UTF-16 surrogate pair alone, which is no character");
  // C0 AF would spell a slash in two bytes where one suffices, and UTF-8 forbids such longer
  // forms.
  EXPECT_EQ(ReadUtf8Text("\xC0\xAF", 2, text, sizeof text).reading, TextNotUtf8);  // overlong
}

// A code point is shown with all its digits, at least four: beyond U+FFFF five or six.
TEST(ProgramText, CodePointsShownWhole) {
  const std::pair<uint32_t, const char*> cases[] = {
      {0x41, "U+0041"}, {0xD83D, "U+D83D"}, {0x1F600, "U+1F600"}, {0x10FFFF, "U+10FFFF"}};
  for (const auto& c : cases) {
    char text[16];
    FormatCodePoint(c.first, text, sizeof text);
    EXPECT_STREQ(c.second, text);
  }
}

}  // namespace
