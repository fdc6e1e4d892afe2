// A request the user watches and stops: progress past half a second, Esc and its
// question, failures counted instead of shown, and their summary. The fake clock and the
// console input queue of os_doubles make the timing and the keys exact, in both builds.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "exports.h"
#include "fake_host.h"
#include "os_doubles.h"
#include "scratch_folder.h"

namespace {

using namespace fake_trace;

class WatchAndStopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host.Install();
    Arm(0);
  }

  // A fresh count of calls, the console input empty, and Esc pressed during call `at`
  // (none for 0). Every reading of the clock is 100 ms on: the keyboard is looked at
  // before every folder, so that a key pressed during one call is seen before the next.
  static void Arm(int at) {
    os_doubles::Reset();
    os_doubles::UseConsoleInput();
    os_doubles::UseFakeClock(1000, 100);
    calls = 0;
    escapeAt = at;
    os_doubles::OnCreateDirectory([](const char*, int call) {
      calls = call;
      if (call == escapeAt) os_doubles::ConsoleInput().push_back(KeyEvent(VK_ESCAPE));
    });
  }
  void TearDown() override {
    os_doubles::Reset();
  }

  void Run(const std::string& typed) {
    host.typed = typed;
    OpenPlugin(0, 0);
  }

  size_t Count(const std::string& line) const {
    return static_cast<size_t>(std::count(host.trace.begin(), host.trace.end(), line));
  }
  std::vector<std::string> Messages() const {
    std::vector<std::string> lines;
    for (const std::string& line : host.trace)
      if (line.compare(0, 11, "ShowMessage") == 0 && !IsProgress(line)) lines.push_back(line);
    return lines;
  }

  static int calls;     // CreateDirectoryA calls so far
  static int escapeAt;  // the call during which Esc is pressed; 0 for none
  ScratchFolder folder;
  FakeHost host;
};

int WatchAndStopTest::calls;
int WatchAndStopTest::escapeAt;

TEST_F(WatchAndStopTest, ProgressShowsPastHalfASecondAndAtMostEvery200ms) {
  std::vector<DWORD> shown;
  host.onMessage = [&] {
    if (IsProgress(host.trace.back())) shown.push_back(os_doubles::ClockReading());
  };
  os_doubles::UseFakeClock(1000, 10);
  Run("{000-299}");
  ASSERT_FALSE(shown.empty());
  EXPECT_GE(shown.front(), 1000u + 500u);
  for (size_t i = 1; i < shown.size(); ++i) EXPECT_GE(shown[i] - shown[i - 1], 200u) << i;
  EXPECT_GE(shown.size(), 10u) << "redrawn while the request runs";
  // The first one: done of total, the path being made in 60 columns, the bar, the hint.
  const std::string& line = *std::find_if(host.trace.begin(), host.trace.end(), IsProgress);
  size_t counts = line.find(" m19 300, ");
  ASSERT_NE(std::string::npos, counts) << "N of 300 paths done, K folders made: " << line;
  size_t path = line.find('|', counts);
  ASSERT_NE(std::string::npos, path) << line;
  const std::string shownPath = line.substr(path + 1, 60);
  EXPECT_EQ(std::string(57, ' '), shownPath.substr(3)) << "padded to 60 columns: " << line;
  EXPECT_EQ(3u, shownPath.find_first_not_of("0123456789")) << "the path being made: " << line;
  EXPECT_NE(std::string::npos, line.find("|m10 buttons=0")) << line;
  const std::string tree = FolderTree();
  EXPECT_EQ(300, std::count(tree.begin(), tree.end(), '\n'));

  // A request done within half a second shows none.
  host.trace.clear();
  os_doubles::UseFakeClock(1000, 10);
  Run("{a;b;c}");
  EXPECT_EQ(0, std::count_if(host.trace.begin(), host.trace.end(), IsProgress));
}

TEST_F(WatchAndStopTest, EscAnsweredStopEndsTheRequestWithItsRefresh) {
  struct Case {
    const char* what;
    int escapeAt;  // -1: before the request
    int calls;     // CreateDirectoryA calls made in all
    const char* question;
    int cursor;  // the first folder made, in the panel
    DWORD clockStep;  // ms a reading; below the poll interval, only the first poll looks
  };
  const Case cases[] = {
      {"before the first folder", -1, 0, "0 m19 100, 0 m22", 5, 1},
      {"midway", 50, 50, "50 m19 100, 50 m22", 1, 100},
      {"at the first folder", 1, 1, "1 m19 100, 1 m12", 1, 100},
  };
  for (const Case& c : cases) {
    ScratchFolder fresh;
    FakeHost local;
    local.Install();
    local.panelFromFolder = true;
    local.currentItem = 5;
    Arm(c.escapeAt);
    os_doubles::UseFakeClock(1000, c.clockStep);
    if (c.escapeAt < 0) os_doubles::ConsoleInput().push_back(KeyEvent(VK_ESCAPE));
    local.typed = "{000-099}";
    OpenPlugin(0, 0);
    EXPECT_EQ(c.calls, calls) << c.what;
    std::vector<std::string> questions;
    for (const std::string& line : local.trace)
      if (line.find("|m11|") != std::string::npos) questions.push_back(line);
    EXPECT_EQ(std::vector<std::string>{Question(c.question)}, questions) << c.what;
    ASSERT_GE(local.trace.size(), 3u);
    EXPECT_EQ(redrawOther, local.trace.back()) << c.what << ": refreshed";
    EXPECT_EQ(Redraw(c.cursor, 0), local.trace[local.trace.size() - 3]) << c.what;
  }
}

