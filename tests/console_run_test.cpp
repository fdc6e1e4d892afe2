// The console program run in the test's own process, its system calls the doubles of
// os_doubles: which streams are consoles, what each write gets, the stop keys, the clock.
// The program keeps its state for the life of a process, as a program does, so each run
// is made in a child process of its own (a death test), which hands back a report.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "console.h"
#include "os_calls.h"
#include "os_doubles.h"
#include "scratch_folder.h"
#ifndef _WIN32
#include "stand_in.h"
#endif

namespace fs = std::filesystem;

namespace {

const char reportVariable[] = "DORVIK_CONSOLE_RUN_REPORT";
const char folderVariable[] = "DORVIK_CONSOLE_RUN_FOLDER";

#ifdef _WIN32
const char* const lineEnd = "\r\n";
#else
const char* const lineEnd = "\n";
#endif

std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + lineEnd;
  return text;
}

struct Report {
  int status = -1;
  std::vector<os_doubles::StreamWrite> writes;
  std::vector<std::string> notes;  // what a setup's observers saw
  std::string tree;  // what the run left in its folder

  std::string Written(int stream) const {
    std::string text;
    for (const os_doubles::StreamWrite& write : writes)
      if (write.stream == stream) text += write.text;
    return text;
  }
  // Both streams as one pipe would get them.
  std::string Interleaved() const {
    std::string text;
    for (const os_doubles::StreamWrite& write : writes) text += write.text;
    return text;
  }
};

std::vector<std::string> notes;  // the child's
std::string watchedEntry;        // its calls are noted at the end of the run

void Note(const std::string& note) { notes.push_back(note); }

void SetVariable(const char* name, const std::string& value) {
#ifdef _WIN32
  _putenv_s(name, value.c_str());
#else
  setenv(name, value.c_str(), 1);
#endif
}

void WriteReport(const std::string& path, int status) {
  std::ofstream out(path, std::ios::binary);
  out << status << "\n" << os_doubles::Writes().size() << "\n";
  for (const os_doubles::StreamWrite& write : os_doubles::Writes())
    out << write.stream << " " << write.console << " " << write.text.size() << "\n" << write.text;
  out << notes.size() << "\n";
  for (const std::string& note : notes) out << note << "\n";
}

Report ReadReport(const std::string& path) {
  Report report;
  std::ifstream in(path, std::ios::binary);
  size_t count = 0;
  in >> report.status >> count;
  for (size_t i = 0; i < count; ++i) {
    os_doubles::StreamWrite write;
    size_t size = 0;
    in >> write.stream >> write.console >> size;
    in.get();
    write.text.resize(size);
    in.read(&write.text[0], static_cast<std::streamsize>(size));
    report.writes.push_back(write);
  }
  in >> count;
  in.get();
  for (size_t i = 0; i < count; ++i) {
    std::string note;
    std::getline(in, note);
    report.notes.push_back(note);
  }
  return report;
}

// In the child: the program on `arguments` in the test's folder, over the doubles that
// `setup` puts in place after the streams' (neither a console unless it says otherwise).
[[noreturn]] void RunChild(const std::vector<std::string>& arguments,
                           const std::function<void()>& setup) {
  fs::current_path(std::getenv(folderVariable));
  os_doubles::Reset();
  os_doubles::UseConsoleOutput(false, false);
  os_doubles::UseEnvironment({});
  setup();
  std::vector<const char*> texts;
  for (const std::string& argument : arguments) texts.push_back(argument.c_str());
  int status = RunConsole(static_cast<int>(texts.size()), texts.data());
  if (!watchedEntry.empty()) Note(std::to_string(os_doubles::CallsOf(watchedEntry.c_str())));
  WriteReport(std::getenv(reportVariable), status);
  std::fflush(nullptr);
  std::_Exit(0);
}

// The program run in a child process, in a fresh current folder of its own. A child that
// ends otherwise than through the end of RunConsole (`exitStatus`) leaves no report but
// the tree.
Report RunProgram(const std::vector<std::string>& arguments, const std::function<void()>& setup = [] {},
                  int exitStatus = 0) {
  ScratchFolder folder;
  const std::string report = folder.path().string() + ".report";
  // A child made by re-running this test keeps the parent's folder and report.
  if (GTEST_FLAG_GET(internal_run_death_test).empty()) {
    std::remove(report.c_str());
    SetVariable(reportVariable, report);
    SetVariable(folderVariable, folder.path().string());
  }
  EXPECT_EXIT(RunChild(arguments, setup), ::testing::ExitedWithCode(exitStatus), "");
  Report result = ReadReport(report);
  result.tree = FolderTree();
  std::remove(report.c_str());
  return result;
}

class ConsoleRunTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

// A write that fails stops the run with status 1; what was made stays made, and what was
// listed of it before the failure stays listed.
TEST_F(ConsoleRunTest, AFailingWriteEndsTheRunWithStatus1AndKeepsWhatWasMade) {
  // On a console each line goes out at once: the second one fails.
  Report report = RunProgram({"-v", "a", "b", "c"}, [] {
    os_doubles::UseConsoleOutput(true, false);
    os_doubles::FailOutputWrites(2, ERROR_DISK_FULL);
  });
  EXPECT_EQ(1, report.status);
  EXPECT_EQ(Lines({"a"}), report.Written(1));
  EXPECT_NE(std::string::npos, report.Written(2).find("standard output takes no more"))
      << report.Written(2);
  EXPECT_EQ("a/\nb/\n", report.tree) << "b was made before its line failed, c never";

  // Into a file the lines wait in a buffer: its one write at the end fails.
  report = RunProgram({"-v", "a", "b", "c"}, [] { os_doubles::FailOutputWrites(1, ERROR_DISK_FULL); });
  EXPECT_EQ(1, report.status);
  EXPECT_EQ("", report.Written(1));
  EXPECT_NE(std::string::npos, report.Written(2).find("standard output takes no more"));
  EXPECT_EQ("a/\nb/\nc/\n", report.tree);
}
// A journal that takes no more stops the run with status 1, before the next folder.
TEST_F(ConsoleRunTest, AJournalThatTakesNoMoreStopsTheRun) {
  Report report = RunProgram({"--journal", "j.txt", "a", "b", "c"}, [] {
#ifndef _WIN32
    stand_in::SetDriveRoot(fs::current_path().string());  // where full paths lie
#endif
    os_doubles::FailFileWrites(3, ERROR_DISK_FULL);  // the header's, a's, then b's line
  });
  EXPECT_EQ(1, report.status);
  std::string errors = report.Written(2);
  EXPECT_EQ(0u, errors.find("dorvik: cannot write the journal \"j.txt\": ")) << errors;
  EXPECT_NE(std::string::npos, errors.find(" (112)" + std::string(lineEnd) +
                                           "dorvik: the journal takes no more; stopped; 2 folders made"))
      << errors;
  EXPECT_EQ("a/\nb/\nj.txt\n", report.tree) << "b was made before its line failed, c never";
}

// An outline's file in the run's folder, and its temporary file below the stand-in's drive.
void WriteOutline(const std::string& outline) {
  std::ofstream(fs::current_path() / "tree.txt", std::ios::binary) << outline;
#ifndef _WIN32
  stand_in::SetDriveRoot(fs::current_path().string());
  SetVariable("TMPDIR", fs::current_path().string());
#endif
}

BOOL(WINAPI* systemReadFile)(HANDLE, LPVOID, DWORD, LPDWORD, LPOVERLAPPED);

