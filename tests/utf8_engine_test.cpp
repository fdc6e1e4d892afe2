// The engine built for the console program's UTF-8 texts: limits in characters, whatever
// their bytes, and ranges of code points as the pattern expands them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "create_path.h"
#include "list_block.h"
#include "language.h"
#include "pattern.h"
#include "plain_expansion.h"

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

// Every path of a text as ExpandPattern hands them on.
std::vector<std::string> Expanded(const std::string& text) {
  static std::vector<std::string> paths;
  paths.clear();
  Request request = {};
  request.listPath = [](Request*, const char* path, size_t length) { paths.push_back(std::string(path, length)); };
  StartRequest(&request, 0);
  std::vector<char> copy(text.begin(), text.end());
  copy.push_back(0);
  ExpandPattern(&request, copy.data());
  EXPECT_EQ(text, copy.data()) << "the text changed";
  return paths;
}

// A character's bytes are stepped in place from the value before, and formatted afresh
// only where the width changes: every such change, the carries within a width, the
// surrogates stepped over and the last code point, each range in a last group and before
// another, against plain formatting; and counted as expanded.
TEST(Utf8Engine, SteppedCharactersAgreeWithPlainFormatting) {
  const std::string ranges[] = {
      "~-\xC2\x81",                          // U+007E-U+0081: one byte to two
      "\xC2\xBE-\xC3\x81",                 // U+00BE-U+00C1: a carry into the lead byte
      "\xD0\xB0-\xD1\x8F",                 // а-я
      "\xDF\xBE-\xE0\xA0\x81",            // U+07FE-U+0801: two bytes to three
      "\xE0\xBF\xBE-\xE1\x80\x81",       // U+0FFE-U+1001: a carry through two bytes
      "\xED\x9F\xBE-\xEE\x80\x81",       // U+D7FE-U+E001: the surrogates stepped over
      "\xEF\xBF\xBE-\xF0\x90\x80\x81",  // U+FFFE-U+10001: three bytes to four
      "\xF0\xBF\xBF\xBE-\xF1\x80\x80\x81",  // U+3FFFE-U+40001
      "\xF4\x8F\xBF\xBD-\xF4\x8F\xBF\xBF",  // to U+10FFFF, the last
      "\xD1\x8F-\xD0\xB0",                 // reversed
      "\xE2\x82\xAC-\xE2\x82\xAC",       // one value
      "\x01-\xF0\x90\x80\x80",            // U+0001-U+10000: every width, in one range
      "y-\xC2\x80",                          // past an opening brace, which opens a pass
  };
  for (const std::string& element : ranges) {
    for (const std::string& text : {"shot{" + element + "}\\raw", "{" + element + "}{a;b}x",
                                     "p{a;" + element + ";b}", "{1-2}{" + element + "}"}) {
      std::vector<std::string> plain = plain::Expand(text, SIZE_MAX, plain::Texts::Utf8);
      ASSERT_FALSE(plain.empty()) << text;
      EXPECT_EQ(plain, Expanded(text)) << "text: " << text;
      EXPECT_EQ(plain.size(), CountPatternPaths(text.c_str())) << "text: " << text;
    }
  }
}

// A listing through a list block: the lines the engine puts straight into the block, and
// those its list hook takes, which writes the block out first, as a front end's does.
struct BlockListing {
  std::string written;  // what has left the block, in order
  std::vector<char> bytes;
  ListBlock block;
  uint64_t hooked;
};
BlockListing* listing = nullptr;

// Where the block's last line begins: no line may begin at or past its open part.
size_t LastLineBegins(const ListBlock& block) {
  const char end = block.pathEnd[block.pathEndLength - 1];
  size_t at = block.used - 1;
  while (at > 0 && block.bytes[at - 1] != end) --at;
  return at;
}

void WriteOutAndAdd(Request* request, const char* path, size_t length) {
  ListBlock* block = request->listBlock;
  if (block->used > 0) EXPECT_LT(LastLineBegins(*block), block->directBelow);
  listing->written.append(block->bytes, block->used);
  block->used = 0;
  listing->written.append(path, length);
  listing->written.append(block->pathEnd, block->pathEndLength);
  ++listing->hooked;
}

// The lines of what `list` lists in a request through a block open below `directBelow`,
// each ended by `pathEnd`; every line goes through the hook with `checkAscii`.
std::string ListedThroughBlock(const std::function<void(Request*)>& list, size_t directBelow,
                               const std::string& pathEnd, bool checkAscii, uint64_t* hooked) {
  BlockListing own;
  own.bytes.assign(directBelow + 4 * MAX_PATH + 2 * shortLine, '\x55');
  own.block = {own.bytes.data(), 0, directBelow, checkAscii, {}, pathEnd.size()};
  std::memcpy(own.block.pathEnd, pathEnd.data(), pathEnd.size());
  own.hooked = 0;
  listing = &own;
  Request request = {};
  request.listPath = WriteOutAndAdd;
  request.listBlock = &own.block;
  StartRequest(&request, 0);
  list(&request);
  if (own.block.used > 0) EXPECT_LT(LastLineBegins(own.block), directBelow);
  own.written.append(own.block.bytes, own.block.used);
  listing = nullptr;
  std::string lines = own.written;
  EXPECT_EQ(request.pathsDone, static_cast<uint64_t>(std::count(lines.begin(), lines.end(), pathEnd.back())));
  *hooked = own.hooked;
  return lines;
}

