// Pattern expansion with a request that lists its paths: which paths arrive, in which
// order, and how many the text is counted to name.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "pattern.h"
#include "plain_expansion.h"

namespace {

// Compares the exact list of paths the pattern engine reports with a list written out, built by a
// helper or made by the plain expansion. Expand copies a pattern into a fixed buffer and runs
// ExpandPattern with the request from Listing; that request hands each path to Record, which
// appends it to this vector. The vector is shared, so it must be emptied before each run: Expand
// does so itself, and a test that calls ExpandPattern directly clears it first. The last tests
// check the path count and the small text helpers on their own.
std::vector<std::string> created;

// The length handed over leaves out the terminating zero. The path is copied at once, so nothing
// here points into the engine's buffer later.
void Record(Request*, const char* path, size_t length) {
  EXPECT_EQ(std::strlen(path), length) << path;
  created.push_back(path);
}

// A request that lists its paths into `created`.
Request* Listing() {
  // Static, so the pointer outlives the call; assigning a new Request keeps the state of an
  // earlier expansion out of the next.
  static Request request;
  request = Request();
  request.listPath = Record;
  StartRequest(&request, 0);
  return &request;
}

std::vector<std::string> Expand(const std::string& pattern, int32_t* result = nullptr) {
  created.clear();
  // The zero fill ends the text, since memcpy brings no terminator: a pattern may hold at most
  // MAX_PATH - 1 = 259 bytes.
  char text[MAX_PATH] = {};
  std::memcpy(text, pattern.data(), pattern.size());
  int32_t r = ExpandPattern(Listing(), text);
  EXPECT_EQ(pattern, std::string(text)) << "ExpandPattern changed its text";
  if (result) *result = r;
  return created;
}

// Both ends are included, and `format` must take exactly one int: "%02x" from 0 to 0x1f gives the
// 32 texts 00 to 1f.
std::vector<std::string> Range(const char* format, int from, int to) {
  std::vector<std::string> out;
  for (int i = from; i <= to; ++i) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, format, i);
    out.push_back(buffer);
  }
  return out;
}

std::vector<std::string> Chars(int from, int to, const std::string& prefix = "",
                               const std::string& suffix = "") {
  std::vector<std::string> out;
  // Code 0 adds no character, so the prefix and suffix meet; codes from 0x80 up become the byte of
  // that value.
  for (int code = from; code <= to; ++code)
    out.push_back(prefix + (code ? std::string(1, static_cast<char>(code)) : "") + suffix);
  return out;
}

std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

struct Case {
  const char* pattern;
  std::vector<std::string> paths;
};

// Lists are compared whole, so order and repeated paths count; a failed case does not stop those
// after it.
void ExpectCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) EXPECT_EQ(c.paths, Expand(c.pattern)) << "pattern: " << c.pattern;
}

// The result is 0 for a text without a group and 1 with one. An empty text still names one path,
// the empty one.
TEST(ExpandPattern, ResultTellsWhetherTheTextHadAGroup) {
  int32_t result = -1;
  EXPECT_EQ(std::vector<std::string>{"abc"}, Expand("abc", &result));
  EXPECT_EQ(0, result);
  EXPECT_EQ(std::vector<std::string>{""}, Expand("", &result));
  EXPECT_EQ(0, result);
  EXPECT_EQ((std::vector<std::string>{"a1b", "a2b", "a3b"}), Expand("a{1-3}b", &result));
  EXPECT_EQ(1, result);
}

// A group left open runs to the end of the text, an empty group has one empty value, and a closing
// brace outside a group is plain text. The leftmost group changes slowest: {a;b}{1-2} gives a1,
// a2, b1, b2.
TEST(ExpandPattern, NamesAndGroups) {
  ExpectCases({
      {"a;b{1-2}", {"a;b1", "a;b2"}},
      {"a{", {"a"}},
      {"a{b;c", {"ab", "ac"}},
      {"x{}y", {"xy"}},
      {"{}", {""}},
      {"{a}", {"a"}},
      {"{a;b}{1-2}", {"a1", "a2", "b1", "b2"}},
      {"{0-1}{00-01}", {"000", "001", "100", "101"}},
      {"d{1-2}\\{x;y}", {"d1\\x", "d1\\y", "d2\\x", "d2\\y"}},
      {"a}b", {"a}b"}},
  });
}

