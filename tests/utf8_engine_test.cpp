// The engine built for the console program's UTF-8 texts: limits in characters, whatever
// their bytes, and ranges of code points as the pattern expands them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "language.h"
#include "pattern.h"

namespace {

std::string Repeated(const std::string& character, size_t count) {
  std::string text;
  for (size_t i = 0; i < count; ++i) text += character;
  return text;
}

const std::string emoji = "\xF0\x9F\x98\x80";  // U+1F600, four bytes

TEST(Utf8Engine, LimitsAreCountedInCharacters) {
  struct Case {
    std::string typed;
    TextVerdict verdict;
  };
  const Case cases[] = {
      {Repeated(emoji, 259), TextAccepted},                     // 1,036 bytes
      {Repeated(emoji, 260), TextTooLong},
      {Repeated("\xD0\xB6", 130), TextAccepted},                // 260 bytes
      {Repeated("\xD0\xB6", 129) + "x", TextAccepted},          // 259 bytes
      {"\"" + Repeated(emoji, 259) + "\"", TextAccepted},       // without its quotes
      {Repeated(emoji, 257) + ";", TextTooLong},                // with the list's braces
      {Repeated("\xD0\xB6", 258) + "{1-2}", TextTooLong},       // 263 characters
      {Repeated("\xD0\xB6", 254) + "{1-2}", TextAccepted},
  };
  for (const Case& c : cases) {
    WorkText work;
    EXPECT_EQ(JudgeTypedText(c.typed.c_str(), false, false, false, &work), c.verdict) << c.typed.size();
  }
}

std::vector<std::string> Listed(const std::string& typed) {
  static std::vector<std::string> paths;
  paths.clear();
  Request request = {};
  request.listPath = [](Request*, const char* path, size_t length) { paths.push_back(std::string(path, length)); };
  EXPECT_EQ(MakeFolders(&request, typed.c_str(), false, false), TextAccepted) << typed;
  return paths;
}

// Each value a character of its own, up or down, across the surrogates, and counted as
// listed.
TEST(Utf8Engine, RangesRunOverCodePoints) {
  struct Case {
    std::string typed;
    std::vector<std::string> paths;
  };
  const Case cases[] = {
      {"{\xCE\xB1-\xCE\xB3}", {"\xCE\xB1", "\xCE\xB2", "\xCE\xB3"}},            // alpha-gamma
      {"x{\xCE\xB3-\xCE\xB1}", {"x\xCE\xB1", "x\xCE\xB2", "x\xCE\xB3"}},        // reversed
      {"{\xED\x9F\xBF-\xEE\x80\x80}", {"\xED\x9F\xBF", "\xEE\x80\x80"}},        // U+D7FF-U+E000
      {"{~-\xC2\x80}", {"~", "\x7F", "\xC2\x80"}},                              // from ASCII on
      {"{\xF0\x9F\x98\x80-\xF0\x9F\x98\x81}z", {emoji + "z", "\xF0\x9F\x98\x81z"}},
      {"{a-c}", {"a", "b", "c"}},
      {"{\xCE\xB1\\-\xCE\xB3}", {"\xCE\xB1-\xCE\xB3"}},                         // \- is a hyphen
      {"{\xCE\xB1\xCE\xB1-\xCE\xB3}", {"\xCE\xB1\xCE\xB1-\xCE\xB3"}},           // two characters
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Listed(c.typed), c.paths) << c.typed;
    EXPECT_EQ(CountPatternPaths(c.typed.c_str()), c.paths.size()) << c.typed;
  }
}

}  // namespace
