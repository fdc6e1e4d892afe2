// Whole requests of the make-folder command, each compared with the host's trace and the
// folder tree it leaves.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "dialog.h"
#include "exports.h"
#include "fake_host.h"
#include "language.h"
#include "make_folder.h"
#include "numbers.h"
#include "refresh.h"
#include "request_hooks.h"
#include "scratch_folder.h"
#include "startup.h"
#include "os_doubles.h"

namespace {

using namespace fake_trace;
using Trace = std::vector<std::string>;

// The request ended at the dialog: the panel was read and the dialog shown, but nothing after that
// touched the host.
Trace Opened() { return {panelInfo, dialog}; }

// The warning stands between saving and restoring the screen, and no refresh follows, because a
// refused text changes no folder.
Trace Warned(int message) { return {panelInfo, dialog, save, Warning(message), restore}; }

// A request that got as far as creating: its failure messages, then the refresh with the
// cursor on `current`, the top item as the host gave it (2).
Trace Refreshed(int current, const Trace& failures = {}) {
  Trace trace = {panelInfo, dialog, save};
  trace.insert(trace.end(), failures.begin(), failures.end());
  // The screen is restored before any panel is updated. The active panel is then updated and read
  // a second time, so the index the redraw gets belongs to the new list, in which a folder just
  // made can be found.
  Trace refresh = {restore,
                   updateActive,
                   panelInfo,
                   Redraw(current, 2),
                   updateOther,
                   redrawOther};
  trace.insert(trace.end(), refresh.begin(), refresh.end());
  return trace;
}

// No request here expects a made folder at index 5, so a cursor left alone can't be mistaken for
// one that found its folder.
const int hostCurrent = 5;  // where the host's cursor stands when no new entry is found

// One request and what it must leave. The fields after `tree` have defaults, so a case spells them
// out only as far as the last one it changes; the numbers at the end of a case are therefore
// dialogResult, capitalized and uppercase, in that order.
struct Typed {
  const char* what;
  std::string typed;
  Trace trace;
  // Only the lines the request adds. Run appends them to the tree of `before`, so the new entries
  // have to sort behind those already there, as "b/" does behind "a/".
  std::string tree;
  // 2 lets the request go on with the typed text; the cases with -1 and 1 end at the dialog.
  int32_t dialogResult = 2;
  uint32_t capitalized = 0;
  uint32_t uppercase = 0;
  std::vector<std::string> before = {};  // folders there before the request
};

class MakeFolderTest : public ::testing::Test {
 protected:
  // Plays one request from start to end with a host and a folder of its own, then compares the
  // whole trace and the whole tree, so an extra host call fails as surely as a missing one.
  void Run(const Typed& r) {
    ScratchFolder folder;
    FakeHost host;
    host.Install();
    // The panel lists what is really in the folder, behind the parent entry at index 0. The first
    // folder is therefore entry 1, and an expected index depends on how the names sort.
    host.panelFromFolder = true;
    host.currentItem = hostCurrent;
    host.topItem = 2;
    host.dialogResult = r.dialogResult;
    host.typed = r.typed;
    for (const std::string& name : r.before) std::filesystem::create_directory(name);
    std::string treeBefore = FolderTree();
    createCapitalized = r.capitalized;
    createUppercase = r.uppercase;
    EXPECT_EQ(noPanelHandle, OpenPlugin(0, 0)) << r.what;
    // The settings are globals that outlive the request; they go back to 0 so that the next test
    // starts with neither. The checks are EXPECT, which doesn't leave the function, so a failure
    // can't skip a reset.
    createCapitalized = createUppercase = 0;
    EXPECT_EQ(r.trace, host.trace) << r.what;
    EXPECT_EQ(treeBefore + r.tree, FolderTree()) << r.what;
  }
};

// An accepted but empty text ends just as a closed dialog does: no save of the screen, no warning
// and no refresh.
TEST_F(MakeFolderTest, TheDialogEndsARequestWithoutAWord) {
  for (const Typed& r : {Typed{"Escape", "abc", Opened(), "", -1},
                           Typed{"another close", "abc", Opened(), "", 1},
                           Typed{"an empty text", "", Opened(), ""}})
    Run(r);
}

// When a text has both faults, nesting is the one reported: "{{}}}" gives message 3, not 4. Quotes
// don't exempt a text from the check.
TEST_F(MakeFolderTest, BraceFaultsAreReportedAndNothingIsMade) {
  for (const Typed& r : {Typed{"nested", "a{b{c}}", Warned(3), ""},
                           Typed{"nested and unmatched", "{{}}}", Warned(3), ""},
                           Typed{"unmatched", "a}b", Warned(4), ""},
                           Typed{"nested in quotes", "\"x{{1-3}}\"", Warned(3), ""}})
    Run(r);
}

// Quotes around the whole text make it one literal name, so its braces and semicolons are kept.
// With a space after the closing quote the text no longer counts as quoted, and the system refuses
// the quote characters with 123, the code for an invalid name. A semicolon outside the braces
// belongs to the name once the text has braces: "a;b{1-2}" gives "a;b1" and "a;b2". The range
// keeps its leading zero, hence 08, 09, 10.
TEST_F(MakeFolderTest, TheFormOfTheTextChoosesHowItIsMade) {
  const std::vector<Typed> requests = {
      {"the example", "shot{08-10}\\raw", Refreshed(1),
       "shot08/\nshot08/raw/\nshot09/\nshot09/raw/\nshot10/\nshot10/raw/\n"},
      {"quoted braces", "\"x{1-3}\"", Refreshed(1), "x{1-3}/\n"},
      {"quoted semicolon", "\"a;b\"", Refreshed(1), "a;b/\n"},
      {"one double quote", "\"", Refreshed(hostCurrent), ""},
      {"two double quotes", "\"\"", Refreshed(hostCurrent), ""},
      {"a space after the quote", "\"a\" ",
       Refreshed(hostCurrent, {Failure("\"a\" ", 123)}), ""},
      {"plain list", "a;b;c", Refreshed(1), "a/\nb/\nc/\n"},
      {"list with a brace", "a;b{1-2}", Refreshed(1), "a;b1/\na;b2/\n"},
  };
  for (const Typed& r : requests) Run(r);
}

// The case is changed before the text is expanded, so "{a-c}x" becomes "{A-C}X" and the range
// itself runs over capitals. In the quoted text the first word begins with the quote, not a
// letter, so only "folder" gets its capital. One typed capital switches both settings off for the
// whole text.
TEST_F(MakeFolderTest, NameCaseFollowsTheSettingsUnlessACapitalWasTyped) {
  const std::vector<Typed> requests = {
      {"capitalized, quoted", "\"new folder\"", Refreshed(1), "new Folder/\n", 2, 1},
      {"capitalized list", "alpha;beta", Refreshed(1), "Alpha/\nbeta/\n", 2, 1},
      {"upper-cased range", "{a-c}x", Refreshed(1), "AX/\nBX/\nCX/\n", 2, 0, 1},
      {"a capital typed", "New folder", Refreshed(1), "New folder/\n", 2, 1, 1},
  };
  for (const Typed& r : requests) Run(r);
}

// The cursor looks for the first path that was really made, and only for its first part, since
// that is what the panel shows. A name that failed with 183 (it exists already) is passed over:
// for "a;b" with "a" there, the cursor goes to "b" at index 2. In "a.; b " the system drops the
// trailing dot and space but keeps the leading space, so " b" sorts first and "a" is entry 2.
TEST_F(MakeFolderTest, TheCursorGoesToTheFirstFolderMade) {
  const std::vector<Typed> requests = {
      {"first name exists", "a;b", Refreshed(2, {Failure("a", 183)}), "b/\n", 2, 0, 0, {"a"}},
      {"nothing made", "a", Refreshed(hostCurrent, {Failure("a", 183)}), "", 2, 0, 0, {"a"}},
      {"made below an existing folder", "p\\q", Refreshed(1), "p/q/\n", 2, 0, 0, {"p"}},
      {"in another letter case", "ZZ\\y", Refreshed(1), "zz/y/\n", 2, 0, 0, {"zz"}},
      {"trailing dots and spaces", "a.; b ", Refreshed(2), " b/\na/\n"},
      {"first of a list, below an existing folder", "a\\b;c", Refreshed(1), "a/b/\nc/\n", 2,
       0, 0, {"a"}},
  };
  for (const Typed& r : requests) Run(r);
}

TEST_F(MakeFolderTest, AWorkTextThatDoesNotFitIsRefusedWhole) {
  std::string list = std::string(128, 'a') + ";" + std::string(129, 'b');  // 258 + 2 braces
  std::string pattern = std::string(255, 'p') + "{1-2}";                    // 260
  std::string quoted = "\"" + std::string(260, 'q') + "\"";                 // 260 inside
  // The first three come to exactly 260 characters, one more than fits. A plain list is counted
  // with the pair of braces it is given, and a quoted text without its quotes.
  for (const Typed& r : {Typed{"list", list, Warned(8), ""},
                           Typed{"pattern", pattern, Warned(8), ""},
                           Typed{"quoted", quoted, Warned(8), ""},
                           Typed{"the whole field", std::string(511, 'z'), Warned(8), ""}})
    Run(r);

  // One character less fits, and goes on to be made.
  ScratchFolder folder;
  // Both now come to 259: 127 + 1 + 129 with 2 braces, and 259 inside the quotes. The system may
  // still refuse a single name of that length, so the loop asks only for a refresh and for the
  // absence of message 8, not for a folder.
  for (const std::string& fits : {list.substr(1), "\"" + std::string(259, 'q') + "\""}) {
    FakeHost host;
    host.Install();
    host.typed = fits;
    OpenPlugin(0, 0);
    ASSERT_GE(host.trace.size(), 5u);
    EXPECT_EQ(restore, host.trace[host.trace.size() - 6]) << "refreshed: " << fits;
    for (const std::string& line : host.trace) EXPECT_EQ(std::string::npos, line.find("|m8|"));
  }
}

TEST_F(MakeFolderTest, ThePanelMayHaveNoParentEntry) {
  // The first folder made is then the entry at index 0.
  ScratchFolder folder;
  FakeHost host;
  host.Install();
  // A fixed list in place of the folder's contents, without "..". The cursor starts on 1, so the 0
  // expected below can only come from finding "a".
  host.panelNames = {"a", "b"};
  host.currentItem = 1;
  host.topItem = 2;
  host.typed = "a";
  OpenPlugin(0, 0);
  EXPECT_EQ(Refreshed(0), host.trace);
}

TEST_F(MakeFolderTest, AFieldFilledToItsLastByteEndsWithinIt) {
  // The host leaves no terminator: the text is the field's first 511 bytes, too long to
  // be a path. (Under the sanitizers a read past the field would be caught.)
  ScratchFolder folder;
  FakeHost host;
  host.Install();
  host.typed = "abc";
  host.fillWholeField = true;
  OpenPlugin(0, 0);
  EXPECT_EQ(Warned(8), host.trace);
  EXPECT_EQ("", FolderTree());
}

TEST_F(MakeFolderTest, TheDialogIsBuiltFromTheTable) {
  ScratchFolder folder;
  FakeHost host;
  host.Install();
  // The dialog is closed at once: the host has kept the items by then, and the rest of the request
  // isn't wanted.
  host.dialogResult = -1;
  OpenPlugin(0, 0);
  // Checked before the copy, which reads the size of three records from the host's bytes.
  ASSERT_EQ(3 * sizeof(DialogItemRecord), host.dialogItems.size());
  DialogItemRecord items[3];
  std::memcpy(items, host.dialogItems.data(), sizeof items);
  struct Expected {
    uint32_t type, x1, y1, x2, y2, focus, flags, defaultButton;
    const char* text;
  };
  const Expected expected[3] = {{3, 3, 1, 72, 4, 0, 0, 0, "m1"},
                                {0, 5, 2, 0, 0, 0, 0, 0, "m2"},
                                {4, 5, 3, 70, 3, 1, 0x40000, 1, ""}};
  for (int i = 0; i < 3; ++i) {
    const DialogItemRecord& item = items[i];
    const Expected& e = expected[i];
    EXPECT_EQ(e.type, item.type) << i;
    EXPECT_EQ(e.x1, item.x1) << i;
    EXPECT_EQ(e.y1, item.y1) << i;
    EXPECT_EQ(e.x2, item.x2) << i;
    EXPECT_EQ(e.y2, item.y2) << i;
    EXPECT_EQ(e.focus, item.focus) << i;
    EXPECT_EQ(e.flags, item.flags) << i;
    EXPECT_EQ(e.defaultButton, item.defaultButton) << i;
    EXPECT_STREQ(e.text, item.data) << i;
  }
  EXPECT_EQ(0u, items[0].selected);
  // For the edit field `selected` holds the address of the history's name as a number. It must not
  // be 0 before it is turned back into a pointer and read.
  ASSERT_NE(0u, items[2].selected);
  EXPECT_STREQ("DorvikHistory",
               reinterpret_cast<const char*>(static_cast<uintptr_t>(items[2].selected)));
}

TEST(ProgressText, GroupsThousandsAndShortensPathsInTheMiddle) {
  const std::pair<uint64_t, const char*> counts[] = {
      {0, "0"}, {999, "999"}, {1000, "1,000"}, {1048576, "1,048,576"},
      {UINT64_MAX, "18,446,744,073,709,551,615"}};
  for (const auto& [number, text] : counts) {
    char formatted[32];
    FormatCount(number, formatted, sizeof formatted);
    EXPECT_STREQ(text, formatted);
  }
  // A language's own separator, of one byte or more, or none.
  const std::tuple<uint64_t, const char*, const char*> grouped[] = {
      {999, "\xff", "999"},
      {1000, "\xff", "1\xff""000"},
      {1048576, "\xc2\xa0", "1\xc2\xa0""048\xc2\xa0""576"},
      {1048576, "", "1048576"},
      {UINT64_MAX, "\xe2\x80\xaf", "18\xe2\x80\xaf""446\xe2\x80\xaf""744\xe2\x80\xaf""073\xe2\x80\xaf""709\xe2\x80\xaf""551\xe2\x80\xaf""615"}};
  for (const auto& [number, separator, text] : grouped) {
    char formatted[48];
    FormatGrouped(number, separator, formatted, sizeof formatted);
    EXPECT_STREQ(text, formatted);
  }
  char shortened[MAX_PATH];
  ShortenPath("short\\path", 60, shortened, sizeof shortened);
  EXPECT_STREQ("short\\path", shortened);
  const std::string path = std::string(40, 'a') + "\\" + std::string(40, 'b');
  ShortenPath(path.c_str(), 60, shortened, sizeof shortened);
  EXPECT_EQ(std::string(28, 'a') + "..." + std::string(29, 'b'), shortened);
}

TEST(BuildDialogItems, CutsLongTextsAndFillsNothingForNoCount) {
  FakeHost host;
  host.Install();
  host.messages = {std::string(600, 'L')};
  const DialogItemTemplate templates[1] = {{ItemText, 1, 2, 3, 4, 0, 9, 8, 0, 0}};
  DialogItemRecord item;
  // A pattern in every byte shows whether a call wrote to the record: after the counts 0 and -3
  // the type must still hold it.
  std::memset(&item, 0x5A, sizeof item);
  BuildDialogItems(templates, &item, 0);
  BuildDialogItems(templates, &item, -3);
  EXPECT_EQ(0x5Au, item.type & 0xFF) << "a count of 0 or less fills nothing";
  BuildDialogItems(templates, &item, 1);
  // The 600 letters are cut to 511, which leaves the terminator its place at the end of the text.
  EXPECT_EQ(std::string(511, 'L'), std::string(item.data));
  EXPECT_EQ(9u, item.selected);
  EXPECT_EQ(8u, item.flags);
}

TEST(OpenPlugin, APluginPanelGetsTheFourKeysAndNothingElse) {
  FakeHost host;
  host.Install();
  host.pluginPanel = true;
  os_doubles::Reset();
  os_doubles::UseConsoleInput();
  EXPECT_EQ(noPanelHandle, OpenPlugin(0, 0));
  // On a panel of a plugin the request stops after reading the panel: no dialog, only the keys put
  // into the console input.
  EXPECT_EQ(Trace{panelInfo}, host.trace);
  struct Key {
    WORD code;
    DWORD control;
  };
  const Key keys[4] = {{0xBE, 8}, {0x76, 0}, {0xBE, 8}, {0x1B, 0}};
  // A copy, not a reference: ConsoleInput() refers to the doubles' own queue, which the Reset on
  // the next line empties.
  const std::vector<INPUT_RECORD> events = os_doubles::ConsoleInput();
  os_doubles::Reset();
  ASSERT_EQ(4u, events.size());
  for (int i = 0; i < 4; ++i) {
    const KEY_EVENT_RECORD& key = events[i].Event.KeyEvent;
    EXPECT_EQ(KEY_EVENT, events[i].EventType) << i;
    EXPECT_EQ(TRUE, key.bKeyDown) << i;
    EXPECT_EQ(1, key.wRepeatCount) << i;
    EXPECT_EQ(keys[i].code, key.wVirtualKeyCode) << i;
    EXPECT_EQ(keys[i].code, key.wVirtualScanCode) << i;
    EXPECT_EQ(0, key.uChar.AsciiChar) << i;
    EXPECT_EQ(keys[i].control, key.dwControlKeyState) << i;
  }
}

// A key the console input does not take is lost, as the host would lose one: the others
// are queued all the same, and nothing else is done.
TEST(OpenPlugin, AKeyTheConsoleInputRefusesIsLeftOut) {
  FakeHost host;
  host.Install();
  host.pluginPanel = true;
  os_doubles::Reset();
  os_doubles::UseConsoleInput();
  ASSERT_TRUE(os_doubles::FailCall("WriteConsoleInputA", 2, ERROR_INVALID_HANDLE));
  EXPECT_EQ(noPanelHandle, OpenPlugin(0, 0));
  EXPECT_EQ(Trace{panelInfo}, host.trace);
  EXPECT_EQ(4, os_doubles::CallsOf("WriteConsoleInputA"));
  std::vector<WORD> codes;
  for (const INPUT_RECORD& event : os_doubles::ConsoleInput()) codes.push_back(event.Event.KeyEvent.wVirtualKeyCode);
  os_doubles::Reset();
  EXPECT_EQ((std::vector<WORD>{0xBE, 0xBE, 0x1B}), codes);
}

}  // namespace