// A semicolon that ends the group adds no element, but one before it does: {a;} is a alone, {a;;}
// is a and an empty value. A backslash does not escape a semicolon.
TEST(ExpandPattern, Elements) {
  ExpectCases({
      {"{a;b;c}", {"a", "b", "c"}},
      {"x{a;;b}y", {"xay", "xy", "xby"}},
      {"x{;a}y", {"xy", "xay"}},
      {"{a;}", {"a"}},
      {"{a;;}", {"a", ""}},
      {"{;}", {""}},
      {"{;;}", {"", ""}},
      {"{a\\;b}", {"a\\", "b"}},
  });
}

// The first bound as typed sets the width, even when the bounds are reversed: 10-8 pads to two
// digits and gives 08, 09, 10, while 1-010 is not padded.
TEST(ExpandPattern, DecimalRanges) {
  ExpectCases({
      {"x{08-10}", {"x08", "x09", "x10"}},
      {"x{10-8}", {"x08", "x09", "x10"}},
      {"x{8-10}", {"x8", "x9", "x10"}},
      {"x{1-010}", Range("x%d", 1, 10)},
      {"{08-8}", {"08"}},
      {"{5-5}", {"5"}},
      {"{2147483646-2147483647}", {"2147483646", "2147483647"}},
      {"{0000000000003-4}", {"0000000000003", "0000000000004"}},
      // Left to us: an empty second bound or one past 32 bits makes a literal.
      {"{5-}", {"5-"}},
      {"{1-2147483648}", {"1-2147483648"}},
      {"{99999999999-1}", {"99999999999-1"}},
  });
}

// A range is hexadecimal when both bounds are hex digits and at least one holds a letter, so a-F
// is six numbers and not a run of characters. Bounds are ordered as signed 32-bit values: ffffffff
// is -1, so 0-ffffffff gives ffffffff and then 0.
TEST(ExpandPattern, HexadecimalRanges) {
  ExpectCases({
      {"{0-f}", Join(Range("%d", 0, 9), {"a", "b", "c", "d", "e", "f"})},
      {"{00-1f}", Range("%02x", 0, 0x1f)},
      {"{a-F}", {"a", "b", "c", "d", "e", "f"}},
      {"{F-a}", {"A", "B", "C", "D", "E", "F"}},
      {"{9-A}", {"9", "A"}},
      {"{1-a}", Join(Range("%d", 1, 9), {"a"})},
      {"{1e-20}", {"1e", "1f", "20"}},
      {"{ab-cd}", Range("%x", 0xab, 0xcd)},
      {"{0-ffffffff}", {"ffffffff", "0"}},
      {"{fffffffe-ffffffff}", {"fffffffe", "ffffffff"}},
      {"{7ffffffe-7fffffff}", {"7ffffffe", "7fffffff"}},
      {"{80000000-80000001}", {"80000000", "80000001"}},
      {"{0000000ff-100}", {"0000000ff", "000000100"}},
      {"{a-}", {"a-"}},
      {"{1-fffffffff}", {"1-fffffffff"}},
  });
}

// Two single characters that are not both hex digits make a range by code. A value that is an
// opening brace is read again as a group: x{z-|}y yields "x{y", an open group holding y, hence xy.
// A hyphen at the start of an element separates nothing, so {-5} is literal, while {---} runs from
// hyphen to hyphen.
TEST(ExpandPattern, CharacterRanges) {
  ExpectCases({
      {"{a-z}", Chars('a', 'z')},
      {"{z-a}", Chars('a', 'z')},
      {"{G-A}", Chars('A', 'G')},
      {"{---}", {"-"}},
      {"{--}", {"--"}},
      {"{-}", {"-"}},
      {"{-5}", {"-5"}},
      {"{1-2-3}", {"1-2-3"}},
      {"{1 - 3}", {"1 - 3"}},
      {"{z-}", {"z-"}},
      {"x{z-|}y", {"xzy", "xy", "x|y"}},
      {"x{|-~}y", {"x|y", "x}y", "x~y"}},
      {"{z-|}{1-2}", {"z1", "z2", "1", "2", "|1", "|2"}},
      {"{\x7e-\x7f}", {"\x7e", "\x7f"}},
      {"{\xe0-\xe3}", {"\xe0", "\xe1", "\xe2", "\xe3"}},
  });
  // Characters are ordered as signed bytes: ef is -17 and 'a' is 97, so the range passes through 0
  // and has 17 + 98 = 115 values, the same whichever bound comes first.
  std::vector<std::string> wrap = Join(Chars(0xef, 0xff), Chars(0, 0x61));
  EXPECT_EQ(115u, wrap.size());
  EXPECT_EQ(wrap, Expand("{\xef-a}"));
  EXPECT_EQ(wrap, Expand("{a-\xef}"));
}