// The same for the paths of a pattern, which is left as it was.
std::string ListedThroughBlock(const std::string& text, size_t directBelow,
                               const std::string& pathEnd, bool checkAscii, uint64_t* hooked) {
  auto expand = [&text](Request* request) {
    std::vector<char> copy(text.begin(), text.end());
    copy.push_back(0);
    ExpandPattern(request, copy.data());
    EXPECT_EQ(text, copy.data()) << "the text changed";
  };
  return ListedThroughBlock(expand, directBelow, pathEnd, checkAscii, hooked);
}

// The lines a block takes straight are the lines the hook would write, in order and
// counted: each kind of range stepped, its width changing, paths of every length the
// block's copy tells apart and longer ones that go to the hook, in blocks that fill at
// once, after a few lines or never, and a block that looks for ASCII (which it leaves to
// the hook).
TEST(Utf8Engine, ListBlockTakesTheHooksLines) {
  const std::string groups[] = {"{0000-1050}", "{8-12}", "{fe-10a}", "{FFF0-10003}",
                                "{\xD0\xB0-\xD1\x8F}{\xD0\xB0-\xD1\x8F}", "{~-\xC2\x81}",
                                "{\xEF\xBF\xBE-\xF0\x90\x80\x81}z"};
  struct Block {
    size_t directBelow;
    std::string pathEnd;
    bool checkAscii;
  };
  const Block blocks[] = {{1, "\n", false}, {100, "\r\n", false}, {4096, std::string(1, '\0'), false},
                          {1 << 20, "\n", false}, {4096, "\n", true}};
  for (size_t prefix : {0, 1, 3, 4, 5, 8, 9, 12, 13, 16, 17, 40, 60, 61, 62, 63}) {
    for (const std::string& group : groups) {
      const std::string text = Repeated("p", prefix) + group;
      const std::vector<std::string> paths = plain::Expand(text, SIZE_MAX, plain::Texts::Utf8);
      ASSERT_FALSE(paths.empty()) << text;
      const auto longer = static_cast<uint64_t>(std::count_if(
          paths.begin(), paths.end(), [](const std::string& path) { return path.size() > shortLine; }));
      for (const Block& b : blocks) {
        SCOPED_TRACE(text + " below " + std::to_string(b.directBelow));
        std::string expected;
        for (const std::string& path : paths) expected += path + b.pathEnd;
        uint64_t hooked = 0;
        EXPECT_EQ(expected, ListedThroughBlock(text, b.directBelow, b.pathEnd, b.checkAscii, &hooked));
        if (b.checkAscii) EXPECT_EQ(paths.size(), hooked);
        if (b.directBelow == 1 << 20 && !b.checkAscii) EXPECT_EQ(longer, hooked);
      }
    }
  }
}

// A file's names, one text each in one request, go into the block as a pattern's paths
// do: straight while it is open, to the hook when it is full, for a name too long for it,
// and, with `checkAscii`, for a name beyond ASCII (a block of room for all of them).
TEST(Utf8Engine, NamesTakenOneByOneGoThroughTheBlock) {
  std::vector<std::string> names;
  for (size_t length = 1; length <= 70; ++length) names.push_back(Repeated("n", length));
  names.push_back("\xD0\xB6" + Repeated("n", 62));  // 64 bytes, beyond ASCII
  std::string expected;
  uint64_t longer = 0;
  for (const std::string& name : names) {
    expected += name + "\n";
    if (name.size() > shortLine) ++longer;
  }
  auto take = [&names](Request* request) {
    for (const std::string& name : names) {
      WorkText work;
      ASSERT_EQ(TextAccepted, JudgeTypedText(name.c_str(), name.size(), false, false, false, &work));
      TakeJudgedText(request, &work);
    }
  };
  for (size_t directBelow : {1, 100, 1 << 20}) {
    SCOPED_TRACE(directBelow);
    uint64_t hooked = 0;
    EXPECT_EQ(expected, ListedThroughBlock(take, directBelow, "\n", false, &hooked));
    if (directBelow == 1 << 20) EXPECT_EQ(longer, hooked);
  }
  uint64_t hooked = 0;
  EXPECT_EQ(expected, ListedThroughBlock(take, 4096, "\n", true, &hooked));
  EXPECT_EQ(longer + 1, hooked);
}

}  // namespace
