// The console program run in the test's own process, its system calls the doubles of
// os_doubles: which streams are consoles, what each write gets, the stop keys, the clock.
// The program keeps its state for the life of a process, as a program does, so each run
// is made in a child process of its own (a death test), which hands back a report.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <set>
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
  os_doubles::UseUiLanguage(MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT));
  setup();
  std::vector<const char*> texts;
  for (const std::string& argument : arguments) texts.push_back(argument.c_str());
  int status = RunConsole(static_cast<int>(texts.size()), texts.data());
  if (!watchedEntry.empty()) Note(std::to_string(os_doubles::CallsOf(watchedEntry.c_str())));
  WriteReport(std::getenv(reportVariable), status);
  std::fflush(nullptr);
  std::_Exit(0);
}

// The program run in a child process in `folder`, the current one. A child that ends
// otherwise than through the end of RunConsole (`ended` takes its status) leaves no
// report but the tree, which is not read `withoutTree` (one deeper than the test's own
// file calls reach).
template <typename Ended>
Report RunIn(const fs::path& folder, const std::vector<std::string>& arguments,
             const std::function<void()>& setup, Ended ended, bool withoutTree = false) {
  const std::string report = folder.string() + ".report";
  // A child made by re-running this test keeps the parent's folder and report.
  if (GTEST_FLAG_GET(internal_run_death_test).empty()) {
    std::remove(report.c_str());
    SetVariable(reportVariable, report);
    SetVariable(folderVariable, folder.string());
  }
  EXPECT_EXIT(RunChild(arguments, setup), ended, "");
  Report result = ReadReport(report);
  if (!withoutTree) result.tree = FolderTree();
  std::remove(report.c_str());
  return result;
}

// The program run in a child process, in a fresh current folder of its own.
Report RunProgram(const std::vector<std::string>& arguments, const std::function<void()>& setup = [] {},
                  int exitStatus = 0) {
  ScratchFolder folder;
  return RunIn(folder.path(), arguments, setup, ::testing::ExitedWithCode(exitStatus));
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
    os_doubles::FailFileWrites(4, ERROR_DISK_FULL);  // the header's, the run's, a's, then b's line
  });
  EXPECT_EQ(1, report.status);
  std::string errors = report.Written(2);
  EXPECT_EQ(0u, errors.find("dorvik: cannot write the journal \"j.txt\": ")) << errors;
  EXPECT_NE(std::string::npos, errors.find(" (112)" + std::string(lineEnd) +
                                           "dorvik: the journal takes no more; stopped; 1 folder made"))
      << errors;
  EXPECT_EQ("a/\nj.txt\n", report.tree) << "b is not asked for once its line failed";
}

// A write that takes part of a line, on a disk that fills, is noticed: the line's rest is
// written again, and the write that takes none names the cause, whatever the last error
// said before.
TEST_F(ConsoleRunTest, AShortWriteOfTheJournalIsNoticed) {
  Report report = RunProgram({"--journal", "j.txt", "a", "b", "c"}, [] {
#ifndef _WIN32
    stand_in::SetDriveRoot(fs::current_path().string());
#endif
    os_doubles::ShortFileWrites(4);  // b's line
    os.SetLastError(ERROR_ENVVAR_NOT_FOUND);
  });
  EXPECT_EQ(1, report.status);
  std::string errors = report.Written(2);
  EXPECT_EQ(0u, errors.find("dorvik: cannot write the journal \"j.txt\": ")) << errors;
  EXPECT_NE(std::string::npos, errors.find(" (112)" + std::string(lineEnd) +
                                           "dorvik: the journal takes no more; stopped; 1 folder made"))
      << errors;
  EXPECT_EQ(std::string::npos, errors.find("(203)")) << errors;
  EXPECT_EQ("a/\nj.txt\n", report.tree) << "b is not asked for once its line was cut";
}

// ---- The journal against a kill, undo's refusals and links --------------------------

const int killedStatus = 77;

void UseFolderAsDrive() {
#ifndef _WIN32
  stand_in::SetDriveRoot(fs::current_path().string());  // where full paths lie
#endif
}

// The program's own full path of the current folder, as a journal names it.
std::string ProgramFolder() {
#ifdef _WIN32
  wchar_t wide[4096];
  DWORD length = GetFullPathNameW(L".", 4096, wide, nullptr);
  std::string text;
  for (DWORD i = 0; i < length; ++i) text += static_cast<char>(wide[i]);  // ASCII here
  return text;
#else
  char full[4096];
  DWORD length = GetFullPathNameA(".", sizeof full, full, nullptr);
  return std::string(full, length);
#endif
}

// The same with its final backslash: where a name goes after it.
std::string Here() {
  std::string here = ProgramFolder();
  return here.back() == '\\' ? here : here + "\\";
}