TEST_F(WatchAndStopTest, EscAtTheLastFolderLeavesNothingToStop) {
  Arm(3);
  Run("{a;b;c}");
  EXPECT_EQ(3, calls);
  EXPECT_EQ(std::vector<std::string>{}, Messages());
  ASSERT_EQ(1u, os_doubles::ConsoleInput().size()) << "the Esc stays for the host";
  EXPECT_EQ(redrawOther, host.trace.back());
}

TEST_F(WatchAndStopTest, GoOnAndEscOnTheQuestionCarryOn) {
  for (int answer : {1, -1}) {
    ScratchFolder fresh;
    host.trace.clear();
    host.answers = {answer};
    Arm(5);
    Run("{00-19}");
    EXPECT_EQ(20, calls) << answer;
    EXPECT_EQ(std::vector<std::string>{Question("5 m19 20, 5 m22")}, Messages()) << answer;
  }
}

TEST_F(WatchAndStopTest, GoOnWithoutMessagesCountsFailuresAndSumsThemUp) {
  // Ten names the file system refuses; Esc during the third failure's call, and the
  // question that follows that failure answered "Go on without messages".
  host.answers = {0, 0, 0, 2};
  Arm(3);
  Run("{0-9}<");
  EXPECT_EQ(10, calls) << "every folder is still asked for";
  EXPECT_EQ((std::vector<std::string>{Failure("0<", 123), Failure("1<", 123),
                                      Failure("2<", 123), Question("3 m19 10, 0 m22"),
                                      Summary(7, "3<", 123)}),
            Messages());
  EXPECT_EQ(redrawOther, host.trace.back());
}

TEST_F(WatchAndStopTest, AFailureMessageClosedByEscAsksTheQuestion) {
  host.answers = {-1, 0};  // Esc on the first failure, then Stop
  Run("{0-9}<");
  EXPECT_EQ(1, calls);
  EXPECT_EQ((std::vector<std::string>{Failure("0<", 123), Question("0 m19 10, 0 m22")}), Messages());
  EXPECT_EQ(redrawOther, host.trace.back());
}

TEST_F(WatchAndStopTest, KeysAfterTheEscStayForTheHost) {
  os_doubles::ConsoleInput() = {KeyEvent('A'), KeyEvent('A', false), KeyEvent(VK_ESCAPE, false), KeyEvent(VK_ESCAPE),
                              KeyEvent(VK_ESCAPE, false), KeyEvent('B')};
  host.answers = {1};
  Run("{a;b}");
  EXPECT_EQ(2, calls);
  const std::vector<INPUT_RECORD>& left = os_doubles::ConsoleInput();
  ASSERT_EQ(2u, left.size()) << "a key release is no press: the second event is the Esc";
  EXPECT_EQ(VK_ESCAPE, left[0].Event.KeyEvent.wVirtualKeyCode);
  EXPECT_FALSE(left[0].Event.KeyEvent.bKeyDown);
  EXPECT_EQ('B', left[1].Event.KeyEvent.wVirtualKeyCode);
}

TEST_F(WatchAndStopTest, AnEscBehindAFloodOfEventsIsSeen) {
  std::vector<INPUT_RECORD>& input = os_doubles::ConsoleInput();
  for (int i = 0; i < 700; ++i) {
    input.push_back(KeyEvent('A'));
    input.push_back(KeyEvent('A', false));
  }
  input.push_back(KeyEvent(VK_ESCAPE));
  input.push_back(KeyEvent('B'));
  host.answers = {0};
  Run("{0-9}");
  EXPECT_EQ(0, calls);
  EXPECT_EQ(std::vector<std::string>{Question("0 m19 10, 0 m22")}, Messages());
  ASSERT_EQ(1u, os_doubles::ConsoleInput().size());
  EXPECT_EQ('B', os_doubles::ConsoleInput()[0].Event.KeyEvent.wVirtualKeyCode);
}

// The items of a progress message: the title, "N m9 M", the path, the bar, the hint.
std::vector<std::string> ProgressItems(const std::string& line) {
  std::vector<std::string> items;
  size_t start = line.find("items=") + 6;
  size_t end = line.rfind(" buttons=");
  for (size_t bar; (bar = line.find('|', start)) < end; start = bar + 1)
    items.push_back(line.substr(start, bar - start));
  items.push_back(line.substr(start, end - start));
  return items;
}

