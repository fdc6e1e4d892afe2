#include "utf8.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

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

// ---- the conversions ----------------------------------------------------------------------

std::u16string Units(const std::u16string& text) { return text; }

struct ToUtf16Case {
  const char* about;
  std::string bytes;
  BadInput bad;
  size_t room;  // 0: as much as the result and its terminator need
  ConversionEnd end;
  std::u16string units;  // what was written before the end
  size_t at;             // where a refusal or a want of room stopped it
};

const ToUtf16Case toUtf16Cases[] = {
    {"every length of character", "a\xD0\xB0\xE5\x86\x99\xF0\x9F\x98\x80", RefuseBadInput, 0,
     ConversionDone, u"a\u0430\u5199\U0001F600", 10},
    {"empty", "", RefuseBadInput, 0, ConversionDone, u"", 0},
    {"a bad byte refused where it stands", "ab\xE9z", RefuseBadInput, 0, ConversionRefused, u"ab", 2},
    {"a bad byte kept as the unit of its value", "ab\xE9z", KeepBadInput, 0, ConversionDone,
     u"ab\u00E9z", 4},
    {"a bad byte replaced", "ab\xE9z", ReplaceBadInput, 0, ConversionDone, u"ab\uFFFDz", 4},
    {"a lead byte cut short, replaced byte by byte", "\xE5\x86", ReplaceBadInput, 0,
     ConversionDone, u"\uFFFD\uFFFD", 2},
    {"an encoded surrogate refused", "\xED\xA0\x80", RefuseBadInput, 0, ConversionRefused, u"", 0},
    {"the terminator does not fit", "abc", RefuseBadInput, 3, ConversionNoRoom, u"ab", 2},
    {"a pair does not fit where one unit would", "a\xF0\x9F\x98\x80", RefuseBadInput, 3,
     ConversionNoRoom, u"a", 1},
    {"an empty text in the room of its terminator", "", RefuseBadInput, 1, ConversionDone, u"", 0},
};

TEST(Utf8, ConvertsToUtf16AsThePolicyForBadInputSays) {
  for (const ToUtf16Case& c : toUtf16Cases) {
    size_t room = c.room != 0 ? c.room : c.units.size() + 1;
    std::vector<Utf16Unit> units(room + 4, 0x7777);
    Conversion conversion = Utf8ToUtf16(c.bytes.data(), c.bytes.size(), units.data(), room, c.bad);
    EXPECT_EQ(conversion.end, c.end) << c.about;
    EXPECT_EQ(conversion.length, c.units.size()) << c.about;
    EXPECT_EQ(std::u16string(units.begin(), units.begin() + conversion.length), c.units) << c.about;
    EXPECT_EQ(units[conversion.length], 0) << c.about << ": terminated";
    EXPECT_EQ(units[room], 0x7777) << c.about << ": nothing written beyond the room";
    if (c.end != ConversionDone) EXPECT_EQ(conversion.at, c.at) << c.about;
    if (c.end == ConversionRefused)
      EXPECT_EQ(conversion.bad, static_cast<unsigned char>(c.bytes[c.at])) << c.about;
  }
}

struct ToUtf8Case {
  const char* about;
  std::u16string units;
  BadInput bad;
  size_t room;  // 0: as much as the result and its terminator need
  ConversionEnd end;
  std::string bytes;
  size_t at;
  uint32_t refused;
};

const ToUtf8Case toUtf8Cases[] = {
    {"every length of character", u"a\u0430\u5199\U0001F600", RefuseBadInput, 0, ConversionDone,
     "a\xD0\xB0\xE5\x86\x99\xF0\x9F\x98\x80", 0, 0},
    {"a lone high half refused", Units(u"a") + char16_t(0xD83D) + u"b", RefuseBadInput, 0,
     ConversionRefused, "a", 1, 0xD83D},
    {"a low half before its high one refused", Units(u"") + char16_t(0xDE00) + char16_t(0xD83D),
     RefuseBadInput, 0, ConversionRefused, "", 0, 0xDE00},
    {"a high half at the end refused", Units(u"a") + char16_t(0xD83D), RefuseBadInput, 0,
     ConversionRefused, "a", 1, 0xD83D},
    {"a lone half replaced", Units(u"a") + char16_t(0xD83D) + u"b", ReplaceBadInput, 0, ConversionDone,
     "a\xEF\xBF\xBD" "b", 0, 0},
    {"a lone half kept in three bytes", Units(u"a") + char16_t(0xDC00), KeepBadInput, 0,
     ConversionDone, "a\xED\xB0\x80", 0, 0},
    {"a character of four bytes does not fit in four", u"\U0001F600", RefuseBadInput, 4,
     ConversionNoRoom, "", 0, 0},
    {"the terminator does not fit", u"ab", RefuseBadInput, 2, ConversionNoRoom, "a", 1, 0},
};

TEST(Utf8, ConvertsToUtf8AsThePolicyForBadInputSays) {
  for (const ToUtf8Case& c : toUtf8Cases) {
    size_t room = c.room != 0 ? c.room : c.bytes.size() + 1;
    std::vector<Utf16Unit> units(c.units.begin(), c.units.end());
    std::string text(room + 4, '\x77');
    Conversion conversion = Utf16ToUtf8(units.data(), units.size(), &text[0], room, c.bad);
    EXPECT_EQ(conversion.end, c.end) << c.about;
    EXPECT_EQ(text.substr(0, conversion.length), c.bytes) << c.about;
    EXPECT_EQ(text[conversion.length], 0) << c.about << ": terminated";
    EXPECT_EQ(text[room], '\x77') << c.about << ": nothing written beyond the room";
    if (c.end != ConversionDone) EXPECT_EQ(conversion.at, c.at) << c.about;
    if (c.end == ConversionRefused) EXPECT_EQ(conversion.bad, c.refused) << c.about;
  }
}

// Every character there and back, in one text.
TEST(Utf8, EveryCharacterComesBackFromUtf16) {
  std::string text;
  for (uint32_t point = 1; point <= lastCodePoint; ++point) {
    char bytes[4];
    text.append(bytes, EncodeUtf8(point, bytes));
  }
  std::vector<Utf16Unit> units(Utf16Length(text.data(), text.size()) + 1);
  Conversion there = Utf8ToUtf16(text.data(), text.size(), units.data(), units.size(), RefuseBadInput);
  ASSERT_EQ(there.end, ConversionDone);
  ASSERT_EQ(there.length, units.size() - 1);
  EXPECT_EQ(Utf16Count(units.data()), there.length);
  std::string back(text.size() + 1, 0);
  Conversion again = Utf16ToUtf8(units.data(), there.length, &back[0], back.size(), RefuseBadInput);
  ASSERT_EQ(again.end, ConversionDone);
  back.resize(again.length);
  EXPECT_TRUE(back == text);
}

}  // namespace