std::string ReadBytes(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

// The folders a journal names as made, relative to its run's folder and with slashes as
// FolderTree writes them: each folder line that no retraction follows.
std::set<std::string> NamedFolders(const std::string& journal) {
  std::vector<std::string> lines = SplitLines(journal);
  std::set<std::string> named;
  std::string prefix;
  for (size_t i = 1; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (line.rfind("# a run in ", 0) == 0) {
      prefix = line.substr(11);
      if (prefix.back() != '\\') prefix += '\\';
      continue;
    }
    if (line.rfind("# not made: ", 0) == 0) continue;
    if (i + 1 < lines.size() && lines[i + 1] == "# not made: " + line) continue;
    std::string relative = line.compare(0, prefix.size(), prefix) == 0 ? line.substr(prefix.size()) : line;
    std::replace(relative.begin(), relative.end(), '\\', '/');
    named.insert(relative + "/");
  }
  return named;
}

std::set<std::string> FoldersOf(const std::string& tree) {
  std::set<std::string> folders;
  for (const std::string& line : SplitLines(tree))
    if (!line.empty() && line.back() == '/') folders.insert(line);
  return folders;
}

bool EndedOrKilled(int status) {
  return ::testing::ExitedWithCode(0)(status) || ::testing::ExitedWithCode(killedStatus)(status);
}

// A run killed after each call on files in turn: every folder it made is named by its
// journal, and no folder named was there before (old\q is old's Q, after enough names in
// old for the journal to read the folder once); undo then leaves the tree as it was.
TEST_F(ConsoleRunTest, AJournalKeepsItsWordWhereverTheRunIsKilled) {
  const std::vector<std::string> run = {"--journal", "j.txt", "old\\{a-h}", "old\\q", "f\\x", "new\\n1", "old"};
  const std::string before = "f\nold/\nold/Q/\n";
  bool ended = false;
  for (int calls = 1; !ended && calls < 400; ++calls) {
    SCOPED_TRACE("killed after call " + std::to_string(calls));
    ScratchFolder folder;
    fs::create_directories("old/Q");
    MakeFile("f");
    Report killed = RunIn(folder.path(), run, [calls] {
      UseFolderAsDrive();
      os_doubles::EndAfterFileCalls(calls, killedStatus);
    }, EndedOrKilled);
    ended = killed.status != -1;
    if (ended) EXPECT_EQ(1, killed.status) << "f\\x cannot be made, nor old again";
    std::string journal = ReadBytes("j.txt");
    std::set<std::string> made = FoldersOf(killed.tree);
    made.erase("old/");
    made.erase("old/Q/");
    std::set<std::string> named = NamedFolders(journal);
    for (const std::string& folderMade : made)
      EXPECT_EQ(1u, named.count(folderMade)) << folderMade << " made but not named:\n" << journal;
    EXPECT_EQ(0u, named.count("old/")) << journal;
    EXPECT_EQ(0u, named.count("old/q/") + named.count("old/Q/")) << journal;
    bool hasHeader = journal.find('\n') != std::string::npos;
    Report undone = RunIn(folder.path(), {"--undo", "j.txt"}, UseFolderAsDrive, ::testing::ExitedWithCode(0));
    EXPECT_EQ(hasHeader ? 0 : 2, undone.status) << undone.Written(2);
    if (!hasHeader) EXPECT_TRUE(made.empty()) << "a folder made before the journal's header";
    std::string left = undone.tree;
    if (left.find("j.txt\n") != std::string::npos) left.erase(left.find("j.txt\n"), 6);
    EXPECT_EQ(before, left) << undone.Written(2);
  }
  EXPECT_TRUE(ended) << "the run never ended";
}

decltype(OsCalls::FindNextFileW) systemFindNextFile = nullptr;
bool ghostGiven = false;

// A listing whose first entry after "." is a folder that is not there: "Z1".
BOOL WINAPI FindNextWithAGhost(HANDLE find, LPWIN32_FIND_DATAW entry) {
  if (ghostGiven) return systemFindNextFile(find, entry);
  ghostGiven = true;
  *entry = WIN32_FIND_DATAW();
  entry->dwFileAttributes = FILE_ATTRIBUTE_DIRECTORY;
  entry->cFileName[0] = 'Z';
  entry->cFileName[1] = '1';
  return TRUE;
}

// Many folders made side by side in a folder that was there: the journal looks for a few
// names, then reads the folder's entries once and takes its answers from them, letter case
// ignored in any script; a name among them is looked at again, as it may be gone. Either
// way the journal names every folder made and none that was there, and undo takes back
// the run.
TEST_F(ConsoleRunTest, AJournalReadsAFolderOfManyNamesOnce) {
  enum Listing { Read, Refused, Ghost };
  const struct {
    const char* about;
    Listing listing;
  } cases[] = {{"the folder read", Read}, {"the folder cannot be read", Refused}, {"a name gone since", Ghost}};
  // 52 names of old, then two that were there before the run in other letter case, and
  // one of the 52 made after old was read, again.
  const std::vector<std::string> run = {"--journal", "j.txt", "old\\{a-z}{0-1}", "old\\q7",
                                        "old\\\xD1\x84\xD0\xBE\xD1\x82\xD0\xBE"};
  std::string there = "old/\nold/Q7/\n";
#ifdef _WIN32
  there += "old/a long name/\n";  // and its short name, which Windows finds it by
#endif
  there += "old/\xD0\xA4\xD0\x9E\xD0\xA2\xD0\x9E/\n";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.about);
    ScratchFolder folder;
    std::vector<std::string> arguments = run;
    for (const std::string& name : FoldersOf(there)) fs::create_directories(fs::u8path(name));
#ifdef _WIN32
    wchar_t shortName[MAX_PATH];
    DWORD length = GetShortPathNameW(L"old\\a long name", shortName, MAX_PATH);
    ASSERT_TRUE(length > 4 && length < MAX_PATH);
    arguments.push_back(std::string(shortName, shortName + length));  // old\A_LO~1, ASCII
#endif
    arguments.push_back("old\\z1");  // made after old was read, and asked for again
    Report report = RunIn(folder.path(), arguments, [&c] {
      UseFolderAsDrive();
      if (c.listing == Refused) ASSERT_TRUE(os_doubles::FailCall("FindFirstFileW", 1, ERROR_ACCESS_DENIED, true));
      if (c.listing == Ghost) {
        systemFindNextFile = os.FindNextFileW;
        os.FindNextFileW = FindNextWithAGhost;
      }
      // Counted, never failed.
      ASSERT_TRUE(os_doubles::FailCall("GetFileAttributesW", 1000000, ERROR_ACCESS_DENIED));
      watchedEntry = "GetFileAttributesW";
    }, ::testing::ExitedWithCode(0));
    EXPECT_EQ(1, report.status) << report.Written(2);
    EXPECT_NE(std::string::npos, report.Written(2).find("\"old\\q7\": File already exists")) << report.Written(2);
    std::string journal = ReadBytes("j.txt");
    std::set<std::string> made = FoldersOf(report.tree);
    for (const std::string& name : FoldersOf(there)) made.erase(name);
    EXPECT_EQ(52u, made.size());
    EXPECT_EQ(made, NamedFolders(journal)) << journal;
    for (size_t i = 3; i + 1 < arguments.size(); ++i)
      EXPECT_EQ(std::string::npos, journal.find(arguments[i].substr(4))) << "a line for a folder that was there";
    EXPECT_EQ(journal.find("old\\z1"), journal.rfind("old\\z1")) << "a second line for a folder made";
    EXPECT_EQ(1u, report.notes.size());
    if (!report.notes.empty() && c.listing == Refused) EXPECT_LE(54, std::stoi(report.notes[0])) << "a look a name";
    if (!report.notes.empty() && c.listing != Refused) EXPECT_GT(20, std::stoi(report.notes[0])) << "looks spared";
    Report undone = RunIn(folder.path(), {"--undo", "j.txt"}, UseFolderAsDrive, ::testing::ExitedWithCode(0));
    EXPECT_EQ(0, undone.status) << undone.Written(2);
    EXPECT_EQ("j.txt\n" + there, undone.tree);
  }
}