namespace cursor {

// Builds a panel over `items`, which the caller owns: the panel holds a bare pointer into that
// vector, so it must outlive the panel and must not be resized while the panel is in use.
PanelInfoRecord PanelOf(std::vector<PanelItemRecord>& items, const std::vector<std::string>& names) {
  items.assign(names.size(), PanelItemRecord{});
  for (size_t i = 0; i < names.size(); ++i)
    std::memcpy(items[i].fileName, names[i].c_str(), names[i].size() + 1);
  PanelInfoRecord panel = {};
  panel.items = items.data();
  panel.itemCount = static_cast<int32_t>(items.size());
  return panel;
}

// Whether a character of the OEM page converts to the ANSI page and back unchanged, rather
// than to a look-alike.
bool ComesBack(char c) {
  char one[2] = {c, 0};
  OemToCharA(one, one);
  CharToOemA(one, one);
  return one[0] == c;
}

// Two names that a conversion to the ANSI page and its capitals would make one.
bool MergedByAnsi(const std::string& a, const std::string& b) {
  // Room for seven characters and the terminator; the search below passes names of one character.
  char x[8], y[8];
  std::strcpy(x, a.c_str());
  std::strcpy(y, b.c_str());
  OemToCharA(x, x);
  OemToCharA(y, y);
  CharUpperA(x);
  CharUpperA(y);
  return std::strcmp(x, y) == 0;
}

}  // namespace cursor

