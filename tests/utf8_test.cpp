/*
 * Checks UTF-8 decoding, encoding, validation and counting against each other. A table of byte
 * sequences fixes what the decoder accepts and refuses. A loop over the code points then sends
 * each encodable one to UTF-8 and back, and through UTF-16, and a mixed string checks the counts.
 */
#include "utf8.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

struct DecodeCase {
  const char* about;
  std::string bytes;
  size_t size;  // 0: refused
  uint32_t codePoint;
};

// The literal for a lead byte before ASCII is split in two because the hexadecimal escape would
// otherwise take the letter a as one more digit.
const DecodeCase decodeCases[] = {
    {"ASCII", "a", 1, 'a'},
    {"two bytes, the first", "\xC2\x80", 2, 0x80},
    {"Cyrillic", "\xD0\xB0", 2, 0x430},
    {"three bytes, the last below the surrogates", "\xED\x9F\xBF", 3, 0xD7FF},
    {"three bytes, the first after the surrogates", "\xEE\x80\x80", 3, 0xE000},
    {"CJK", "\xE5\x86\x99", 3, 0x5199},
    {"emoji", "\xF0\x9F\x98\x80", 4, 0x1F600},
    {"the last code point", "\xF4\x8F\xBF\xBF", 4, 0x10FFFF},
    {"a lone continuation byte", "\x80", 0, 0},
    {"a lead byte cut short", "\xD0", 0, 0},
    {"a lead byte before ASCII", "\xD0" "a", 0, 0},
    {"overlong slash", "\xC0\xAF", 0, 0},
    {"overlong zero", "\xC0\x80", 0, 0},
    {"overlong in three bytes", "\xE0\x80\xAF", 0, 0},
    {"overlong in four bytes", "\xF0\x80\x80\xAF", 0, 0},
    {"a surrogate", "\xED\xA0\x80", 0, 0},
    {"the last surrogate", "\xED\xBF\xBF", 0, 0},
    {"above U+10FFFF", "\xF4\x90\x80\x80", 0, 0},
    {"a five-byte lead", "\xF8\x88\x80\x80\x80", 0, 0},
    {"0xFF", "\xFF", 0, 0},
};

TEST(Utf8, DecodesWellFormedCharactersAndRefusesTheRest) {
  for (const DecodeCase& c : decodeCases) {
    uint32_t codePoint = 0;
    size_t size = DecodeUtf8(c.bytes.data(), c.bytes.size(), &codePoint);
    EXPECT_EQ(size, c.size) << c.about;
    if (c.size != 0) EXPECT_EQ(codePoint, c.codePoint) << c.about;
    // No row holds more than one character, so the whole text must be valid exactly when the
    // decoder accepts its start.
    EXPECT_EQ(IsUtf8(c.bytes.data(), c.bytes.size()), c.size != 0) << c.about;
  }
}

TEST(Utf8, EncodesEveryCodePointAsItDecodes) {
  // Runs one past the last code point so that refusal above the range is tested too. The ASSERT
  // forms end the test at the first mismatch, where EXPECT could report over a million.
  for (uint32_t codePoint = 0; codePoint <= lastCodePoint + 1; ++codePoint) {
    char text[4];
    size_t size = EncodeUtf8(codePoint, text);
    bool surrogate = codePoint >= firstSurrogate && codePoint <= lastSurrogate;
    if (surrogate || codePoint > lastCodePoint) {
      ASSERT_EQ(size, 0u) << codePoint;
      continue;
    }
    uint32_t back = 0;
    ASSERT_EQ(DecodeUtf8(text, size, &back), size) << codePoint;
    ASSERT_EQ(back, codePoint);
    ASSERT_EQ(Utf16Length(text, size), codePoint > 0xFFFF ? 2u : 1u) << codePoint;
    uint16_t units[2];
    size_t count = EncodeUtf16(codePoint, units);
    ASSERT_EQ(count, Utf16Length(text, size)) << codePoint;
    if (count == 2) {
      ASSERT_TRUE(IsHighSurrogate(units[0]) && IsLowSurrogate(units[1])) << codePoint;
      ASSERT_EQ(JoinSurrogates(units[0], units[1]), codePoint);
    } else {
      ASSERT_EQ(units[0], codePoint);
    }
  }
}

TEST(Utf8, CountsCharactersAndUtf16Units) {
  const std::string text = "a\xD0\xB0\xE5\x86\x99\xF0\x9F\x98\x80";  // a, а, 写, 😀
  EXPECT_EQ(CodePointCount(text.data(), text.size()), 4u);
  // The first three characters take one unit each and the emoji a surrogate pair: 1 + 1 + 1 + 2 =
  // 5.
  EXPECT_EQ(Utf16Length(text.data(), text.size()), 5u);
  EXPECT_TRUE(IsUtf8(text.data(), text.size()));
  EXPECT_FALSE(IsUtf8(text.data(), text.size() - 1));  // the emoji cut short
}

}  // namespace
