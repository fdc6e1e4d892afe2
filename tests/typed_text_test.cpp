// The engine's one judgement of a typed text: its verdict, its form, and the name case.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "language.h"
#include "name_case.h"

#ifndef _WIN32
#include "stand_in.h"
#endif

namespace {

TEST(JudgeTypedText, GivesOneVerdictAndTheWorkText) {
  struct Case {
    const char* typed;
    TextVerdict verdict;
    const char* work;  // for an accepted text
    bool literal;
    uint64_t paths;
  };
  const std::string longest(259, 'x');
  const std::string tooLong(260, 'x');
  const std::string quotedLongest = "\"" + longest + "\"";
  const std::string listTooLong = std::string(257, 'x') + ";";
  const std::vector<Case> cases = {
      {"a{1-3}b{x;y}", TextAccepted, "a{1-3}b{x;y}", false, 6},
      {"a{{1-3}}", TextNestedBraces},
      {"a}b", TextUnbalancedBrace},
      {"}{{", TextUnbalancedBrace},  // the depth goes -1, 0, 1: nothing nests
      {"{{}}}", TextNestedBraces},   // nested braces win
      {"\"x{{y}}\"", TextNestedBraces},  // quotes protect nothing
      {"a{1-3", TextAccepted, "a{1-3", false, 3},
      {"a;b;c", TextAccepted, "{a;b;c}", false, 3},
      {"a;b{1-2}", TextAccepted, "a;b{1-2}", false, 2},
      {"\"x{1-3}\"", TextAccepted, "x{1-3}", true, 1},
      {longest.c_str(), TextAccepted, longest.c_str(), true, 1},
      {quotedLongest.c_str(), TextAccepted, longest.c_str(), true, 1},
      {tooLong.c_str(), TextTooLong},
      {listTooLong.c_str(), TextTooLong},  // its braces take two more
      {"{{x", TextNestedBraces},         // braces before the length
      // Names of nothing but spaces, or no name at all.
      {"", TextNamesNothing},
      {" ", TextNamesNothing},
      {";", TextNamesNothing},
      {"{}", TextNamesNothing},
      {"{ ; }\\/", TextNamesNothing},
      {"\"\"", TextNamesNothing},
      {"\"", TextNamesNothing},
      {"\" \\ \"", TextNamesNothing},
      {"\";\"", TextAccepted, ";", true, 1},  // a quoted semicolon is a name
      {"{-}", TextAccepted, "{-}", false, 1},   // a hyphen is a name
      {". ", TextAccepted, ". ", true, 1},  // a single name is one path as it stands
  };
  for (const Case& c : cases) {
    WorkText work = {};
    std::string before = c.typed;
    EXPECT_EQ(c.verdict, JudgeTypedText(c.typed, false, false, true, &work)) << c.typed;
    EXPECT_EQ(before, c.typed);
    if (c.verdict != TextAccepted) continue;
    EXPECT_STREQ(c.work, work.text) << c.typed;
    EXPECT_EQ(c.literal, work.literal) << c.typed;
    EXPECT_EQ(c.paths, work.paths) << c.typed;
  }
}

// A plain name is read in one pass; with a name case asked for, a text without letters
// takes the whole judgement and must come out the same.
TEST(JudgeTypedText, APlainNameAsTheWholeJudgementReadsIt) {
  // Read four bytes a step: of every length around a step's, a byte that stops the pass at
  // each place of the last four.
  const std::string texts[] = {"0\\1/2 3", "-", ". ", " \\/", "", "1;2", "\"12\"", "{1-2}",
                               "1}", std::string(259, '7'), std::string(260, '7'),
                               std::string(258, '7') + ";", "012", "0123", "01234", "01234567",
                               "012345678", "0123456}", "012345{6", "01234;56", "0123\"456",
                               "}0123456", "    ", "     ", "   7", "7    "};
  for (const std::string& typed : texts) {
    WorkText plain = {};
    WorkText whole = {};
    TextVerdict verdict = JudgeTypedText(typed.c_str(), false, false, true, &plain);
    EXPECT_EQ(verdict, JudgeTypedText(typed.c_str(), true, false, true, &whole)) << typed;
    if (verdict != TextAccepted) continue;
    EXPECT_STREQ(whole.text, plain.text) << typed;
    EXPECT_EQ(whole.literal, plain.literal) << typed;
    EXPECT_EQ(whole.paths, plain.paths) << typed;
  }
}

TEST(JudgeTypedText, CasesOnlyATextWithoutCapitals) {
  WorkText work = {};
  ASSERT_EQ(TextAccepted, JudgeTypedText("new;folder", true, false, true, &work));
  EXPECT_STREQ("{NEW;FOLDER}", work.text);
  ASSERT_EQ(TextAccepted, JudgeTypedText("new folder;x", false, true, true, &work));
  EXPECT_STREQ("{New Folder;x}", work.text) << "words begin after spaces, before the braces";
  ASSERT_EQ(TextAccepted, JudgeTypedText("New folder", true, false, true, &work));
  EXPECT_STREQ("New folder", work.text);
  // In the ANSI code page, as the console program gives it: e with acute is 0xE9 there.
  ASSERT_EQ(TextAccepted, JudgeTypedText("\xe9t\xe9", true, false, false, &work));
  EXPECT_STREQ("\xc9T\xc9", work.text);
  ASSERT_EQ(TextAccepted, JudgeTypedText("\xc9t\xe9", true, false, false, &work));
  EXPECT_STREQ("\xc9t\xe9", work.text) << "a capital of the ANSI page is a capital";
}

TEST(HasCapital, InTheAnsiPageWhateverThePageOfTheText) {
  struct Case {
    const char* text;
    bool capital;
  };
  const std::vector<Case> cases = {
      {"a{1-3}b{x;y}", false},
      {"photos\\Summer", true},
      {"0-FF", true},  // a capital hexadecimal digit is a capital
      {"\"my Dir\"", true},
      {"0123456789 -_;{}.,!@#$%^&()[]\\", false},
      {"", false},
      {"\x80\x8e\x90\x99\x9a", true},  // Ç Ä É Ö Ü in the console code page
      {"\x81\x82\x84\x94", false},      // ü é ä ö
  };
  for (const Case& c : cases) EXPECT_EQ(c.capital, HasCapital(c.text, true)) << c.text;
  EXPECT_TRUE(HasCapital("\xc9", false)) << "É in the ANSI page";
  EXPECT_FALSE(HasCapital("\xe9", false)) << "é in the ANSI page";
}

std::string Cased(uint32_t capitalized, uint32_t uppercase, const std::string& typed) {
  char text[512] = {};
  std::memcpy(text, typed.data(), typed.size());
  ApplyNameCase(text, uppercase != 0, capitalized != 0, true);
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
  EXPECT_TRUE(HasCapital("\x8f\xa0\xaf\xaa\xa0", true));
  EXPECT_FALSE(HasCapital(typed.c_str(), true));
#ifndef _WIN32
  ASSERT_TRUE(stand_in::SetCodePages(437, 1252));
#endif
}

}  // namespace
