// A request the user watches and stops: progress past half a second, Esc and its
// question, failures counted instead of shown, and their summary. The stand-in's fake
// clock and console input make the timing and the keys exact (Linux build only).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "exports.h"
#include "fake_host.h"
#include "os_doubles.h"
#include "scratch_folder.h"
#include "stand_in.h"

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
    stand_in::ConsoleInput().clear();
    stand_in::SetFakeClock(1000, 100);
    calls = 0;
    escapeAt = at;
    os_doubles::OnCreateDirectory([](const char*, int call) {
      calls = call;
      if (call == escapeAt) stand_in::ConsoleInput().push_back(KeyEvent(VK_ESCAPE));
    });
  }
  void TearDown() override {
    os_doubles::Reset();
    stand_in::UseRealClock();
    stand_in::ConsoleInput().clear();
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
    if (IsProgress(host.trace.back())) shown.push_back(stand_in::ClockReading());
  };
  stand_in::SetFakeClock(1000, 10);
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
  stand_in::SetFakeClock(1000, 10);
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
    stand_in::SetFakeClock(1000, c.clockStep);
    if (c.escapeAt < 0) stand_in::ConsoleInput().push_back(KeyEvent(VK_ESCAPE));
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
  ASSERT_EQ(1u, stand_in::ConsoleInput().size()) << "the Esc stays for the host";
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
  stand_in::ConsoleInput() = {KeyEvent('A'), KeyEvent('A', false), KeyEvent(VK_ESCAPE, false), KeyEvent(VK_ESCAPE),
                              KeyEvent(VK_ESCAPE, false), KeyEvent('B')};
  host.answers = {1};
  Run("{a;b}");
  EXPECT_EQ(2, calls);
  const std::vector<INPUT_RECORD>& left = stand_in::ConsoleInput();
  ASSERT_EQ(2u, left.size()) << "a key release is no press: the second event is the Esc";
  EXPECT_EQ(VK_ESCAPE, left[0].Event.KeyEvent.wVirtualKeyCode);
  EXPECT_FALSE(left[0].Event.KeyEvent.bKeyDown);
  EXPECT_EQ('B', left[1].Event.KeyEvent.wVirtualKeyCode);
}

TEST_F(WatchAndStopTest, AnEscBehindAFloodOfEventsIsSeen) {
  std::vector<INPUT_RECORD>& input = stand_in::ConsoleInput();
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
  ASSERT_EQ(1u, stand_in::ConsoleInput().size());
  EXPECT_EQ('B', stand_in::ConsoleInput()[0].Event.KeyEvent.wVirtualKeyCode);
}

}  // namespace