// The bar has 40 cells, as many of them full as the share of the paths done.
TEST_F(WatchAndStopTest, TheBarFillsItsFortyCellsByTheShareDone) {
  os_doubles::UseFakeClock(1000, 10);
  Run("{000-299}");
  size_t seen = 0;
  for (const std::string& line : host.trace) {
    if (!IsProgress(line)) continue;
    std::vector<std::string> items = ProgressItems(line);
    ASSERT_EQ(5u, items.size()) << line;
    unsigned long done = std::stoul(items[1]);
    const std::string& bar = items[3];
    ASSERT_EQ(40u, bar.size()) << line;
    size_t full = static_cast<size_t>(std::count(bar.begin(), bar.end(), '\xDB'));
    EXPECT_EQ(done * 40 / 300, full) << line;
    EXPECT_EQ(std::string(full, '\xDB') + std::string(40 - full, '\xB0'), bar) << line;
    ++seen;
  }
  EXPECT_GE(seen, 10u);
}

// The path being made is shown whole up to 60 characters, and only a longer one is
// shortened to them.
TEST_F(WatchAndStopTest, APathOfSixtyCharactersIsShownWhole) {
  for (size_t length : {60u, 61u}) {
    ScratchFolder fresh;
    host.trace.clear();
    Arm(0);
    const std::string stem(length - 2, 'p');
    Run(stem + "{00-19}");
    auto progress = std::find_if(host.trace.begin(), host.trace.end(), IsProgress);
    ASSERT_NE(host.trace.end(), progress) << length;
    const std::string shown = ProgressItems(*progress)[2];
    EXPECT_EQ(60u, shown.size()) << shown;
    if (length == 60)
      EXPECT_EQ(stem, shown.substr(0, stem.size())) << shown;
    else
      EXPECT_NE(std::string::npos, shown.find("...")) << shown;
  }
}

// A console window the system cannot measure is taken for none: the progress keeps its
// full width, where a narrow window would have shortened the path.
TEST_F(WatchAndStopTest, AWindowThatCannotBeMeasuredLeavesTheProgressWhole) {
  for (bool fails : {false, true}) {
    SCOPED_TRACE(fails ? "measure fails" : "40 columns");
    ScratchFolder fresh;
    host.trace.clear();
    Arm(0);
    os_doubles::UseConsoleColumns(40);
    if (fails) ASSERT_TRUE(os_doubles::FailCall("GetConsoleScreenBufferInfo", 1, ERROR_INVALID_HANDLE, true));
    const std::string stem(58, 'p');
    Run(stem + "{00-19}");
    auto progress = std::find_if(host.trace.begin(), host.trace.end(), IsProgress);
    ASSERT_NE(host.trace.end(), progress);
    const std::string shown = ProgressItems(*progress)[2];
    if (fails) {
      EXPECT_EQ(stem, shown.substr(0, stem.size())) << shown;
      EXPECT_GE(os_doubles::CallsOf("GetConsoleScreenBufferInfo"), 1);
    } else {
      EXPECT_LT(shown.size(), 60u) << shown;
    }
  }
}

// Once the question closes, the progress box it covered is drawn again at once, before
// the next folder, whatever the time since its last drawing.
TEST_F(WatchAndStopTest, ProgressIsRedrawnAtOnceAfterTheQuestion) {
  host.answers = {1};
  Arm(21);  // seen one folder after a drawing of the box
  os_doubles::UseFakeClock(1000, 60);
  std::vector<std::string> events;
  host.onMessage = [&] {
    const std::string& line = host.trace.back();
    events.push_back(IsQuestion(line) ? "question" : IsProgress(line) ? "progress" : "other");
  };
  static std::vector<std::string>* sequence;
  sequence = &events;
  os_doubles::OnCreateDirectory([](const char*, int call) {
    calls = call;
    sequence->push_back("folder");
    if (call == escapeAt) os_doubles::ConsoleInput().push_back(KeyEvent(VK_ESCAPE));
  });
  Run("{00-39}");
  auto question = std::find(events.begin(), events.end(), "question");
  ASSERT_NE(events.end(), question);
  // The box was drawn just before the Esc: a redraw waiting for its interval would come
  // only after the next folder.
  ASSERT_EQ("progress", *(question - 2)) << "the box was up when Esc was pressed";
  ASSERT_NE(events.end(), question + 1);
  EXPECT_EQ("progress", *(question + 1));
}

// With "Go on without messages", even a single failure after it is summed up at the end.
TEST_F(WatchAndStopTest, ASingleFailureNotShownIsSummedUp) {
  host.answers = {2};
  Arm(1);
  Run("{a;b;c<;d}");
  EXPECT_EQ(4, calls);
  EXPECT_EQ((std::vector<std::string>{Question("1 m18 4, 1 m12"), Summary(1, "c<", 123)}), Messages());
}

}  // namespace