// An escaped hyphen loses its backslash only up to the separating hyphen; in x\-y-z\-w the second
// escape stays. Of two backslashes before a hyphen, just the nearer one goes. An escaped hyphen
// can itself be a bound, as in \--z.
TEST(ExpandPattern, Escapes) {
  ExpectCases({
      {"{1\\-3}", {"1-3"}},
      {"{a\\-b-c}", {"a-b-c"}},
      {"{x\\-y-z\\-w}", {"x-y-z\\-w"}},
      {"{a\\\\-b}", {"a\\-b"}},
      {"{\\--z}", Chars('-', 'z')},
      {"{a\\-}", {"a-"}},
  });
}

TEST(ExpandPattern, ByteFFIsAnOrdinaryCharacter) {
  ExpectCases({
      {"x{1-2}\xff", {"x1\xff", "x2\xff"}},
      {"\xff{a;\xff}", {"\xff" "a", "\xff\xff"}},
      {"\xff", {"\xff"}},
  });
}

TEST(ExpandPattern, ExpandsEveryGroupOfTheLongestTexts) {
  // 86 groups of one value each, in 258 characters: every pass takes one group.
  std::string text;
  for (int i = 0; i < 86; ++i) text += "{a}";
  EXPECT_EQ(std::vector<std::string>{std::string(86, 'a')}, Expand(text));
  // 259 characters and the terminator fill a MAX_PATH buffer exactly.
  std::string longest(259, 'n');
  EXPECT_EQ(std::vector<std::string>{longest}, Expand(longest));
  // A text past the limit names nothing.
  char tooLong[300];
  std::memset(tooLong, 'n', 299);
  tooLong[299] = 0;
  // Expand is bypassed because 299 characters would overrun its buffer, so the list has to be
  // cleared here; otherwise the path of the run before would remain in it.
  created.clear();
  ExpandPattern(Listing(), tooLong);
  EXPECT_TRUE(created.empty());
}

TEST(ExpandPattern, AllSixDigitNumbersMakeAMillionPaths) {
  created.clear();
  char text[MAX_PATH] = "{000000-999999}";
  ExpandPattern(Listing(), text);
  // ASSERT stops the test on a wrong count, before front() and the index could read outside the
  // vector. The range starts at 0, so each index equals the number in its path.
  ASSERT_EQ(1000000u, created.size());
  EXPECT_EQ("000000", created.front());
  EXPECT_EQ("500000", created[500000]);
  EXPECT_EQ("999999", created.back());
}