TEST(FindPanelItem, TellsApartNamesThatABestFitConversionWouldMerge) {
  using cursor::PanelOf;
  // In the OEM page 437: v and the square root (0xFB), ) and the lower half of an integral
  // (0xF5), and two box-drawing characters (0xD0, 0xD1) look alike in the ANSI page.
  std::vector<std::pair<std::string, std::string>> pairs = {
      {"v\xfb", "vv"}, {"\xf5", ")"}, {"\xd0", "\xd1"}};
  // And every other pair of the OEM page that the platform's conversion merges, one of
  // them a character of the ANSI page and the other a look-alike put in its place.
  for (int a = 0x80; a < 0x100; ++a)
    for (int b = 0x20; b < a; ++b) {
      std::string x(1, static_cast<char>(a)), y(1, static_cast<char>(b));
      // Exactly one of the two must survive the round trip. If both do, they merge only as the
      // small and capital form of one letter, such as ü and Ü, and FindPanelItem has to treat
      // those as the same name.
      bool oneLookAlike = cursor::ComesBack(x[0]) != cursor::ComesBack(y[0]);
      if (oneLookAlike && cursor::MergedByAnsi(x, y)) pairs.push_back({"n" + x, "n" + y});
    }
  // Three pairs are written out above, so more than three means that the loops contributed some.
  EXPECT_GT(pairs.size(), 3u) << "the search finds pairs of its own";
  for (const auto& [first, second] : pairs) {
    std::vector<PanelItemRecord> items;
    PanelInfoRecord panel = PanelOf(items, {"..", first, second});
    EXPECT_EQ(1, FindPanelItem(panel, first.c_str())) << first << " | " << second;
    // Only the part before the first backslash is looked up, so a path below the folder finds the
    // folder itself.
    EXPECT_EQ(2, FindPanelItem(panel, (second + "\\sub").c_str())) << first << " | " << second;
    // The same pair in the other order: a search that merged the two names would stop at whichever
    // comes first, and one order alone would show that for only one of them.
    panel = PanelOf(items, {"..", second, first});
    EXPECT_EQ(2, FindPanelItem(panel, first.c_str())) << first << " | " << second;
    EXPECT_EQ(1, FindPanelItem(panel, second.c_str())) << first << " | " << second;
  }
}

