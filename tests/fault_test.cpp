// Whole requests meeting file-system faults: each failure is reported once with its code
// as the thread's last error, the run goes on to the refresh, and nothing that existed
// before is changed. Real faults run in both builds (the Windows one under Wine, on its
// real file system), and so do injected ones, put into the module's table of Win32 calls.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "exports.h"
#include "fake_host.h"
#include "os_doubles.h"
#include "scratch_folder.h"
#include "startup.h"

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>

#include "stand_in.h"
#endif

namespace fs = std::filesystem;

namespace {

// Every entry below the current folder: a folder maps to "/", a file to its contents.
using Tree = std::map<std::string, std::string>;

Tree Snapshot() {
  Tree tree;
  for (const auto& entry : fs::recursive_directory_iterator(".")) {
    std::string name = entry.path().lexically_relative(".").generic_string();
    if (entry.is_directory()) {
      tree[name] = "/";
    } else {
      std::ifstream file(entry.path(), std::ios::binary);
      tree[name] = std::string(std::istreambuf_iterator<char>(file), {});
    }
  }
  return tree;
}

void WriteFile(const std::string& name, const std::string& contents) {
  std::ofstream(name, std::ios::binary) << contents;
}

using Failures = std::vector<std::pair<std::string, int>>;

// The creation failures a trace reports: the name shown and the last error at that moment.
Failures FailuresIn(const std::vector<std::string>& trace) {
  Failures failures;
  std::string name;
  int error = 0;
  for (const std::string& line : trace)
    if (fake_trace::IsFailure(line, &name, &error)) failures.emplace_back(name, error);
  return failures;
}

class FaultTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host.Install();
    host.panelFromFolder = true;
    createUppercase = createCapitalized = 0;
    os_doubles::Reset();
    // What every scenario must leave as it was.
    fs::create_directory("keep");
    WriteFile("keep/note.txt", "first words\n");
    WriteFile("file.txt", "contents");
  }

  void TearDown() override { os_doubles::Reset(); }

  // Runs the request for `typed` and checks that it ended with the refresh and that the
  // tree afterwards is the tree before plus exactly the folders `added`.
  Failures Request(const std::string& typed, std::vector<std::string> added) {
    Tree before = Snapshot();
    host.typed = typed;
    host.trace.clear();
    OpenPlugin(0, 0);
    ExpectRefreshed(host.trace);
    ExpectOnlyAdded(before, Snapshot(), std::move(added));
    return FailuresIn(host.trace);
  }

  static void ExpectRefreshed(const std::vector<std::string>& trace) {
    auto count = [&trace](const std::string& start) {
      return std::count_if(trace.begin(), trace.end(), [&start](const std::string& line) {
        return line.compare(0, start.size(), start) == 0;
      });
    };
    EXPECT_EQ(1, count("SaveScreenArea")) << "the screen is saved once";
    EXPECT_EQ(1, count("RestoreScreenArea")) << "and restored once";
    ASSERT_GE(trace.size(), 6u);
    EXPECT_EQ(fake_trace::redrawOther, trace.back()) << "both panels redrawn";
    EXPECT_EQ(0u, trace[trace.size() - 6].find("RestoreScreenArea"));
  }

  static void ExpectOnlyAdded(const Tree& before, const Tree& after,
                              std::vector<std::string> added) {
    for (const auto& entry : before) {
      auto found = after.find(entry.first);
      if (found == after.end())
        ADD_FAILURE() << entry.first << " is gone";
      else
        EXPECT_EQ(entry.second, found->second) << entry.first << " was changed";
    }
    std::vector<std::string> made;
    for (const auto& entry : after)
      if (before.count(entry.first) == 0) made.push_back(entry.first);
    std::sort(added.begin(), added.end());
    EXPECT_EQ(added, made) << "what the request made";
  }

  ScratchFolder folder;
  FakeHost host;
};

TEST_F(FaultTest, AFileWhereAParentFolderShouldBe) {
  WriteFile("f", "not a folder");
  // f passes as existing; nothing can go below it.
  EXPECT_EQ((Failures{{"f\\a", 3}, {"f\\a\\c", 3}, {"f\\b", 3}, {"f\\b\\c", 3}}),
            Request("f\\{a;b}\\c", {}));
}

TEST_F(FaultTest, TheFinalFolderExists) {
  fs::create_directory("have");
  WriteFile("have/inside.txt", "kept");
  EXPECT_EQ((Failures{{"have", 183}}), Request("{have;new}", {"new"}));
  // A trailing backslash names the same folder.
  EXPECT_EQ((Failures{{"keep", 183}, {"keep", 183}}), Request("keep;keep\\", {}));
}

TEST_F(FaultTest, NamesTheFileSystemRefuses) {
  // The folders along the path are made; each refused name is reported alone. (A colon
  // is no such character here: Wine takes "x:y" as a name.)
  Failures expected;
  for (const char* parent : {"ok1", "ok2"})
    for (const char* name : {"x<", "x>", "x\"", "x|", "x?", "x*"})
      expected.emplace_back(std::string(parent) + "\\" + name, 123);
  EXPECT_EQ(expected, Request("ok{1-2}\\{x<;x>;x\";x|;x?;x*}", {"ok1", "ok2"}));
}

TEST_F(FaultTest, ANameTooLongForTheFileSystem) {
  // 256 characters in one name: past what the file system holds, within the 259 of a path.
#ifdef _WIN32
  const int tooLong = 2;  // what Wine answers
#else
  const int tooLong = ERROR_FILENAME_EXCED_RANGE;
#endif
  const std::string name(256, 'n');
  EXPECT_EQ((Failures{{"l\\" + name, tooLong}}), Request("l\\" + name, {"l"}));
}