// Values are stepped from the one before and formatted afresh only where the width
// changes; each text here, in a last group and before another, against plain formatting.
TEST(ExpandPattern, SteppedValuesAgreeWithPlainFormatting) {
  const char* ranges[] = {
      // Widths that change: 9 to 10, 99 to 100, f to 10, FF to 100, padded or not.
      "8-12", "08-11", "95-105", "0998-1001", "e-11", "E-11", "0e-101", "FF-100", "ff-0100",
      "fffe-10001", "9-a", "9-A",
      // Padded wider than any number: 9 to 10 inside 90 digits.
      "000000000000000000000000000000000000000000000000000000000000000000000000000000000000000009-11",
      "00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000e-11",
      // Past 7fffffff: the 32-bit pattern, and from ffffffff round to 0 at any width.
      "80000000-80000011", "fffffff0-11", "FFFFFFF0-F", "0fffffffe-2", "00000000fffffffd-1",
      // Reversed bounds.
      "11-8", "100-FF", "1F-e", "z-a", "80000011-80000000",
      // The largest 32-bit values.
      "2147483640-2147483647", "fffffff8-ffffffff", "7ffffff8-7fffffff",
      // One value.
      "5-5", "0-0", "f-f", "0FF-ff", "q-q", "\x7f-\x7f",
      // Characters: through code 0 (the empty text), to the top of the signed order, and
      // past an opening brace, which starts a pass of its own.
      "\xfe-\x02", "\x7c-\x7f", "y-|", "{-|", "x-{",
  };
  for (const char* range : ranges) {
    std::string element;
    for (const char* c = range; *c != 0; ++c) {  // \xNN is the byte NN
      if (c[0] == '\\' && c[1] == 'x') {
        element += static_cast<char>(std::stoi(std::string(c + 2, 2), nullptr, 16));
        c += 3;
      } else {
        element += *c;
      }
    }
    // The range stands in four places: before plain text, before another group, between other
    // elements, and in a last group after another.
    for (const std::string& text : {"shot{" + element + "}\\raw", "{" + element + "}{a;b}x",
                                     "p{a;" + element + ";b}", "{1-2}{" + element + "}"}) {
      std::vector<std::string> plain = plain::Expand(text);
      // Without this, two empty lists would agree and the comparison would prove nothing.
      ASSERT_FALSE(plain.empty()) << text;
      EXPECT_EQ(plain, Expand(text)) << "text: " << text;
    }
  }
}

TEST(CountPatternPaths, TheProductOfEachGroupsValuesWithoutExpanding) {
  struct Case {
    const char* text;
    uint64_t paths;
  };
  // Elements of one group add up and groups multiply: {a;1-3;x-z} is 1 + 3 + 3 = 7, and
  // {1-3}{a-b}\{0-f} is 3 * 2 * 16 = 96. {0-7fffffff} has 2^31 values, so two of them give 2^62
  // and a further factor of 4 no longer fits 64 bits.
  const Case cases[] = {
      {"plain", 1},
      {"{a;b;c}", 3},
      {"{a;b;}", 2},  // a semicolon that ends the group adds none
      {"x{}", 1},
      {"{1-3}{a-b}\\{0-f}", 96},
      {"{a;1-3;x-z}", 7},
      {"{1-99999999999}", 1},  // too large for a range: a literal
      {"open{1-4", 4},
      {"{0-ffffffff}", 2},  // ffffffff is -1
      {"{0-ffffffff}{0-ffffffff}", 4},
      {"{0-7fffffff}{0-7fffffff}", uint64_t(1) << 62},
      {"{0-7fffffff}{0-7fffffff}{0-3}", UINT64_MAX},  // 2^64 saturates
      {"{0-7fffffff}{0-7fffffff}{0-3}{}", UINT64_MAX},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.paths, CountPatternPaths(c.text)) << c.text;
    // Small counts are also checked against a real expansion; the large ones could never be listed
    // in memory.
    if (c.paths <= 1000) EXPECT_EQ(c.paths, Expand(c.text).size()) << c.text << ": as expanded";
  }
  // 260 characters leave no room for the terminator, so the count is 0, in line with such a text
  // naming no path.
  std::string tooLong(MAX_PATH, 'n');
  EXPECT_EQ(0u, CountPatternPaths(tooLong.c_str()));
}