TEST(FindPanelItem, IgnoresLetterCaseAndTrailingDotsAndSpaces) {
  std::vector<PanelItemRecord> items;
  PanelInfoRecord panel = cursor::PanelOf(
      items, {"..", "abc", "\x87" "a", "x y", "d\x94" "t"});  // ça, död in the OEM page
  struct Case {
    const char* path;
    int32_t found;
  };
  // Trailing dots and spaces are dropped from the first part of the path, so "abc \d" finds "abc".
  // "..." has nothing left after that and must not match the ".." entry. "ab" and "abcd" show that
  // a common beginning isn't enough in either direction.
  for (const Case& c : {Case{"ABC", 1}, Case{"abc.", 1}, Case{"abc \\d", 1}, Case{"\x80" "A", 2},
                        Case{"X Y", 3}, Case{"D\x99T", 4}, Case{"ab", -1}, Case{"abcd", -1},
                        Case{"...", -1}, Case{"", -1}})
    EXPECT_EQ(c.found, FindPanelItem(panel, c.path)) << c.path;
}

// Every verdict of the engine through the whole command: its warning, or the request's
// refresh. A verdict added without a text of this table fails here.
TEST_F(MakeFolderTest, EachVerdictGivesItsWord) {
  const std::string tooLong(260, 'x');
  const std::vector<std::pair<TextVerdict, std::string>> samples = {
      {TextAccepted, "a"},          {TextNestedBraces, "a{{b}}"},
      {TextUnbalancedBrace, "a}"},  {TextTooLong, tooLong},
      {TextNamesNothing, " ; "},
  };
  // The count closes the table: a new verdict raises TextVerdictCount and fails here until it has
  // a sample.
  ASSERT_EQ(static_cast<size_t>(TextVerdictCount), samples.size());
  for (size_t v = 0; v < samples.size(); ++v) {
    const auto& [verdict, typed] = samples[v];
    ASSERT_EQ(static_cast<TextVerdict>(v), verdict) << "one sample a verdict, in order";
    WorkText work;
    ASSERT_EQ(verdict, JudgeTypedText(typed.c_str(), false, false, true, &work)) << typed;
  }
  EXPECT_EQ(MsgNestedBraces, VerdictWarning(TextNestedBraces));
  EXPECT_EQ(MsgUnbalancedBrace, VerdictWarning(TextUnbalancedBrace));
  EXPECT_EQ(MsgNameTooLong, VerdictWarning(TextTooLong));
  EXPECT_EQ(noWarning, VerdictWarning(TextAccepted));
  EXPECT_EQ(noWarning, VerdictWarning(TextNamesNothing)) << "an empty request: no word";
  Run({"accepted", "a", Refreshed(1), "a/\n"});
  Run({"nested", "a{{b}}", Warned(MsgNestedBraces), ""});
  Run({"unbalanced", "a}", Warned(MsgUnbalancedBrace), ""});
  Run({"too long", tooLong, Warned(MsgNameTooLong), ""});
  // Separators and spaces alone are no fault: the request runs through to the refresh with no
  // failure, and the cursor stays where the host had it.
  Run({"names nothing", " ; ", Refreshed(hostCurrent), ""});
}
