// How often a listing request reads the clock and polls, on a clock of the test's own
// that the listing hook moves on by what each path is to cost: the reading is rare while
// paths are fast, and the polls still come in time when the paths are, or become, slow.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "os_calls.h"
#include "pattern.h"

namespace {

struct Case {
  const char* name;
  uint64_t fastPaths;        // paths that take `fastMicroseconds` each, then
  uint64_t fastMicroseconds;
  uint64_t slowMicroseconds;  // the cost of each path after them
  uint64_t stopAt;            // the hook stops the request at this path
  DWORD settled;              // from this time on (ms) polls are at most `maxGap` apart
  DWORD maxGap;
  uint64_t maxReadings;
};

uint64_t microseconds = 0;
uint64_t readings = 0;
const Case* running = nullptr;
struct Poll {
  DWORD time;
  uint64_t pathsDone;
};
std::vector<Poll> polls;
uint64_t listed = 0;

DWORD Now() { return static_cast<DWORD>(microseconds / 1000); }

DWORD WINAPI FakeTickCount() {
  ++readings;
  return Now();
}

void RecordPoll(Request* request) { polls.push_back({Now(), request->pathsDone}); }

void ListPath(Request* request, const char*, size_t) {
  ++listed;
  microseconds += listed <= running->fastPaths ? running->fastMicroseconds : running->slowMicroseconds;
  if (listed == running->stopAt) request->stop = true;
}

TEST(RequestClock, ReadRarelyWhilePathsAreFastPolledInTimeWhenSlow) {
  const Case cases[] = {
      // 10 µs a path: one reading in 256 paths, polls every 100 ms and a stride late at most.
      {"fast", 300000, 10, 10, 300000, 0, 104, 300000 / 256 + 20},
      // A disk that takes 50 ms a folder: a reading each path.
      {"slow", 0, 0, 50000, 100, 0, 150, 101},
      // Fast, then at once 1 ms a path: the first stride of slow paths is late, by 256
      // ms at most, and the stride fits the pace again from then on.
      {"slowing", 200000, 0, 1000, 203000, 400, 125, 200000 / 256 + 300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    running = &c;
    microseconds = 1000000;  // the clock does not start at 0
    readings = 0;
    listed = 0;
    polls.clear();
    os.GetTickCount = FakeTickCount;
    Request request = {};
    request.listPath = ListPath;
    request.poll = RecordPoll;
    StartRequest(&request, 0);
    char text[MAX_PATH] = "{0000000-9999999}";
    ExpandPattern(&request, text);
    RestoreOsCalls();

    EXPECT_EQ(c.stopAt, listed) << "a stop is seen before the next path";
    EXPECT_LE(readings, c.maxReadings);
    ASSERT_FALSE(polls.empty());
    EXPECT_EQ(0u, polls[0].pathsDone) << "the first poll comes before the first path";
    DWORD start = 1000;
    bool progressDue = false;
    for (size_t i = 1; i < polls.size(); ++i) {
      DWORD gap = polls[i].time - polls[i - 1].time;
      EXPECT_GE(gap, pollInterval);
      if (polls[i - 1].time - start >= c.settled) EXPECT_LE(gap, c.maxGap) << "at " << polls[i].time - start << " ms";
      // The poll that may draw the progress: due at 0.5 s, or 100 ms after the poll
      // before it, and late by a stride at most.
      DWORD time = polls[i].time - start;
      if (!progressDue && time >= progressDelay) {
        progressDue = true;
        DWORD due = std::max<DWORD>(progressDelay, polls[i - 1].time - start + pollInterval);
        EXPECT_LE(time, due + c.maxGap - pollInterval) << "the progress due time";
      }
    }
    EXPECT_TRUE(progressDue);
  }
}

// A list block changes nothing of the clock: the engine's loop that puts lines into it
// reads the clock after as many paths as the hook's would, and a poll's stop ends it as
// soon. The clock here is the count of paths done, 3 µs each.
const Request* timed = nullptr;
std::vector<uint64_t> readAt;  // the paths done at each reading

DWORD WINAPI TickOfPathsDone() {
  readAt.push_back(timed->pathsDone);
  return static_cast<DWORD>(1000 + timed->pathsDone * 3 / 1000);
}

void StopAtThreeSeconds(Request* request) {
  if (os.GetTickCount() >= 4000) request->stop = true;
}

void WriteOutBlock(Request* request, const char*, size_t) {
  if (request->listBlock != nullptr) request->listBlock->used = 0;
}

TEST(RequestClock, AListBlockReadsTheClockAsTheHookDoes) {
  std::vector<uint64_t> readings[2];
  uint64_t done[2];
  for (int withBlock = 0; withBlock < 2; ++withBlock) {
    static char bytes[8192];
    ListBlock block = {bytes, 0, 4096, false, {'\n', 0}, 1};
    Request request = {};
    request.listPath = WriteOutBlock;
    request.listBlock = withBlock ? &block : nullptr;
    request.poll = StopAtThreeSeconds;
    timed = &request;
    readAt.clear();
    os.GetTickCount = TickOfPathsDone;
    StartRequest(&request, 0);
    char text[MAX_PATH] = "{0000000-9999999}";
    ExpandPattern(&request, text);
    RestoreOsCalls();
    readings[withBlock] = readAt;
    done[withBlock] = request.pathsDone;
  }
  EXPECT_EQ(readings[0], readings[1]);
  EXPECT_EQ(done[0], done[1]);
  EXPECT_GT(done[0], 900000u) << "three seconds of paths";
  EXPECT_LT(done[0], 1100000u);
}

}  // namespace