// An outline's file in the run's folder, and its temporary file below the stand-in's drive.
void WriteOutline(const std::string& outline) {
  std::ofstream(fs::current_path() / "tree.txt", std::ios::binary) << outline;
#ifndef _WIN32
  stand_in::SetDriveRoot(fs::current_path().string());
  SetVariable("TMPDIR", fs::current_path().string());
#endif
}

// Whether `relative`, below the current folder, is a folder: on Windows looked at through
// the long form.
bool IsDeepFolder(std::string relative) {
#ifdef _WIN32
  std::wstring wide = L"\\\\?\\";
  for (char c : Here() + relative) wide += static_cast<wchar_t>(c);  // ASCII here
  DWORD attributes = GetFileAttributesW(wide.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
#else
  std::replace(relative.begin(), relative.end(), '\\', '/');
  return fs::is_directory(relative);
#endif
}

// Windows' short limit, which its calls keep to for a path that is not in the long form
// (\\?\): a longer one is not found. Under Wine and on the Linux build, put in front of the
// system's calls by name.
DWORD(WINAPI* systemAttributesW)(LPCWSTR);
BOOL(WINAPI* systemCreateW)(LPCWSTR, LPSECURITY_ATTRIBUTES);
#ifdef _WIN32
BOOL(WINAPI* systemRemoveW)(LPCWSTR);
#endif

bool BeyondShortLimit(LPCWSTR name) {
  size_t length = 0;
  while (name[length] != 0) ++length;
  bool longForm = length >= 4 && name[0] == '\\' && name[1] == '\\' && name[2] == '?' && name[3] == '\\';
  if (longForm || length < MAX_PATH) return false;
  os.SetLastError(ERROR_PATH_NOT_FOUND);
  return true;
}

DWORD WINAPI AttributesWithinShortLimit(LPCWSTR name) {
  return BeyondShortLimit(name) ? INVALID_FILE_ATTRIBUTES : systemAttributesW(name);
}
BOOL WINAPI CreateWithinShortLimit(LPCWSTR name, LPSECURITY_ATTRIBUTES security) {
  return BeyondShortLimit(name) ? FALSE : systemCreateW(name, security);
}
#ifdef _WIN32
BOOL WINAPI RemoveWithinShortLimit(LPCWSTR name) { return BeyondShortLimit(name) ? FALSE : systemRemoveW(name); }
#endif

void KeepToTheShortLimit() {
  systemAttributesW = os.GetFileAttributesW;
  os.GetFileAttributesW = AttributesWithinShortLimit;
  systemCreateW = os.CreateDirectoryW;
  os.CreateDirectoryW = CreateWithinShortLimit;
#ifdef _WIN32
  systemRemoveW = os.RemoveDirectoryW;
  os.RemoveDirectoryW = RemoveWithinShortLimit;
#endif
}

// A path longer than the system's short limit (260 characters), an outline's five levels
// deep, is made, named in the journal, and taken back by undo, each folder through the
// long form: the system's calls here keep to that limit for any other.
TEST_F(ConsoleRunTest, AJournalOfADeepPathIsMadeAndTakenBack) {
  const std::string name(60, 'd');
  std::string outline, deep, expected, folder;
  for (int depth = 0; depth < 5; ++depth) {
    outline += std::string(2 * depth, ' ') + name + "\n";
    deep += (depth == 0 ? "" : "\\") + name;
    folder += (depth == 0 ? "" : "/") + name;
    expected += folder + "/\n";
  }
  ASSERT_GT(deep.size(), 300u);
  ScratchFolder scratch;
  Report made = RunIn(scratch.path(), {"--journal", "j.txt", "-t", "tree.txt"},
                      [&outline] {
                        WriteOutline(outline);
                        KeepToTheShortLimit();
                      },
                      ::testing::ExitedWithCode(0), true);
  EXPECT_EQ(0, made.status) << made.Written(2);
  EXPECT_TRUE(IsDeepFolder(deep));
  std::string journal = ReadBytes("j.txt");
  EXPECT_EQ(FoldersOf(expected), NamedFolders(journal)) << journal;
  EXPECT_NE(std::string::npos, journal.find(Here() + deep + lineEnd)) << journal;
  Report undone = RunIn(scratch.path(), {"--undo", "j.txt"}, [] {
    UseFolderAsDrive();
    KeepToTheShortLimit();
  }, ::testing::ExitedWithCode(0), true);
  EXPECT_EQ(0, undone.status) << undone.Written(2);
  EXPECT_EQ("dorvik: 5 folders removed" + std::string(lineEnd), undone.Written(2));
  ASSERT_FALSE(IsDeepFolder(name)) << "kept";
  EXPECT_EQ("j.txt\ntree.txt\n", FolderTree());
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

// An outline's path is read as the text of its whole path is: the plan of each, and what
// a run makes, prints and fails, are those of its paths as --list writes them, given as
// texts. The outlines hold ".", "..", trailing dots and spaces and doubled separators.
// (No ASSERT: a death test's child runs the test up to its own run.)
TEST_F(ConsoleRunTest, AnOutlinesPathsAreReadAsTheirWholeTexts) {
  struct Outline {
    std::string text;
    std::vector<std::string> paths;  // as --list writes them
  };
  const Outline outlines[] = {
      {"p\n  .\n  q\\.\n  ..\\r\n  s. \n    t..\nx\\.\n  y\n",
       {"p", "p\\.", "p\\q\\.", "p\\..\\r", "p\\s. ", "p\\s. \\t..", "x\\.", "x\\.\\y"}},
      {"a\n  b\n    ..\\..\\z\n    ..\\c\n    ..\n  ..\\..\n",
       {"a", "a\\b", "a\\b\\..\\..\\z", "a\\b\\..\\c", "a\\b\\..", "a\\..\\.."}},
      {"{a;b}.\n  ..\\{c;d}\n    .\\e\n  f \\g\n    ..\\..\\..\\h\n",
       {"a.", "a.\\..\\c", "a.\\..\\c\\.\\e", "a.\\..\\d", "a.\\..\\d\\.\\e", "a.\\f \\g",
        "a.\\f \\g\\..\\..\\..\\h", "b.", "b.\\..\\c", "b.\\..\\c\\.\\e", "b.\\..\\d", "b.\\..\\d\\.\\e",
        "b.\\f \\g", "b.\\f \\g\\..\\..\\..\\h"}},
      {"m\n  \\\\n\n  n\\\\\\o\n    ..\\\\..\\m\n",
       {"m", "m\\\\\\n", "m\\n\\\\\\o", "m\\n\\\\\\o\\..\\\\..\\m"}},
  };
  for (const Outline& outline : outlines) {
    SCOPED_TRACE(outline.text);
    const std::string& text = outline.text;
    auto setup = [&text] { WriteOutline(text); };
    Report listed = RunProgram({"--list", "-t", "tree.txt"}, setup);
    std::string paths;
    for (const std::string& path : outline.paths) paths += path + lineEnd;
    EXPECT_EQ(paths, listed.Written(1));
    for (const char* action : {"-n", "-v"}) {
      SCOPED_TRACE(action);
      Report fromOutline = RunProgram({action, "-t", "tree.txt"}, setup);
      std::vector<std::string> arguments = {action};
      arguments.insert(arguments.end(), outline.paths.begin(), outline.paths.end());
      Report fromTexts = RunProgram(arguments, setup);
      EXPECT_EQ(fromTexts.status, fromOutline.status);
      EXPECT_EQ(fromTexts.Written(1), fromOutline.Written(1));
      EXPECT_EQ(fromTexts.Written(2), fromOutline.Written(2));
      EXPECT_EQ(fromTexts.tree, fromOutline.tree);
    }
  }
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

// The system's reason in the language of the program's words where the system has its
// texts in it; else in the system's own choice.
TEST_F(ConsoleRunTest, TheSystemsReasonInTheProgramsLanguage) {
  const DWORD russian = MAKELANGID(LANG_RUSSIAN, SUBLANG_DEFAULT);
  struct Case {
    std::vector<std::pair<DWORD, std::string>> texts;
    std::string line;
  };
  const Case cases[] = {
      {{{russian, "Доступ запрещён."}, {0, "Access denied."}},
       "dorvik: не удалось создать \"b\": Доступ запрещён (5)"},
      {{{0, "Access denied."}}, "dorvik: не удалось создать \"b\": Access denied (5)"},
      {{}, "dorvik: не удалось создать \"b\": ошибка (5)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    Report report = RunProgram({"--utf8", "a", "b"}, [&c] {
      os_doubles::UseUiLanguage(MAKELANGID(LANG_RUSSIAN, SUBLANG_DEFAULT));
      os_doubles::UseSystemTexts(c.texts);
      os_doubles::FailCreateDirectory(2, ERROR_ACCESS_DENIED, false);
    });
    EXPECT_EQ(1, report.status);
    EXPECT_EQ(Lines({c.line}), report.Written(2));
  }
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


UINT WINAPI Utf8Page() { return CP_UTF8; }
UINT WINAPI Page437() { return 437; }

// The list's texts of every length of name about the longest that goes straight into
// the output's block, ASCII and Cyrillic: "a" 1 to 70 times and a range of three digits,
// "ж" 1 to 40 times and a digit; the ranges alone before them. A list of 4 MB, many
// blocks. Each name, its end, and each block's edge, as a stream of one code page takes it.
std::vector<std::string> ListTexts() {
  std::vector<std::string> texts = {"{0-9}", "{00-99}", "{000-999}"};
  for (int count = 1; count <= 70; ++count) texts.push_back(std::string(count, 'a') + "{000-999}");
  std::string letters;
  for (int count = 1; count <= 40; ++count) texts.push_back((letters += "\xD0\xB6") + "{0-9}");
  return texts;
}

// What the list of ListTexts writes: the names the page holds (`cyrillic`), each ended
// by `end`.
std::string ListedNames(bool cyrillic, const std::string& end) {
  std::string listed;
  auto add = [&](const std::string& prefix, int digits) {
    int count = digits == 1 ? 10 : digits == 2 ? 100 : 1000;
    for (int value = 0; value < count; ++value) {
      std::string number = std::to_string(value);
      listed += prefix + std::string(static_cast<size_t>(digits) - number.size(), '0') + number + end;
    }
  };
  for (int digits = 1; digits <= 3; ++digits) add("", digits);
  for (int count = 1; count <= 70; ++count) add(std::string(count, 'a'), 3);
  std::string letters;
  for (int count = 1; count <= 40; ++count) {
    letters += "\xD0\xB6";
    if (cyrillic) add(letters, 1);
  }
  return listed;
}

TEST_F(ConsoleRunTest, ListLinesOfEveryLengthAcrossBlocks) {
  struct Case {
    const char* name;
    UINT (WINAPI* page)();
    std::vector<std::string> options;
    bool cyrillic;  // the page holds the Cyrillic names
    std::string end;
  };
  const Case cases[] = {
      {"utf-8", Utf8Page, {"--list"}, true, lineEnd},
      {"print0", Utf8Page, {"--list", "--print0"}, true, std::string(1, '\0')},
      {"page 437", Page437, {"--list"}, false, lineEnd},
      {"--utf8 in page 437", Page437, {"--list", "--utf8"}, true, lineEnd},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> arguments = c.options;
    for (const std::string& text : ListTexts()) arguments.push_back(text);
    static UINT (WINAPI* page)();
    page = c.page;
    Report report = RunProgram(arguments, [] { os.GetConsoleOutputCP = page; });
    EXPECT_EQ(c.cyrillic ? 0 : 1, report.status);
    std::string expected = ListedNames(c.cyrillic, c.end);
    EXPECT_TRUE(report.Written(1) == expected)
        << report.Written(1).size() << " bytes listed, " << expected.size() << " expected";
    std::string errors = report.Written(2);
    size_t refused = 0;
    for (size_t at = 0; (at = errors.find("in the output's code page (437)", at)) != std::string::npos; ++at)
      ++refused;
    EXPECT_EQ(c.cyrillic ? 0u : 400u, refused) << errors.substr(0, 500);
  }

  // A write that fails stops the list: what was written is whole lines, the first of the
  // list, and the run stops with its line.
  std::vector<std::string> arguments = {"--list"};
  for (const std::string& text : ListTexts()) arguments.push_back(text);
  Report report = RunProgram(arguments, [] {
    os.GetConsoleOutputCP = Utf8Page;
    os_doubles::FailOutputWrites(3, ERROR_DISK_FULL);
  });
  EXPECT_EQ(1, report.status);
  std::string written = report.Written(1);
  EXPECT_GT(written.size(), 65536u);
  EXPECT_EQ(0u, ListedNames(true, lineEnd).find(written)) << "the first two blocks of the list";
  EXPECT_EQ(lineEnd, written.substr(written.size() - std::string(lineEnd).size()));
  EXPECT_EQ(0u, report.Written(2).find("dorvik: standard output takes no more; stopped; "))
      << report.Written(2);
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

// The calls that take a file's name: the wide ones on Windows, the narrow ones of the
// POSIX stand-in.
#ifdef _WIN32
#define NAMED_FILE_CALL(name) name "W"
#else
#define NAMED_FILE_CALL(name) name "A"
#endif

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
// GetConsoleOutputCP, GetOEMCP, GetEnvironmentVariableA: none; GetUserDefaultUILanguage:
// the neutral language, so English); TerminateProcess ends a
// process that a second stop key has doomed.
TEST_F(ConsoleRunTest, EveryCallItMakesMayFail) {
  const FailedCall cases[] = {
      {"CreateDirectoryW", 2, false, ERROR_ACCESS_DENIED, Nothing, {"a", "b\\c"}, 1,
       "dorvik: cannot create \"b\": Access denied (5)", "a/\n"},
      {"GetFileAttributesW", 1, true, ERROR_ACCESS_DENIED, AFolder, {"--exist-ok", "a", "b"}, 1,
       "dorvik: cannot create \"a\": File already exists (183)", "a/\nb/\n"},
#ifdef _WIN32
      {"RemoveDirectoryW", 1, false, ERROR_ACCESS_DENIED, AJournal, {"--undo", "j.txt"}, 1,
       "\": Access denied (5)", "j.txt\nu/\nu/v/\n"},
      {"WideCharToMultiByte", 1, true, ERROR_INVALID_PARAMETER, Nothing, {"--list", "\xC3\xA9"}, 1,
       "\" in the output's code page", ""},
      // The check that a character written in the page reads back as itself.
      {"MultiByteToWideChar", 1, true, ERROR_INVALID_PARAMETER, Nothing, {"--list", "\xC3\xA9"}, 1,
       "\" in the output's code page", ""},
      // Asked in the program's language, then in the system's choice: both fail.
      {"FormatMessageW", 1, true, ERROR_ACCESS_DENIED, AFolder, {"a"}, 1,
       "dorvik: cannot create \"a\": error (183)", "a/\n"},
#else
      {"FormatMessageA", 1, true, ERROR_ACCESS_DENIED, AFolder, {"a"}, 1,
       "dorvik: cannot create \"a\": error (183)", "a/\n"},
      {"RemoveDirectoryA", 1, false, ERROR_ACCESS_DENIED, AJournal, {"--undo", "j.txt"}, 1,
       "dorvik: kept \"C:\\u\\v\": Access denied (5)", "j.txt\nu/\nu/v/\n"},
#endif
      {NAMED_FILE_CALL("CreateFile"), 1, false, ERROR_ACCESS_DENIED, Nothing, {"--journal", "j.txt", "a"}, 1,
       "dorvik: cannot write the journal \"j.txt\": Access denied (5)", ""},
      {"GetCurrentDirectoryW", 1, true, ERROR_ACCESS_DENIED, Nothing, {"a"}, 1,
       "dorvik: cannot create \"a\": Access denied (5)", ""},
      // The journal's run line, then the folder's line, read as the folder is made.
      {"GetCurrentDirectoryW", 1, false, ERROR_ACCESS_DENIED, Nothing, {"--journal", "j.txt", "a"}, 1,
       "dorvik: cannot write the journal \"j.txt\": Access denied (5)", ""},
      {"GetCurrentDirectoryW", 2, true, ERROR_ACCESS_DENIED, Nothing, {"--journal", "j.txt", "a"}, 1,
       "dorvik: cannot create \"a\": Access denied (5)", "j.txt\n"},
      {"GetFileAttributesW", 1, true, ERROR_ACCESS_DENIED, AJournal, {"--undo", "j.txt"}, 1,
       "\\u\\v\": Access denied (5)", "j.txt\nu/\nu/v/\n"},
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

void WriteBytes(const std::string& name, const std::string& bytes) {
  std::ofstream(name, std::ios::binary) << bytes;
}

// -f's line limit, whatever the line end: 4,096 bytes before the LF or the CR LF. A
// comment or a blank line is no text, however long; a longer line of spaces is refused, as
// its rest is not read.
TEST_F(ConsoleRunTest, FromFileLinesOfEveryLength) {
  const std::string blank(4096, ' ');
  Report report = RunProgram({"-f", "list.txt"}, [&blank] {
    WriteBytes("list.txt", "#" + std::string(5000, '}') + "\n" + blank + "\r\n" + blank + "\n" + "a\r\n");
  });
  EXPECT_EQ(0, report.status) << report.Written(2);
  EXPECT_EQ("a/\nlist.txt\n", report.tree);

  report = RunProgram({"-f", "list.txt"}, [&blank] { WriteBytes("list.txt", "a\n" + blank + " \r\n"); });
  EXPECT_EQ(2, report.status);
  EXPECT_NE(std::string::npos, report.Written(2).find("...\" (list.txt, line 2): too long")) << report.Written(2);
  EXPECT_EQ("list.txt\n", report.tree);
}

// Writes `text` into the file list.txt at `at`, or after its end when it is negative, while
// the program reads it. Notes whether the system let it be written.
void WriteIntoList(const char* text, long at) {
  std::fstream file("list.txt", std::ios::in | std::ios::out | std::ios::binary);
  if (!file.is_open()) return Note("refused");
  if (at < 0)
    file.seekp(0, std::ios::end);
  else
    file.seekp(at);
  file << text;
  file.flush();
  Note(file.good() ? "written" : "refused");
}

// Changes the file list.txt at the first folder made, as WriteIntoList does.
void ChangeListAtFirstFolder(const char* bytes, long offset) {
  static const char* text;
  static long at;
  text = bytes;
  at = offset;
  os_doubles::OnCreateDirectory([](const char*, int call) {
    if (call == 1) WriteIntoList(text, at);
  });
}

// What -f makes is what its first reading judged: what is added to the file while the run
// goes on is never read, and a line changed meanwhile stops the run with status 1 and its
// words before any line of the block it is in, keeping what was made. The change comes at
// the first folder, the command line's, before the second reading begins. (Windows lets no
// one write the file while the program reads it: there nothing changes.)
TEST_F(ConsoleRunTest, FromFileMakesOnlyWhatItsFirstReadingJudged) {
  // Its last line has no line end: what is added goes on that line, then after it.
  Report report = RunProgram({"a", "-f", "list.txt"}, [] {
    WriteBytes("list.txt", "x1\nx2\nx3");
    ChangeListAtFirstFolder("y\nEVIL{1-3}\n", -1);
  });
  EXPECT_EQ(0, report.status);
  EXPECT_EQ("", report.Written(2));
  EXPECT_EQ("a/\nlist.txt\nx1/\nx2/\nx3/\n", report.tree);

  // The second reading's first fill is not as checked: nothing of the file is made,
  // whether x2 became a line that is refused or another text.
  for (const char* change : {"}}", "zz"}) {
    SCOPED_TRACE(change);
    report = RunProgram({"a", "-f", "list.txt"}, [change] {
      WriteBytes("list.txt", "x1\nx2\nx3\n");
      ChangeListAtFirstFolder(change, 3);
    });
    EXPECT_EQ(1u, report.notes.size());
    if (report.notes.size() != 1) continue;
    if (report.notes[0] == "refused") {
      EXPECT_EQ(0, report.status);
      EXPECT_EQ("a/\nlist.txt\nx1/\nx2/\nx3/\n", report.tree);
      continue;
    }
    EXPECT_EQ(1, report.status);
    EXPECT_EQ(Lines({"dorvik: the file of -f changed after it was checked, at line 1; stopped; 1 folder made"}),
              report.Written(2));
    EXPECT_EQ("a/\nlist.txt\n", report.tree);
  }
}

// A file of two blocks of the reading, changed between the second reading's first and
// second reads: no line of the second block is made, whatever it became, and every line of
// the first block is. Told at the line the second block begins in (comment lines fill the
// first, and the second begins within line 18, two lines before the one changed).
TEST_F(ConsoleRunTest, FromFileChangedInALaterBlockMakesNothingOfThatBlock) {
  struct Change {
    const char* about;
    const char* bytes;  // written over x3, or null: the file is cut before it
  };
  const Change changes[] = {
      {"a line changed into another text", "y3"},
      {"a line changed into one that is refused", "}}"},
      {"the file cut short", nullptr},
  };
  static const char* bytes;
  static const long x3 = 6 + 17 * 4096;  // after x1, x2 and the comment lines
  for (const Change& change : changes) {
    SCOPED_TRACE(change.about);
    bytes = change.bytes;
    Report report = RunProgram({"-f", "list.txt"}, [] {
      std::string comments;
      for (int i = 0; i < 17; ++i) comments += "#" + std::string(4094, 'c') + "\n";
      WriteBytes("list.txt", "x1\nx2\n" + comments + "x3\nx4\n");
      // The first reading takes three reads (a block, the rest, and none); the fifth is the
      // second reading's second.
      os_doubles::OnFileRead([](int call) {
        if (call != 5) return;
        if (bytes == nullptr) {
          std::error_code failed;
          fs::resize_file("list.txt", x3, failed);
          return Note(failed ? "refused" : "written");
        }
        WriteIntoList(bytes, x3);
      });
    });
    EXPECT_EQ(1u, report.notes.size());
    if (report.notes.size() != 1) continue;
    if (report.notes[0] == "refused") {
      EXPECT_EQ(0, report.status);
      EXPECT_EQ("list.txt\nx1/\nx2/\nx3/\nx4/\n", report.tree) << "as it was checked";
      continue;
    }
    EXPECT_EQ(1, report.status);
    EXPECT_EQ(Lines({"dorvik: the file of -f changed after it was checked, at line 18; stopped; 2 folders made"}),
              report.Written(2));
    EXPECT_EQ("list.txt\nx1/\nx2/\n", report.tree);
  }
}

// A read that fails in -f's second reading is told, and the run ends with status 1.
TEST_F(ConsoleRunTest, AFailedSecondReadingEndsWithStatus1) {
  Report report = RunProgram({"a", "-f", "list.txt"}, [] {
    WriteBytes("list.txt", "b\n");
    os_doubles::FailFileReads(3, ERROR_ACCESS_DENIED);  // the first reading takes two reads
  });
  EXPECT_EQ(1, report.status);
  EXPECT_EQ(Lines({"dorvik: cannot read \"list.txt\": Access denied (5)"}), report.Written(2));
  EXPECT_EQ("a/\nlist.txt\n", report.tree);
}

// The system's temporary folder, as the child's own folder tmp.
void UseTemporaryFolder() {
  fs::create_directory("tmp");
#ifdef _WIN32
  SetVariable("TMP", (fs::current_path() / "tmp").string());
#else
  stand_in::SetDriveRoot(fs::current_path().string());
  SetVariable("TMPDIR", (fs::current_path() / "tmp").string());
#endif
}

// A change of -f's file stops the run there: an outline after the file is not made.
TEST_F(ConsoleRunTest, AChangeOfTheFileStopsTheRunBeforeTheOutline) {
  Report report = RunProgram({"a", "-f", "list.txt", "-t", "tree.txt"}, [] {
    UseTemporaryFolder();
    WriteBytes("list.txt", "x1\nx2\nx3\n");
    WriteBytes("tree.txt", "o\n");
    ChangeListAtFirstFolder("zz", 3);
  });
  ASSERT_EQ(1u, report.notes.size()) << report.Written(2);
  if (report.notes[0] == "refused") {
    EXPECT_EQ(0, report.status);
    EXPECT_EQ("a/\nlist.txt\no/\ntmp/\ntree.txt\nx1/\nx2/\nx3/\n", report.tree);
    return;
  }
  EXPECT_EQ(1, report.status);
  EXPECT_EQ(Lines({"dorvik: the file of -f changed after it was checked, at line 1; stopped; 1 folder made"}),
            report.Written(2));
  EXPECT_EQ("a/\nlist.txt\ntmp/\ntree.txt\n", report.tree);
}

// -f -: standard input is kept in a temporary file, gone when the run ends; a pipe whose
// writer has gone ends as a file does, and any other failed read is told.
TEST_F(ConsoleRunTest, FromStandardInput) {
  Report report = RunProgram({"-f", "-"}, [] {
    UseTemporaryFolder();
    os_doubles::UseStandardInput("p\nq\n", ERROR_BROKEN_PIPE);
  });
  EXPECT_EQ(0, report.status) << report.Written(2);
  EXPECT_EQ("p/\nq/\ntmp/\n", report.tree) << "the temporary copy is gone";

  report = RunProgram({"-f", "-"}, [] {
    UseTemporaryFolder();
    os_doubles::UseStandardInput("p\n", ERROR_ACCESS_DENIED);
  });
  EXPECT_EQ(2, report.status);
  EXPECT_EQ(Lines({"dorvik: cannot read \"standard input\": Access denied (5); nothing was made"}),
            report.Written(2));
  EXPECT_EQ("tmp/\n", report.tree);
}

void PressStopAtFirstFileRead() {
  os_doubles::OnFileRead([](int call) {
    if (call == 1) os_doubles::ControlHandler()(CTRL_C_EVENT);
  });
}

// A stop key pressed while the texts are judged, or while the help is written, ends the
// program with 130 all the same; the poll that sees it comes before the first path.
TEST_F(ConsoleRunTest, AStopKeyBeforeTheRunEndsItWith130) {
  Report report = RunProgram({"--list", "x{1-3}", "-f", "list.txt"}, [] {
    WriteBytes("list.txt", "y\n");
    PressStopAtFirstFileRead();
  });
  EXPECT_EQ(130, report.status);
  EXPECT_EQ("", report.Written(1));
  EXPECT_EQ(Lines({"dorvik: stopped; 0 paths listed"}), report.Written(2));

  report = RunProgram({"x}", "-f", "list.txt"}, [] {
    WriteBytes("list.txt", "y\n");
    PressStopAtFirstFileRead();
  });
  EXPECT_EQ(130, report.status);
  EXPECT_EQ("list.txt\n", report.tree);

  report = RunProgram({"--help"}, [] {
    os_doubles::OnStreamWrite([](int, int write) {
      if (write == 1) os_doubles::ControlHandler()(CTRL_C_EVENT);
    });
  });
  EXPECT_EQ(130, report.status);
}

// The poll that sees a stop key ends the list at once: no path after it.
TEST_F(ConsoleRunTest, NoPathIsListedAfterThePollThatStops) {
  Report report = RunProgram({"--list", "x{1-9}"}, [] {
    os_doubles::UseConsoleOutput(true, false);  // each line goes out at once
    os_doubles::UseFakeClock(0, 1000);          // and the clock is due before every path
    os_doubles::OnStreamWrite([](int stream, int write) {
      if (stream == 1 && write == 3) os_doubles::ControlHandler()(CTRL_C_EVENT);
    });
  });
  EXPECT_EQ(130, report.status);
  EXPECT_EQ(Lines({"x1", "x2", "x3"}), report.Written(1));
}

// Each progress line is drawn over the one before: one shorter ("1 folder made" after
// "0 folders made") ends in spaces over the rest.
TEST_F(ConsoleRunTest, AShorterProgressLineBlanksTheLongerOne) {
  Report report = RunProgram({"x{1-3}"}, [] {
    os_doubles::UseConsoleOutput(false, true);
    os_doubles::UseFakeClock(0, 1000);
  });
  EXPECT_EQ(0, report.status);
  const std::string errors = report.Written(2);
  size_t widest = 0;
  bool shorter = false;
  for (size_t at = errors.find('\r'); at != std::string::npos;) {
    size_t next = errors.find('\r', at + 1);
    std::string drawn = errors.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1);
    at = next;
    size_t text = drawn.find_last_not_of(' ') + 1;
    EXPECT_GE(drawn.size(), widest) << "\"" << drawn << "\" after a line of " << widest;
    if (text == 0) break;  // the line cleared: what follows is the run's own lines
    shorter = shorter || text < widest;
    widest = std::max(widest, text);
  }
  EXPECT_TRUE(shorter) << errors;
}

// Undo refuses a journal with any line that no run of ours writes, whole: nothing is
// removed, not even the folder of a good line before it. `<here>` is the run's folder and its backslash.
TEST_F(ConsoleRunTest, UndoRefusesALineNoRunWrites) {
  struct Form {
    const char* about;
    std::string line;
  };
  const std::string nul(1, '\0');
  const Form forms[] = {
      {"a .. component", "<here>keep\\..\\keep"},
      {"a . component", "<here>.\\keep"},
      {"the long form", "\\\\?\\<here>keep"},
      {"the device form", "\\\\.\\<here>keep"},
      {"the object manager's form", "\\??\\<here>keep"},
      {"a forward slash", "<here>keep/x"},
      {"a NUL byte", "<here>keep" + nul + "x"},
      {"a control character", "<here>ke\tep"},
      {"bytes that are not UTF-8", "<here>caf\xE9"},
      {"a bare root", "C:\\"},
      {"a bare network root", "\\\\server\\share"},
      {"a drive-relative path", "C:keep"},
      {"a relative path", "keep"},
      {"a doubled separator", "<here>\\keep"},
      {"a final separator", "<here>keep\\"},
      {"a trailing dot", "<here>keep."},
      {"a trailing space", "<here>keep "},
      {"a device name", "<here>con"},
      {"a retraction of another folder than the line before", "# not made: <here>other"},
      {"a run line of no full path", "# a run in here"},
  };
  static std::string journal;
  for (const Form& form : forms) {
    SCOPED_TRACE(form.about);
    journal = form.line;
    Report report = RunProgram({"--undo", "j.txt"}, [] {
      UseFolderAsDrive();
      fs::create_directory("keep");
      std::string here = Here();
      std::string line = journal;
      size_t at = line.find("<here>");
      if (at != std::string::npos) line.replace(at, 6, here);
      std::ofstream(std::string("j.txt"), std::ios::binary)
          << "# dorvik journal: the folders made, one a line; \"dorvik --undo FILE\" removes them\r\n"
          << here << "keep\r\n" << line << "\r\n";
    });
    EXPECT_EQ(2, report.status);
    EXPECT_EQ(Lines({"dorvik: \"j.txt\" is not a journal of dorvik's (a line that no run of dorvik's writes at line 3); nothing was removed"}),
              report.Written(2));
    EXPECT_EQ("j.txt\nkeep/\n", report.tree);
  }
  // The header is read whole: one with more after it, a NUL among it, is none.
  Report report = RunProgram({"--undo", "j.txt"}, [] {
    UseFolderAsDrive();
    fs::create_directory("keep");
    std::ofstream(std::string("j.txt"), std::ios::binary)
        << "# dorvik journal: the folders made, one a line; \"dorvik --undo FILE\" removes them" << '\0'
        << "x\r\n" << Here() << "keep\r\n";
  });
  EXPECT_EQ(2, report.status);
  EXPECT_EQ("j.txt\nkeep/\n", report.tree);
}

// A symbolic link to a folder, `link`, to the folder `target` (by its full path). Wine
// says it made one and makes none: the table's case makes its links from the Linux side.
bool MakeFolderLink(const std::string& target, const std::string& link) {
#ifdef _WIN32
  std::wstring to = fs::absolute(target).wstring();
  std::wstring from = fs::path(link).wstring();
  return CreateSymbolicLinkW(from.c_str(), to.c_str(), SYMBOLIC_LINK_FLAG_DIRECTORY) != 0 &&
         GetFileAttributesW(from.c_str()) != INVALID_FILE_ATTRIBUTES;
#else
  std::error_code error;
  fs::create_directory_symlink(fs::absolute(target), link, error);
  return !error;
#endif
}

// Undo follows no link: a folder with a link on its path below its run's folder, or that
// is one, is kept and named, and nothing is removed through it. The journal is the one
// the run "a\b" "c" wrote, and then a and c were made links to folders outside the run.
TEST_F(ConsoleRunTest, UndoFollowsNoLink) {
  Report report = RunProgram({"--undo", "j.txt"}, [] {
    UseFolderAsDrive();
    fs::create_directories("outside/b");
    fs::create_directory("elsewhere");
    if (!MakeFolderLink("outside", "a") || !MakeFolderLink("elsewhere", "c"))
      return Note("no symbolic link can be made here");
    std::string here = Here();
    std::ofstream(std::string("j.txt"), std::ios::binary)
        << "# dorvik journal: the folders made, one a line; \"dorvik --undo FILE\" removes them" << lineEnd
        << "# a run in " << ProgramFolder() << lineEnd << here << "a" << lineEnd << here << "a\\b"
        << lineEnd << here << "c" << lineEnd;
  });
  if (!report.notes.empty()) GTEST_SKIP() << report.notes[0];
  EXPECT_EQ(1, report.status);
  std::string errors = report.Written(2);
  EXPECT_NE(std::string::npos, errors.find("c\": a link or junction, not a folder of the run")) << errors;
  EXPECT_NE(std::string::npos, errors.find("a\\b\": a link or junction stands on its path")) << errors;
  EXPECT_NE(std::string::npos, errors.find("a\": a link or junction, not a folder of the run")) << errors;
  EXPECT_NE(std::string::npos, errors.find("dorvik: 0 folders removed, 3 kept")) << errors;
  EXPECT_EQ("a/\nc/\nelsewhere/\nj.txt\noutside/\noutside/b/\n", report.tree);
}

// A journal of the folders a and a\b, for undo, with those folders made.
void WriteJournalOfA() {
  UseFolderAsDrive();
  fs::create_directories("a/b");
  std::string here = Here();
  std::ofstream(std::string("j.txt"), std::ios::binary)
      << "# dorvik journal: the folders made, one a line; \"dorvik --undo FILE\" removes them" << lineEnd
      << "# a run in " << ProgramFolder() << lineEnd << here << "a" << lineEnd << here << "a\\b" << lineEnd;
}

BOOL WINAPI ClaimsToRemove(LPCWSTR) { return TRUE; }
BOOL WINAPI ClaimsToRemoveA(LPCSTR) { return TRUE; }

// A folder is called removed only once it is gone: a file system that claims a removal it
// did not make (a read-only one under Wine) leaves the folder kept and named, status 1.
TEST_F(ConsoleRunTest, UndoCallsAFolderRemovedOnlyOnceItIsGone) {
  Report report = RunProgram({"--undo", "j.txt"}, [] {
    WriteJournalOfA();
#ifdef _WIN32
    os.RemoveDirectoryW = ClaimsToRemove;
#else
    os.RemoveDirectoryA = ClaimsToRemoveA;
#endif
  });
  EXPECT_EQ(1, report.status);
  std::string errors = report.Written(2);
  EXPECT_NE(std::string::npos, errors.find("a\\b\": still there after the system removed it")) << errors;
  EXPECT_NE(std::string::npos, errors.find("a\": still there after the system removed it")) << errors;
  EXPECT_NE(std::string::npos, errors.find("dorvik: 0 folders removed, 2 kept" + std::string(lineEnd))) << errors;
  EXPECT_EQ("a/\na/b/\nj.txt\n", report.tree);
}

// -v --undo into an output that takes no more: on a console each line goes at once, and
// the first that fails stops undo with status 1 and its stop line; into a file the lines
// wait, and the end tells that they were lost.
TEST_F(ConsoleRunTest, UndoIntoAnOutputThatTakesNoMore) {
  Report report = RunProgram({"-v", "--undo", "j.txt"}, [] {
    WriteJournalOfA();
    os_doubles::UseConsoleOutput(true, false);
    os_doubles::FailOutputWrites(1, ERROR_DISK_FULL);
  });
  EXPECT_EQ(1, report.status);
  EXPECT_EQ(Lines({"dorvik: standard output takes no more; stopped; 1 folder removed"}), report.Written(2));
  EXPECT_EQ("a/\nj.txt\n", report.tree) << "a\\b removed before its line failed, a never";

  report = RunProgram({"-v", "--undo", "j.txt"}, [] {
    WriteJournalOfA();
    os_doubles::FailOutputWrites(1, ERROR_DISK_FULL);
  });
  EXPECT_EQ(1, report.status);
  EXPECT_EQ(Lines({"dorvik: standard output takes no more; 2 folders removed"}), report.Written(2));
  EXPECT_EQ("j.txt\n", report.tree);
}

// A folder gone already is counted in the closing line, and named only with -v.
TEST_F(ConsoleRunTest, UndoNamesAFolderGoneAlreadyOnlyWithVerbose) {
  auto setup = [] {
    WriteJournalOfA();
    fs::remove("a/b");
  };
  Report report = RunProgram({"--undo", "j.txt"}, setup);
  EXPECT_EQ(0, report.status);
  EXPECT_EQ(Lines({"dorvik: 1 folder removed, 1 gone already"}), report.Written(2));
  report = RunProgram({"-v", "--undo", "j.txt"}, setup);
  EXPECT_EQ(0, report.status);
  std::string errors = report.Written(2);
  EXPECT_EQ(0u, errors.find("dorvik: gone already: \"")) << errors;
  EXPECT_NE(std::string::npos, errors.find("\\a\\b\"" + std::string(lineEnd) +
                                           "dorvik: 1 folder removed, 1 gone already" + lineEnd))
      << errors;
  EXPECT_NE(std::string::npos, report.Written(1).find("\\a" + std::string(lineEnd))) << report.Written(1);
}

}  // namespace
