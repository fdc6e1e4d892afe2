// A request watched and stopped, run by the stand-in host as the host would run it: Esc in
// the console input, progress messages, a flood of failures silenced. Each test runs the
// host on a setup, natively or under Wine with the real DLL, and checks its trace and
// folder tree for what does not depend on timing (the scenario table compares whole traces,
// which progress messages make vary).
//
//   host_request_test --side native --build build/linux32 [gtest options]
//   host_request_test --side wine --build build/win32 [gtest options]

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "host_run.h"
#include "text.h"

namespace host_runs {
namespace {

using scenarios::StartsWith;

Side side;

const int kTimeout = 180;  // seconds: a request that Esc fails to stop is killed then
const size_t kNone = static_cast<size_t>(-1);

bool Has(const std::string& line, const std::string& part) { return line.find(part) != std::string::npos; }

// The first line at `from` or after it that begins with `start`; kNone when there is none.
size_t Find(const Lines& trace, size_t from, const std::string& start) {
  for (size_t i = from; i < trace.size(); ++i)
    if (StartsWith(trace[i], start)) return i;
  return kNone;
}

// The indexes of the ShowMessage lines: of messages with buttons, or of those without.
std::vector<size_t> Messages(const Lines& trace, bool withButtons) {
  std::vector<size_t> found;
  for (size_t i = 0; i < trace.size(); ++i)
    if (StartsWith(trace[i], "ShowMessage ") && Has(trace[i], " buttons=0") != withButtons) found.push_back(i);
  return found;
}

size_t Folders(const Lines& tree) {
  return std::count_if(tree.begin(), tree.end(), [](const std::string& entry) { return entry.back() == '/'; });
}

// Whether the refresh follows line `from`, its steps in order, and OpenPlugin returns.
bool RefreshFollows(const Lines& trace, size_t from) {
  for (const char* step : {"RestoreScreenArea h1", "PanelControl UpdateActivePanel 1", "PanelControl GetActivePanelInfo",
                           "PanelControl RedrawActivePanel", "PanelControl UpdateOtherPanel 1",
                           "PanelControl RedrawOtherPanel null", "< OpenPlugin -> -1 stack=ok"}) {
    from = Find(trace, from, step);
    if (from == kNone) return false;
  }
  return true;
}

std::string Shown(const HostRun& run) {
  std::string text = "the trace:\n";
  for (const std::string& line : run.trace) text += "  " + line.substr(0, 200) + "\n";
  return text + "the host said:\n" + run.said;
}

// Runs the case; a run that had to be killed fails the test at once.
#define RUN_HOST(run, name, ...)                                   \
  HostRun run = RunHost(side, name, __VA_ARGS__, kTimeout);        \
  ASSERT_FALSE(run.timedOut) << "killed after " << kTimeout << " s; " << Shown(run)

TEST(HostRequest, EscTypedBeforeAHugeRequestAndStopAnsweredEndsItWithTheRefresh) {
  RUN_HOST(run, "esc-stop", {"key esc", "message 0", "answer 2 {0-ffffff}"});
  // The keyboard is looked at before the first folder: the Esc is found there.
  EXPECT_EQ(Folders(run.tree), 0u);
  std::vector<size_t> asked = Messages(run.trace, true);
  ASSERT_EQ(asked.size(), 1u) << "the question alone; " << Shown(run);
  size_t question = asked[0];
  EXPECT_TRUE(Has(run.trace[question], " flags=1 ") && Has(run.trace[question], "\"0 of 16,777,216 paths done, 0 folders made\"") &&
              Has(run.trace[question], " count=6 buttons=3"))
      << run.trace[question];
  ASSERT_LT(question + 1, run.trace.size());
  EXPECT_EQ(run.trace[question + 1], "  -> 0");
  EXPECT_TRUE(RefreshFollows(run.trace, question)) << Shown(run);
  // Nothing made: the cursor stays on "..", where the host had it.
  size_t redraw = Find(run.trace, question, "PanelControl RedrawActivePanel ");
  ASSERT_NE(redraw, kNone);
  EXPECT_TRUE(Has(run.trace[redraw], "current=0 top=0 \"..\"")) << run.trace[redraw];
  // The module took the Esc out of the console input; its key-up may stay for the host.
  EXPECT_EQ(Find(run.trace, 0, "ConsoleInput key down=1 vk=0x1b"), kNone) << Shown(run);
}

TEST(HostRequest, AFewThousandFoldersShowProgressMessagesThatReturnAtOnce) {
  // The Linux build's clock advances 1 ms at each reading: the request is "slow" there too.
  // Under Wine the real clock counts: these folders take it some seconds.
  RUN_HOST(run, "progress", {"clock 0 1", "answer 2 {0-f}\\{0-ff}"});
  EXPECT_EQ(Folders(run.tree), 16u + 16u * 256u);  // of 4,096 paths
  std::vector<size_t> progress = Messages(run.trace, false);
  ASSERT_GE(progress.size(), 1u) << Shown(run);
  size_t refresh = Find(run.trace, 0, "RestoreScreenArea h1");
  for (size_t at : progress) {
    const std::string& line = run.trace[at];
    EXPECT_TRUE(Has(line, "ShowMessage flags=0 help=null items=") && Has(line, " of 4,096 paths done, ") &&
                Has(line, " count=5 buttons=0"))
        << line;
    EXPECT_LT(at, refresh) << line;
    // Drawn and returned from: nothing was answered.
    ASSERT_LT(at + 1, run.trace.size());
    EXPECT_FALSE(StartsWith(run.trace[at + 1], "  -> ")) << run.trace[at + 1];
  }
  EXPECT_TRUE(Messages(run.trace, true).empty()) << Shown(run);
  EXPECT_TRUE(RefreshFollows(run.trace, 0)) << Shown(run);
}

TEST(HostRequest, FailuresClosedByEscThenGoOnWithoutMessagesEndWithOneSummary) {
  // '<' cannot be in a name: each of the 301 folders fails with 123.
  RUN_HOST(run, "failure-flood", {"message -1", "message 2", "answer 2 {000-300}<"});
  EXPECT_TRUE(run.tree.empty());
  std::vector<size_t> asked = Messages(run.trace, true);
  ASSERT_EQ(asked.size(), 3u) << "the first failure, the question, the summary; " << Shown(run);
  struct Expected {
    std::vector<std::string> parts;
    std::string answer;
  };
  const Expected expected[] = {
      {{"ShowMessage flags=3 ", ",\"000<3c>\",", " count=4 buttons=1 lasterror=123"}, "  -> -1"},
      {{"ShowMessage flags=1 ", " count=6 buttons=3"}, "  -> 2"},
      {{"ShowMessage flags=3 ", ",\"300 ", ",\"001<3c>\",", " count=4 buttons=1 lasterror=123"},
       "  -> 0 (no answer left)"},
  };
  for (size_t i = 0; i < 3; ++i) {
    const std::string& line = run.trace[asked[i]];
    for (const std::string& part : expected[i].parts) EXPECT_TRUE(Has(line, part)) << "message " << i << ": " << line;
    ASSERT_LT(asked[i] + 1, run.trace.size());
    EXPECT_EQ(run.trace[asked[i] + 1], expected[i].answer) << "message " << i;
  }
  EXPECT_TRUE(RefreshFollows(run.trace, asked[2])) << Shown(run);
}

}  // namespace
}  // namespace host_runs

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  using host_runs::side;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string option = argv[i];
    if (option == "--side") side.name = argv[i + 1];
    else if (option == "--build") side.build = std::filesystem::absolute(argv[i + 1]);
    else break;
  }
  if ((side.name != "native" && side.name != "wine") || side.build.empty()) {
    std::fprintf(stderr, "usage: host_request_test --side native|wine --build BUILD [gtest options]\n");
    return 2;
  }
  return RUN_ALL_TESTS();
}