// A value that brings an opening brace into its candidate opens a group there, which the
// next pass reads: the count goes the way the expansion goes, braces brought by
// character ranges and by literals of later passes, closing braces brought alike.
TEST(CountPatternPaths, FollowsTheExpansionWhereAValueOpensAGroupAnew) {
  std::string emptyGroups;
  for (int i = 0; i < 120; ++i) emptyGroups += "{}";
  const std::string texts[] = {
      "{z-|}{1-3}b",        // "{{1-3}b", then "{1-3b": 1-3b is a hexadecimal range
      "{z-|}",              // the brace alone: one empty path
      "{z-|}{z-|}",
      "{z-|;z-|}{0-3}x",    // two braces in one group
      "{z-|}a{1-2}",        // "{a{1-2}": a literal that holds the next group's brace
      "{|-~}{1-2}",         // a closing brace brought before a group
      "{y-{}{0-9;a}\\{0-1}",
      "{a;z-|;b}{c;d}{e-f}",
      "x{z-|}{\\-1-3}{}",
      "{z-|}" + emptyGroups,  // a chain of passes as long as a text allows
      "{z-|}{z-|}{z-|}{z-|}{z-|}{z-|}{0-1}",
      "{{-~}{a;b}",         // (not a typed text) a group with a brace of its own
      "{;{}{1-2}{3-4}",
  };
  for (const std::string& text : texts) {
    std::vector<std::string> plain = plain::Expand(text);
    EXPECT_EQ(plain, Expand(text)) << text;
    EXPECT_EQ(plain.size(), CountPatternPaths(text.c_str())) << text;
  }
}

// The index returned counts in the text after unescaping: a\-b-c becomes a-b-c with its separator
// at 3, not 4. With no separator the result is -1 and escapes are removed throughout.
TEST(UnescapeUpToSeparator, FindsTheSeparatorAndRemovesEscapesBeforeIt) {
  struct SplitCase {
    const char* in;
    int32_t separator;
    const char* out;
  };
  for (const SplitCase& c : std::vector<SplitCase>{{"", -1, ""},
                                                   {"-", -1, "-"},
                                                   {"a-b", 1, "a-b"},
                                                   {"-a", -1, "-a"},
                                                   {"a\\-b", -1, "a-b"},
                                                   {"a\\-b-c", 3, "a-b-c"},
                                                   {"x\\-y-z\\-w", 3, "x-y-z\\-w"},
                                                   {"\\--z", 1, "--z"},
                                                   {"a\\\\-b", -1, "a\\-b"}}) {
    // The function edits its text in place, so each literal is copied into a writable buffer
    // first.
    char text[MAX_PATH];
    std::strcpy(text, c.in);
    EXPECT_EQ(c.separator, UnescapeUpToSeparator(text)) << c.in;
    EXPECT_STREQ(c.out, text) << c.in;
  }
}

TEST(Helpers, DigitTestsAndHexCase) {
  // An empty text passes both digit tests, so a caller has to rule out an empty bound by itself.
  EXPECT_TRUE(IsDecimalText(""));
  EXPECT_TRUE(IsDecimalText("0123456789"));
  EXPECT_FALSE(IsDecimalText("12a"));
  EXPECT_TRUE(IsHexText(""));
  EXPECT_TRUE(IsHexText("09afAF"));
  EXPECT_FALSE(IsHexText("0g"));
  EXPECT_FALSE(IsHexText("\xff"));
  // The first letter found, looking through the first bound and then the second, decides the case:
  // "aB" is lowercase whatever follows, and "1B" with "c" is uppercase. Without a letter the
  // answer is true.
  EXPECT_TRUE(HexDigitsUppercase("1", "2"));
  EXPECT_TRUE(HexDigitsUppercase("9", "A"));
  EXPECT_FALSE(HexDigitsUppercase("9", "a"));
  EXPECT_FALSE(HexDigitsUppercase("aB", "C"));
  EXPECT_TRUE(HexDigitsUppercase("1B", "c"));
}

TEST(Helpers, RemoveAndSwap) {
  char text[MAX_PATH] = "abc";
  RemoveCharAt(text + 1);
  EXPECT_STREQ("ac", text);
  // Here the pointer is at the terminator, and removing there leaves the text as it was.
  RemoveCharAt(text + 2);
  EXPECT_STREQ("ac", text);
  char other[MAX_PATH] = "longer text";
  // The contents are exchanged, not the pointers, so both buffers must have room for the longer
  // text.
  SwapText(text, other);
  EXPECT_STREQ("longer text", text);
  EXPECT_STREQ("ac", other);
  int32_t a = -1, b = 7;
  SwapInt(&a, &b);
  EXPECT_EQ(7, a);
  EXPECT_EQ(-1, b);
}

}  // namespace
