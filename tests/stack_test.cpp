// How much stack the deepest request takes, shown on a thread whose stack is deliberately
// small. The expansion keeps one level of fixed buffers per brace group on the way to a
// path, and the input checks let one group through per two characters: "{}" repeated,
// with an open group at the end, is the deepest text that a work text of 259 characters
// can be (see docs/robustness.md).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "fake_host.h"
#include "make_folder.h"
#include "os_doubles.h"
#include "pattern.h"
#include "scratch_folder.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <pthread.h>
#endif

namespace {

// A quarter of the 1 MiB that a Windows thread reserves unless its program asks otherwise.
constexpr size_t smallStack = 256 * 1024;
// The part of it that is painted and watched: what the thread's own start leaves free.
constexpr size_t watched = smallStack - 24 * 1024;
constexpr unsigned char paint = 0xA5;

// Paints the stack below the caller's frame, from the top down so that a growing stack
// is touched in order, as it would grow anyway.
__attribute__((noinline)) void PaintBelow(const char* top) {
  volatile char* low = const_cast<volatile char*>(top) - watched;
  for (volatile char* at = const_cast<volatile char*>(top) - 512; at >= low; --at)
    *at = static_cast<char>(paint);
}

// The bytes below `top` that a run wrote at its deepest.
size_t UsedBelow(const char* top) {
  const unsigned char* low = reinterpret_cast<const unsigned char*>(top) - watched;
  size_t untouched = 0;
  while (untouched < watched && low[untouched] == paint) ++untouched;
  return watched - untouched;
}

struct Job {
  std::function<void()> run;
  size_t used = 0;
};

// Runs the job with its stack painted, and keeps how deep it went.
__attribute__((noinline)) void Measure(Job* job) {
  char top;
  PaintBelow(&top);
  job->run();
  job->used = UsedBelow(&top);
}

#ifdef _WIN32
DWORD WINAPI ThreadMain(void* job) {
  Measure(static_cast<Job*>(job));
  return 0;
}

// A thread that reserves only `smallStack`; going past it ends the process.
size_t RunOnSmallStack(std::function<void()> run) {
  Job job{std::move(run)};
  HANDLE thread =
      CreateThread(nullptr, smallStack, ThreadMain, &job, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
  EXPECT_NE(nullptr, thread);
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
  return job.used;
}
#else
void* ThreadMain(void* job) {
  Measure(static_cast<Job*>(job));
  return nullptr;
}

// A thread with exactly `smallStack` and a guard page below it: going past it ends the
// process.
size_t RunOnSmallStack(std::function<void()> run) {
  Job job{std::move(run)};
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  EXPECT_EQ(0, pthread_attr_setstacksize(&attributes, smallStack));
  pthread_t thread;
  EXPECT_EQ(0, pthread_create(&thread, &attributes, ThreadMain, &job));
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attributes);
  return job.used;
}
#endif

std::string Groups(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += "{}";
  return text;
}

class StackTest : public ::testing::Test {
 protected:
  void SetUp() override { host.Install(); }

  // One whole request for `typed`, on the small stack; its stack use in bytes.
  size_t RunRequest(const std::string& typed) {
    host.typed = typed;
    host.trace.clear();
    return RunOnSmallStack([] { RunMakeFolder(); });
  }

  // Expansion alone of `text`, on the small stack.
  size_t Expand(const std::string& text) {
    return RunOnSmallStack([&text] {
      char work[MAX_PATH] = {};
      std::memcpy(work, text.data(), text.size());
      Request request = {};
      request.listPath = [](Request*, const char*, size_t) {};
      StartRequest(&request, 0);
      ExpandPattern(&request, work);
    });
  }

  ScratchFolder folder;
  FakeHost host;
};

TEST_F(StackTest, TheDeepestRequestFitsASmallStack) {
  // 129 closed groups and a name: 259 characters, 130 passes, the deepest a text that
  // names a folder goes (130 groups fill the 259 characters with braces alone, a text
  // refused as naming nothing).
  const std::string deepest = Groups(129) + "a";
  ASSERT_EQ(259u, deepest.size());
  size_t deepestUse = RunRequest(deepest);
  ASSERT_FALSE(host.trace.empty());
  EXPECT_EQ(fake_trace::redrawOther, host.trace.back())
      << "the request ran to its refresh";
  EXPECT_TRUE(std::filesystem::is_directory("a")) << "the deepest pass made its folder";

  // One group fewer, and a name that exists already: the failure is reported from the
  // deepest pass, the host's message service included.
  MakeFile("ab");
  const std::string deepestReport = "ab" + Groups(128) + "{";
  ASSERT_EQ(259u, deepestReport.size());
  size_t reportUse = RunRequest(deepestReport);
  EXPECT_EQ(1, std::count_if(host.trace.begin(), host.trace.end(), [](const std::string& line) {
              return line.find("|ab|") != std::string::npos;
            }));

  // What one level costs, from two depths of the same text.
  size_t shallow = Expand(Groups(20) + "{");
  size_t deep = Expand(Groups(120) + "{");
  size_t perLevel = (deep - shallow) / 100;
  std::printf("stack: %zu bytes per level; deepest request %zu bytes, deepest report %zu bytes, "
              "of a %zu-byte stack\n",
              perLevel, deepestUse, reportUse, smallStack);
  RecordProperty("bytesPerLevel", static_cast<int>(perLevel));
  RecordProperty("deepestRequestBytes", static_cast<int>(std::max(deepestUse, reportUse)));
  EXPECT_GT(deep, shallow) << "the measurement sees the recursion";
  // A wide margin: the deepest request takes at most half of this small stack.
  EXPECT_LT(std::max(deepestUse, reportUse), smallStack / 2);
}

// Esc answered Stop deep down: every level returns at once, and the question shown from
// the deepest pass fits the same stack.
TEST_F(StackTest, AStopInsideTheDeepestRequestReturnsCleanly) {
  os_doubles::Reset();
  os_doubles::RecordCreateDirectory();
  os_doubles::UseFakeClock(0, 100);  // the keyboard is looked at before every folder
  os_doubles::UseConsoleInput();
  os_doubles::OnCreateDirectory([](const char*, int call) {
    if (call == 10) os_doubles::ConsoleInput().push_back(KeyEvent(VK_ESCAPE));
  });
  const std::string deep = Groups(126) + "{0-ff}";
  size_t use = RunRequest(deep);
  size_t calls = os_doubles::Calls().size();
  os_doubles::Reset();
  EXPECT_EQ(10u, calls);
  EXPECT_EQ(1, std::count_if(host.trace.begin(), host.trace.end(), [](const std::string& line) {
              return line.find("|m11|10 m19 256, 10 m22|") != std::string::npos;
            }));
  EXPECT_EQ(fake_trace::redrawOther, host.trace.back()) << "the request ran to its refresh";
  EXPECT_LT(use, smallStack / 2);
}

}  // namespace
