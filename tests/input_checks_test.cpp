// The brace and capital checks of a typed text, and the name case.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "input_checks.h"
#include "startup.h"

#ifndef _WIN32
#include "stand_in.h"
#endif

namespace {

TEST(ScanTypedText, FindsCapitalsAndBraceFaults) {
  struct Case {
    const char* text;
    bool capital, nested, unbalanced;
  };
  const std::vector<Case> cases = {
      {"a{1-3}b{x;y}", false, false, false},
      {"a{{1-3}}", false, true, false},
      {"a}b", false, false, true},
      {"}{{", false, false, true},  // the depth goes -1, 0, 1: nothing nests
      {"{{}}}", false, true, true},
      {"a{1-3", false, false, false},
      {"\"x{{y}}\"", false, true, false},  // quotes protect nothing
      {"photos\\Summer", true, false, false},
      {"0-FF", true, false, false},  // a capital hexadecimal digit is a capital
      {"\"my Dir\"", true, false, false},
      {"x{A-Z}}", true, false, true},
      {"0123456789 -_;{}.,!@#$%^&()[]\\", false, false, false},
      {"", false, false, false},
      {"\x80\x8e\x90\x99\x9a", true, false, false},  // Ç Ä É Ö Ü in the console code page
      {"\x81\x82\x84\x94", false, false, false},      // ü é ä ö
  };
  for (const Case& c : cases) {
    std::string before = c.text;
    TypedTextScan result = ScanTypedText(c.text);
    EXPECT_EQ(c.capital, result.hasCapital) << c.text;
    EXPECT_EQ(c.nested, result.nestedBraces) << c.text;
    EXPECT_EQ(c.unbalanced, result.unbalancedBrace) << c.text;
    EXPECT_EQ(before, std::string(c.text));
  }
}

std::string Cased(uint32_t capitalized, uint32_t uppercase, const std::string& typed) {
  createCapitalized = capitalized;
  createUppercase = uppercase;
  char text[512] = {};
  std::memcpy(text, typed.data(), typed.size());
  ApplyNameCase(text);
  createCapitalized = createUppercase = 0;
  return text;
}

TEST(ApplyNameCase, CapitalizesWordsOrUpperCasesAsTheSettingsSay) {
  struct Case {
    uint32_t capitalized, uppercase;
    const char* typed;
    const char* expected;
  };
  const std::vector<Case> cases = {
      // Capitalized: only the space separates words.
      {1, 0, "new folder", "New Folder"},
      {1, 0, "two  spaces", "Two  Spaces"},
      {1, 0, " leading", " Leading"},
      {1, 0, "photos\\summer trip", "Photos\\summer Trip"},
      {1, 0, "alpha;beta", "Alpha;beta"},
      {1, 0, "{alpha;beta}", "{alpha;beta}"},
      {1, 0, "\"my dir\"", "\"my Dir\""},
      {1, 0, "tab\tseparated-words", "Tab\tseparated-words"},
      {1, 0, "1st 2nd", "1st 2nd"},
      {1, 0, "   ", "   "},
      {1, 0, "", ""},
      {1, 0, "\x81" "ber \x82" "t\x82", "\x9a" "ber \x90" "t\x82"},  // über été -> Über Été
      {1, 1, "new folder", "New Folder"},  // capitalizing wins
      // Upper-cased: every letter, range bounds included.
      {0, 7, "{a-z}x", "{A-Z}X"},
      {0, 7, "0-ff", "0-FF"},
      {0, 7, "photos\\summer trip", "PHOTOS\\SUMMER TRIP"},
      {0, 7, "\"q;r\"", "\"Q;R\""},
      {0, 7, "\x81\x82\x84\x94", "\x9a\x90\x8e\x99"},  // ü é ä ö -> Ü É Ä Ö
      {0, 7, "123 {}", "123 {}"},
      // Neither: the text is left alone.
      {0, 0, "new folder", "new folder"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.expected, Cased(c.capitalized, c.uppercase, c.typed))
        << c.typed << " capitalized=" << c.capitalized << " uppercase=" << c.uppercase;
}

TEST(ApplyNameCase, KeepsCharactersTheAnsiPageCannotHold) {
  // Greek alpha and small sigma (0xE0, 0xE5 in the console code page) have no
  // counterpart in the ANSI page: they keep their bytes, the letters around them change.
  EXPECT_EQ("\xe0X", Cased(0, 1, "\xe0x"));
  EXPECT_EQ("\xe5" "x Y", Cased(1, 0, "\xe5x y"));
  EXPECT_EQ("{\xe0-\xe3}", Cased(0, 1, "{\xe0-\xe3}"));
}

// The case works in the ANSI page: a Cyrillic letter of code page 866 is a different
// byte in 1251, and only the conversion there and back makes it change case. Under Wine
// the pair comes from the locale (a Russian one gives 866/1251).
TEST(ApplyNameCase, CyrillicUnderTheRussianCodePages) {
#ifdef _WIN32
  if (GetOEMCP() != 866 || GetACP() != 1251) GTEST_SKIP() << "needs the Russian code pages";
#else
  ASSERT_TRUE(stand_in::SetCodePages(866, 1251));
#endif
  // "папка фото" in 866 -> "Папка Фото" and "ПАПКА ФОТО".
  const std::string typed = "\xaf\xa0\xaf\xaa\xa0 \xe4\xae\xe2\xae";
  EXPECT_EQ("\x8f\xa0\xaf\xaa\xa0 \x94\xae\xe2\xae", Cased(1, 0, typed));
  EXPECT_EQ("\x8f\x80\x8f\x8a\x80 \x94\x8e\x92\x8e", Cased(0, 1, typed));
  EXPECT_TRUE(ScanTypedText("\x8f\xa0\xaf\xaa\xa0").hasCapital);
  EXPECT_FALSE(ScanTypedText(typed.c_str()).hasCapital);
#ifndef _WIN32
  ASSERT_TRUE(stand_in::SetCodePages(437, 1252));
#endif
}

}  // namespace