// The walk reads a line's record, 32 bytes, from the outline's temporary file; the second
// such read fails.
BOOL WINAPI FailSecondRecordRead(HANDLE handle, LPVOID data, DWORD size, LPDWORD read,
                                 LPOVERLAPPED overlapped) {
  static int records = 0;
  if (size == 32 && ++records == 2) {
    os.SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  return systemReadFile(handle, data, size, read, overlapped);
}

// The outline's judged lines wait in a temporary file: one that cannot be written makes
// nothing; one that cannot be read back ends the walk with status 1, what it made kept.
TEST_F(ConsoleRunTest, AnOutlineWhoseTemporaryFileFails) {
  Report report = RunProgram({"-t", "tree.txt", "x"}, [] {
    WriteOutline("a\n b\nc\n");
    os_doubles::FailFileWrites(1, ERROR_DISK_FULL);
  });
  EXPECT_EQ(2, report.status);
  EXPECT_EQ(0u, report.Written(2).find("dorvik: cannot keep the outline in a temporary file: "))
      << report.Written(2);
  EXPECT_NE(std::string::npos, report.Written(2).find(" (112); nothing was made")) << report.Written(2);
  EXPECT_EQ("tree.txt\n", report.tree);

  report = RunProgram({"-t", "tree.txt", "x"}, [] {
    WriteOutline("a\n b\nc\n");
    systemReadFile = os.ReadFile;
    os.ReadFile = FailSecondRecordRead;
  });
  EXPECT_EQ(1, report.status);
  EXPECT_EQ(0u, report.Written(2).find("dorvik: cannot read the outline's temporary file: "))
      << report.Written(2);
  EXPECT_NE(std::string::npos, report.Written(2).find(" (5)")) << report.Written(2);
  EXPECT_EQ("a/\ntree.txt\nx/\n", report.tree) << "a made, then b's line could not be read";
}

// The progress line counts the outline's paths, every line's below its parents'.
TEST_F(ConsoleRunTest, ProgressOfAnOutline) {
  Report report = RunProgram({"-t", "tree.txt"}, [] {
    WriteOutline("x{000-009}\n {0-9}\n");
    os_doubles::UseConsoleOutput(false, true);
    os_doubles::UseFakeClock(0, 100);
    os_doubles::RecordCreateDirectory();
  });
  EXPECT_EQ(0, report.status);
  // Each path here makes one folder: every drawing counts as many of each, up to 109
  // done before the last.
  std::string progress = report.Written(2);
  std::regex drawing("([0-9]+) of 110 paths done, ([0-9]+) folders? made");
  size_t drawings = 0;
  std::string last;
  for (auto at = std::sregex_iterator(progress.begin(), progress.end(), drawing);
       at != std::sregex_iterator(); ++at) {
    ++drawings;
    EXPECT_EQ((*at)[1].str(), (*at)[2].str()) << at->str();
    last = (*at)[1].str();
  }
  EXPECT_GT(drawings, 100u) << progress;
  EXPECT_EQ("109", last) << progress;
}

// A stop key: pressed during the third folder, at once or again right after.
void PressDuringTheThirdFolder(DWORD key, bool twice) {
  static DWORD pressed;
  static bool again;
  pressed = key;
  again = twice;
  os_doubles::UseFakeClock(0, 100);  // the keys are looked at before every folder
  os_doubles::OnCreateDirectory([](const char*, int call) {
    if (call != 3) return;
    PHANDLER_ROUTINE handler = os_doubles::ControlHandler();
    if (handler == nullptr) return Note("no handler");
    Note(handler(pressed) ? "taken" : "passed on");
    if (again) Note(handler(pressed) ? "taken again" : "passed on");
  });
}

// The first stop key asks the run to stop before its next folder, with the stop line and
// status 130; a second one ends the process at once, with 130 too.
TEST_F(ConsoleRunTest, StopKeys) {
  for (DWORD key : {static_cast<DWORD>(CTRL_C_EVENT), static_cast<DWORD>(CTRL_BREAK_EVENT)}) {
    SCOPED_TRACE(key == CTRL_C_EVENT ? "Ctrl+C" : "Ctrl+Break");
    Report report = RunProgram({"x{1-9}"}, [key] { PressDuringTheThirdFolder(key, false); });
    EXPECT_EQ(130, report.status);
    EXPECT_EQ(std::vector<std::string>{"taken"}, report.notes);
    EXPECT_EQ(0u, report.Written(2).find("dorvik: stopped")) << report.Written(2);
    EXPECT_EQ("x1/\nx2/\nx3/\n", report.tree);

    report = RunProgram({"x{1-9}"}, [key] { PressDuringTheThirdFolder(key, true); }, 130);
    EXPECT_EQ("x1/\nx2/\n", report.tree) << "ended within the third folder's call";
  }
}

// The progress line is drawn only where standard error is a console that shows nothing
// else: not with -q, not while the folders or the list go to the same screen. The closing
// line follows -v and every run that drew it, with the time once that is over 5 s.
TEST_F(ConsoleRunTest, ProgressOnlyWhereNothingElseIsShownAndTheClosingLine) {
  struct Case {
    std::vector<std::string> arguments;
    bool outputIsConsole;
    DWORD clockStep;      // ms a clock reading
    bool drawn;
    const char* closing;  // the pattern of standard error's last line; null: no closing line
  };
  const char* const timed = ", in [0-9]+\\.[0-9] s";
  const std::string made = std::string("dorvik: 100 folders made") + timed;
  const std::string listed = std::string("dorvik: 100 paths listed") + timed;
  const Case cases[] = {
      {{"x{000-099}"}, true, 100, true, made.c_str()},
      {{"-q", "x{000-099}"}, false, 100, false, nullptr},
      {{"-v", "x{000-099}"}, true, 100, false, made.c_str()},
      {{"-v", "x{000-099}"}, false, 100, true, made.c_str()},
      {{"--list", "x{000-099}"}, true, 100, false, nullptr},
      {{"--list", "x{000-099}"}, false, 100, true, listed.c_str()},
      // A clock that stands still: no progress, no closing line but -v's, and no time.
      {{"x{000-099}"}, false, 0, false, nullptr},
      {{"-v", "x{000-099}"}, false, 0, false, "dorvik: 100 folders made"},
      {{"-v", "x{0-1}\\{000-499}"}, false, 0, false, "dorvik: 1,002 folders made"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.front() + (c.outputIsConsole ? ", output a console" : "") +
                 ", clock step " + std::to_string(c.clockStep));
    Report report = RunProgram(c.arguments, [&c] {
      os_doubles::UseConsoleOutput(c.outputIsConsole, true);
      os_doubles::UseFakeClock(0, c.clockStep);
      os_doubles::RecordCreateDirectory();
    });
    EXPECT_EQ(0, report.status);
    const std::string errors = report.Written(2);
    EXPECT_EQ(c.drawn, errors.find(" of 100") != std::string::npos) << errors;
    if (c.closing == nullptr)
      EXPECT_EQ(std::string::npos, errors.find("dorvik: ")) << errors;
    else
      EXPECT_TRUE(std::regex_search(errors, std::regex(std::string("(^|[\r\n])") + c.closing + "\r?\n$")))
          << errors;
  }
}

TEST_F(ConsoleRunTest, CountOfAQuotedTextIsOne) {
  EXPECT_EQ(Lines({"1", "3"}), RunProgram({"--count", "\"x{1-3}\"", "x{1-3}"}).Written(1));
}

// On a console the names are shown as the characters they are: on Windows through the
// console's UTF-16, from the UTF-8 the program holds them in.
TEST_F(ConsoleRunTest, ANonAsciiNameOnTheConsole) {
  Report report = RunProgram({"-v", "caf\xC3\xA9"}, [] { os_doubles::UseConsoleOutput(true, false); });
  EXPECT_EQ(0, report.status);
  ASSERT_EQ(2u, report.writes.size()) << "the name, and the closing line";
#ifdef _WIN32
  EXPECT_TRUE(report.writes[0].console);
  EXPECT_EQ("caf\xC3\xA9\r\n", report.writes[0].text);
#else
  EXPECT_EQ("caf\xC3\xA9\n", report.writes[0].text);
#endif
}

#ifndef _WIN32
// Arguments that are not UTF-8 (here Latin-1) are refused, never taken as look-alikes,
// each told with the others refused, and nothing is made.
TEST_F(ConsoleRunTest, AnArgumentThatIsNotUtf8IsRefused) {
  Report report = RunProgram({"ok", "caf\xE9", "x}"});
  EXPECT_EQ(2, report.status);
  EXPECT_EQ(Lines({"dorvik: refused \"caf<E9>\": it is not UTF-8 (the byte E9 begins no character); nothing was made",
                   "dorvik: refused \"x}\": a closing brace has no opening one; nothing was made"}),
            report.Written(2));
  EXPECT_EQ("", report.tree);
}
#endif

// Into one pipe the lines come in the order of what happened.
TEST_F(ConsoleRunTest, FailureLinesStandInOrderWithTheFoldersMade) {
  Report report = RunProgram({"-v", "a", "b", "c"},
                             [] { os_doubles::FailCreateDirectory(2, ERROR_ACCESS_DENIED, false); });
  EXPECT_EQ(1, report.status);
  EXPECT_EQ(Lines({"a", "dorvik: cannot create \"b\": Access denied (5)", "c",
                   "dorvik: 2 folders made, 1 could not be made"}),
            report.Interleaved());
}

// Ctrl+C as the third line goes out; on a console each line goes out by itself.
OsCalls beforeThePress;
int linesOut = 0;
void PressAtTheThirdLine() {
  if (++linesOut == 3 && os_doubles::ControlHandler() != nullptr)
    os_doubles::ControlHandler()(CTRL_C_EVENT);
}
#ifdef _WIN32
BOOL WINAPI WriteAndPress(HANDLE output, const VOID* text, DWORD count, LPDWORD written, LPVOID reserved) {
  BOOL done = beforeThePress.WriteConsoleW(output, text, count, written, reserved);
  PressAtTheThirdLine();
  return done;
}
#else
BOOL WINAPI WriteAndPress(HANDLE handle, LPCVOID data, DWORD size, LPDWORD written, LPOVERLAPPED overlapped) {
  BOOL done = beforeThePress.WriteFile(handle, data, size, written, overlapped);
  if (handle == os.GetStdHandle(STD_OUTPUT_HANDLE)) PressAtTheThirdLine();
  return done;
}
#endif

TEST_F(ConsoleRunTest, NothingIsListedAfterAStop) {
  Report report = RunProgram({"--list", "x{1-9}"}, [] {
    os_doubles::UseConsoleOutput(true, false);
    os_doubles::UseFakeClock(0, 100);  // the keys are looked at before every path
    beforeThePress = os;
#ifdef _WIN32
    os.WriteConsoleW = WriteAndPress;
#else
    os.WriteFile = WriteAndPress;
#endif
  });
  EXPECT_EQ(130, report.status);
  EXPECT_EQ(Lines({"x1", "x2", "x3"}), report.Written(1));
  EXPECT_EQ(Lines({"dorvik: stopped; 3 paths listed"}), report.Written(2));
}


// ---- every entry of the table that the program calls, failed ----------------------------

// What a run finds in its folder before it starts.
enum Prepared { Nothing, AFolder, ATextsFile, AJournal };

void Prepare(Prepared prepared) {
#ifndef _WIN32
  stand_in::SetDriveRoot(fs::current_path().string());  // where full paths lie
  const std::string here = "C:";
#else
  const std::string here = fs::current_path().string();
#endif
  if (prepared == AFolder) fs::create_directories("a");
  if (prepared == ATextsFile) std::ofstream("t.txt", std::ios::binary) << "a" << lineEnd << "b" << lineEnd;
  if (prepared == AJournal) {
    fs::create_directories("u/v");
    std::ofstream("j.txt", std::ios::binary)
        << "# dorvik journal: the folders made, one a line; \"dorvik --undo FILE\" removes them"
        << lineEnd << here << "\\u" << lineEnd << here << "\\u\\v" << lineEnd;
  }
}

struct FailedCall {
  const char* entry;
  int nth;  // fails on this call, and on every later one when `fromThenOn`
  bool fromThenOn;
  DWORD code;
  Prepared prepared;
  std::vector<std::string> arguments;
  int status;
  std::string words;  // what standard error holds, among other lines
  std::string tree;   // what is there at the end
};

// The program names what failed (the system's words for the code, when it has them), keeps
// what it made, and ends with the status of what was left undone. Not here: the calls that
// cannot fail (GetLastError, SetLastError, GetTickCount, GetCurrentProcess, the case
// mappings), or whose failure is an answer (GetConsoleMode: not a console; GetStdHandle,
// GetConsoleOutputCP, GetOEMCP, GetEnvironmentVariableA: none); TerminateProcess ends a
// process that a second stop key has doomed.
TEST_F(ConsoleRunTest, EveryCallItMakesMayFail) {
  const FailedCall cases[] = {
      {"CreateDirectoryW", 2, false, ERROR_ACCESS_DENIED, Nothing, {"a", "b\\c"}, 1,
       "dorvik: cannot create \"b\": Access denied (5)", "a/\n"},
      {"GetFileAttributesW", 1, true, ERROR_ACCESS_DENIED, AFolder, {"--exist-ok", "a", "b"}, 1,
       "dorvik: cannot create \"a\": File already exists (183)", "a/\nb/\n"},
#ifdef _WIN32
      {"GetFullPathNameW", 1, true, ERROR_ACCESS_DENIED, Nothing, {"--journal", "j.txt", "a"}, 1,
       "dorvik: cannot write the full path of a folder made into the journal \"j.txt\": Access denied (5)",
       "a/\nj.txt\n"},
      {"CreateFileW", 1, false, ERROR_ACCESS_DENIED, Nothing, {"--journal", "j.txt", "a"}, 1,
       "dorvik: cannot write the journal \"j.txt\": Access denied (5)", ""},
      {"RemoveDirectoryW", 1, false, ERROR_ACCESS_DENIED, AJournal, {"--undo", "j.txt"}, 1,
       "\": Access denied (5)", "j.txt\nu/\nu/v/\n"},
      {"WideCharToMultiByte", 1, true, ERROR_INVALID_PARAMETER, Nothing, {"--list", "\xC3\xA9"}, 1,
       "\" in the output's code page", ""},
      {"MultiByteToWideChar", 1, true, ERROR_INVALID_PARAMETER, Nothing, {"b", "b"}, 1,
       "dorvik: cannot create \"b\": error (183)", "b/\n"},
#else
      {"GetFileAttributesA", 1, true, ERROR_ACCESS_DENIED, AJournal, {"--undo", "j.txt"}, 1,
       "dorvik: kept \"C:\\u\\v\": Access denied (5)", "j.txt\nu/\nu/v/\n"},
      {"GetFullPathNameA", 1, true, ERROR_ACCESS_DENIED, Nothing, {"--journal", "j.txt", "a"}, 1,
       "dorvik: cannot write the full path of a folder made into the journal \"j.txt\": Access denied (5)",
       "a/\nj.txt\n"},
      {"CreateFileA", 1, false, ERROR_ACCESS_DENIED, Nothing, {"--journal", "j.txt", "a"}, 1,
       "dorvik: cannot write the journal \"j.txt\": Access denied (5)", ""},
      {"RemoveDirectoryA", 1, false, ERROR_ACCESS_DENIED, AJournal, {"--undo", "j.txt"}, 1,
       "dorvik: kept \"C:\\u\\v\": Access denied (5)", "j.txt\nu/\nu/v/\n"},
#endif
      {"GetCurrentDirectoryW", 1, true, ERROR_ACCESS_DENIED, Nothing, {"a"}, 1,
       "dorvik: cannot create \"a\": ", ""},
      {"ReadFile", 1, true, ERROR_SHARING_VIOLATION, ATextsFile, {"-f", "t.txt"}, 2,
       "dorvik: cannot read \"t.txt\": Sharing violation (32); nothing was made", "t.txt\n"},
      {"ReadFile", 1, true, ERROR_SHARING_VIOLATION, AJournal, {"--undo", "j.txt"}, 2,
       "dorvik: cannot read the journal \"j.txt\": Sharing violation (32); nothing was removed",
       "j.txt\nu/\nu/v/\n"},
      {"SetFilePointer", 1, true, ERROR_INVALID_HANDLE, ATextsFile, {"-f", "t.txt"}, 2,
       "dorvik: cannot read again \"t.txt\": Invalid handle (6); nothing was made", "t.txt\n"},
      {"SetFilePointer", 1, true, ERROR_INVALID_HANDLE, AJournal, {"--undo", "j.txt"}, 2,
       "dorvik: cannot read the journal \"j.txt\": Invalid handle (6); nothing was removed",
       "j.txt\nu/\nu/v/\n"},
      {"GetTempPathA", 1, true, ERROR_ACCESS_DENIED, Nothing, {"-f", "-"}, 2,
       "dorvik: cannot keep standard input in a temporary file: Access denied (5); nothing was made", ""},
      {"WriteFile", 1, false, ERROR_DISK_FULL, Nothing, {"--journal", "j.txt", "a"}, 1,
       "dorvik: cannot write the journal \"j.txt\": ", "j.txt\n"},
      {"FormatMessageA", 1, true, ERROR_ACCESS_DENIED, AFolder, {"a"}, 1,
       "dorvik: cannot create \"a\": error (183)", "a/\n"},
      // Not seen, and nothing lost: a journal's lines are written before it is closed, and
      // without the stop keys' handler Ctrl+C ends the program as the system does.
      {"CloseHandle", 1, true, ERROR_INVALID_HANDLE, Nothing, {"--journal", "j.txt", "a"}, 0, "",
       "a/\nj.txt\n"},
      {"SetConsoleCtrlHandler", 1, true, ERROR_ACCESS_DENIED, Nothing, {"a"}, 0, "", "a/\n"},
  };
  for (const FailedCall& c : cases) {
    std::string about = std::string(c.entry) + " on call " + std::to_string(c.nth) +
                        (c.fromThenOn ? " on" : "") + ", " + c.arguments.front();
    SCOPED_TRACE(about);
    Report report = RunProgram(c.arguments, [&c] {
      Prepare(c.prepared);
      ASSERT_TRUE(os_doubles::FailCall(c.entry, c.nth, c.code, c.fromThenOn));
      watchedEntry = c.entry;
    });
    EXPECT_EQ(c.status, report.status);
    EXPECT_NE(std::string::npos, report.Written(2).find(c.words)) << report.Written(2);
    EXPECT_EQ(c.tree, report.tree);
    // No ASSERT in the loop: a death test's child runs the loop up to its own case.
    EXPECT_EQ(1u, report.notes.size());
    if (!report.notes.empty()) EXPECT_GE(std::stoi(report.notes[0]), c.nth) << "the failing call was made";
  }
  EXPECT_FALSE(os_doubles::FailCall("GetACP", 1, 0)) << "no entry of that name";
}

}  // namespace