TEST_F(FaultTest, ThousandsOfFailuresInOneRequest) {
  WriteFile("f", "in the way");
  Failures failures = Request("f\\{0000-2999}", {});
  ASSERT_EQ(3000u, failures.size());
  for (int i = 0; i < 3000; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "f\\%04d", i);
    EXPECT_EQ(std::make_pair(std::string(name), 3), failures[i]);
  }
}

TEST_F(FaultTest, AnInjectedFailureInTheMiddleIsReportedOnceWithItsCode) {
  for (DWORD code : {ERROR_ACCESS_DENIED, ERROR_DISK_FULL, ERROR_SHARING_VIOLATION,
                     ERROR_PATH_NOT_FOUND, ERROR_WRITE_PROTECT, ERROR_FILENAME_EXCED_RANGE}) {
    SCOPED_TRACE(code);
    const std::string run = "r" + std::to_string(code) + "_";
    os_doubles::Reset();
    // The calls go r_1, r_1\in, r_2, r_2\in, r_3, ...: the fifth is r_3. Below it the
    // real file system finds no parent.
    os_doubles::FailCreateDirectory(5, code, false);
    EXPECT_EQ((Failures{{run + "3", static_cast<int>(code)}, {run + "3\\in", 3}}),
              Request(run + "{1-5}\\in", {run + "1", run + "1/in", run + "2", run + "2/in",
                                          run + "4", run + "4/in", run + "5", run + "5/in"}));
  }
}

// Each call the request makes, failed by name. A folder that cannot be made is reported
// with the code and the rest go on; a failed look at the keys misses an Esc, and one in
// the refresh leaves the cursor where it was; either way every folder is made and the
// panels are read again.
TEST_F(FaultTest, EachCallOfTheRequestMayFail) {
  struct Case {
    const char* entry;
    int nth;
    bool fromThenOn;
    bool escapeWaiting;
    Failures failures;
  };
  const Case cases[] = {
      {"CreateDirectoryA", 2, false, false, {{"b", 5}}},
      {"MultiByteToWideChar", 1, true, false, {}},
      {"CompareStringOrdinal", 1, true, false, {}},
      {"GetStdHandle", 1, true, true, {}},
      {"GetNumberOfConsoleInputEvents", 1, true, true, {}},
      {"PeekConsoleInputA", 1, true, true, {}},
      {"ReadConsoleInputA", 1, true, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    os_doubles::Reset();
    os_doubles::UseConsoleInput();
    if (c.escapeWaiting) os_doubles::ConsoleInput().push_back(KeyEvent(VK_ESCAPE));
    ASSERT_TRUE(os_doubles::FailCall(c.entry, c.nth, ERROR_ACCESS_DENIED, c.fromThenOn));
    const std::string run = std::string(c.entry) + "_";
    Failures failures = c.failures;
    std::vector<std::string> added;
    for (const char* name : {"a", "b", "c"})
      if (c.failures.empty() || c.failures[0].first != name) added.push_back(run + name);
    for (auto& failure : failures) failure.first = run + failure.first;
    EXPECT_EQ(failures, Request(run + "a;" + run + "b;" + run + "c", added));
    EXPECT_GE(os_doubles::CallsOf(c.entry), c.nth) << "the failing call was made";
    for (const std::string& line : host.trace) EXPECT_FALSE(fake_trace::IsModuleMessage(line) && c.failures.empty()) << line;
  }
}

TEST_F(FaultTest, AFullDiskFailsEveryCallFromThenOn) {
  os_doubles::FailCreateDirectory(3, ERROR_DISK_FULL, true);
  Failures expected;
  for (int i = 3; i <= 2000; ++i) expected.emplace_back("full" + std::to_string(i), 112);
  EXPECT_EQ(expected, Request("full{1-2000}", {"full1", "full2"}));
}

#ifndef _WIN32
// Root may write into any folder whatever its bits, and the tests run as root: the
// request then runs in a child process that has given up root, as an ordinary user
// would run the host.
TEST_F(FaultTest, AFolderWithoutWritePermission) {
  fs::create_directory("shared");
  fs::permissions("shared", fs::perms::all);
  fs::create_directory("locked");
  WriteFile("locked/inside.txt", "kept");
  fs::permissions("locked", fs::perms::owner_read | fs::perms::owner_exec |
                                fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec);
  Tree before = Snapshot();

  int pipeEnds[2];
  ASSERT_EQ(0, pipe(pipeEnds));
  pid_t child = fork();
  ASSERT_NE(-1, child);
  if (child == 0) {
    close(pipeEnds[0]);
    const uid_t nobody = 65534;
    bool dropped = geteuid() != 0 || (setgid(nobody) == 0 && setuid(nobody) == 0);
    if (dropped) {
      host.typed = "{shared;locked}\\new";
      host.trace.clear();
      OpenPlugin(0, 0);
    }
    std::string out;
    for (const std::string& line : host.trace) out += line + "\n";
    if (write(pipeEnds[1], out.data(), out.size()) != static_cast<ssize_t>(out.size())) _exit(2);
    _exit(dropped ? 0 : 1);
  }
  close(pipeEnds[1]);
  std::string out;
  char buffer[4096];
  for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) out.append(buffer, got);
  close(pipeEnds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child could not give up root";

  std::vector<std::string> trace;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) trace.push_back(line);
  ExpectRefreshed(trace);
  EXPECT_EQ((Failures{{"locked\\new", 5}}), FailuresIn(trace));
  ExpectOnlyAdded(before, Snapshot(), {"shared/new"});
}
#endif

}  // namespace
