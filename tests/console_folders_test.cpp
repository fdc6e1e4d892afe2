// The console program's folders: the long form of the full path each one is made
// through, as Windows takes it, below a current folder the test gives; and the name rules
// applied before the system is asked.
#include "folders.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "os_calls.h"
#include "os_doubles.h"

namespace {

std::u16string current;

DWORD WINAPI FakeCurrentDirectory(DWORD size, LPWSTR buffer) {
  if (current.size() + 1 > size) return static_cast<DWORD>(current.size() + 1);
  std::copy(current.begin(), current.end(), buffer);
  buffer[current.size()] = 0;
  return static_cast<DWORD>(current.size());
}

DWORD WINAPI AnyFolderIsThere(LPCWSTR) { return FILE_ATTRIBUTE_DIRECTORY; }

#ifdef _WIN32
DWORD WINAPI NoDriveFolders(LPCWSTR, LPWSTR, DWORD) { return 0; }

DWORD WINAPI DriveFolderOfD(LPCWSTR name, LPWSTR buffer, DWORD size) {
  const std::u16string folder = u"D:\\there\\deep";
  if (std::u16string(reinterpret_cast<const char16_t*>(name)) != u"=D:" || size <= folder.size())
    return 0;
  std::copy(folder.begin(), folder.end(), buffer);
  buffer[folder.size()] = 0;
  return static_cast<DWORD>(folder.size());
}
#endif

class ConsoleFolders : public ::testing::Test {
 protected:
  void SetUp() override {
    os_doubles::Reset();
    os_doubles::RecordCreateDirectory();
    os.GetCurrentDirectoryW = FakeCurrentDirectory;
#ifdef _WIN32
    os.GetEnvironmentVariableW = NoDriveFolders;  // no "=D:" but the test's own
#endif
  }
  void TearDown() override { os_doubles::Reset(); }

  // What the system was asked to make for `path`, below the current folder `folder`.
  std::string Asked(const std::u16string& folder, const char* path) {
    current = folder;
    size_t before = os_doubles::Calls().size();
    EXPECT_EQ(CreateConsoleFolder(path), static_cast<DWORD>(ERROR_SUCCESS)) << path;
    EXPECT_EQ(NameRuleReason(), nullptr);
    return os_doubles::Calls().size() == before + 1 ? os_doubles::Calls().back() : "(no call)";
  }
};

// A path read from a current folder, and what comes of it.
struct PathCase {
  std::u16string folder;
  const char* path;
  const char* expected;
};

// Each case's path read from its folder by `read`, which gives what it read.
template <size_t count, typename Read>
void ExpectEachRead(const PathCase (&cases)[count], Read read) {
  for (const PathCase& c : cases) {
    current = c.folder;
    EXPECT_EQ(read(c.path), c.expected) << c.path;
  }
}

TEST_F(ConsoleFolders, EachFolderIsAskedForByTheLongFormOfItsFullPath) {
  const PathCase cases[] = {
      {u"C:\\work\\deep", "a\\b", "\\\\?\\C:\\work\\deep\\a\\b"},
      {u"C:\\work\\deep", "a/b", "\\\\?\\C:\\work\\deep\\a\\b"},
      {u"C:\\", "a", "\\\\?\\C:\\a"},
      {u"C:\\work\\deep", "..\\x", "\\\\?\\C:\\work\\x"},
      {u"C:\\work", "..\\..\\..\\x", "\\\\?\\C:\\x"},  // never above the root
      {u"C:\\work\\deep", ".\\y\\.", "\\\\?\\C:\\work\\deep\\y"},
      {u"C:\\work\\deep", "\\top", "\\\\?\\C:\\top"},  // the current drive's root
      {u"C:\\work", "D:\\y", "\\\\?\\D:\\y"},
      {u"C:\\work", "\\\\server\\share\\z", "\\\\?\\UNC\\server\\share\\z"},
      {u"\\\\server\\share\\in", "..\\..\\z", "\\\\?\\UNC\\server\\share\\z"},
      {u"\\\\?\\C:\\long", "z", "\\\\?\\C:\\long\\z"},
      {u"\\\\?\\UNC\\server\\share\\in", "..\\..\\z", "\\\\?\\UNC\\server\\share\\z"},
      {u"C:\\work", "a. \\b..", "\\\\?\\C:\\work\\a\\b"},  // as the system drops them
      {u"C:\\work", "c:zz1", "\\\\?\\C:\\work\\zz1"},  // the current drive: the current folder
      {u"C:\\work", "D:zz1", "\\\\?\\D:\\zz1"},        // another: its root, with no "=D:"
      {u"C:\\work", "D:a\\..\\..\\b", "\\\\?\\D:\\b"},
      {u"C:\\work\\deep", "q\\..", "\\\\?\\C:\\work\\deep"},  // the current folder itself
      {u"C:\\\u0424", "\xCF\x89\\\xF0\x9F\x98\x80", "\\\\?\\C:\\\xD0\xA4\\\xCF\x89\\\xF0\x9F\x98\x80"},
      {u"C:\\work", "a\xE9z", "\\\\?\\C:\\work\\a\xEF\xBF\xBDz"},  // a bad byte as U+FFFD
  };
  ExpectEachRead(cases, [this](const char* path) { return Asked(current, path); });
}

// A name the rules refuse never reaches the system; the reason is in words.
TEST_F(ConsoleFolders, ARefusedNameIsNotAskedFor) {
  current = u"C:\\work";
  const std::string longName(256, 'n');
  struct Case {
    const char* path;
    DWORD code;
    const char* words;
  };
  const Case cases[] = {
      {"CON", ERROR_INVALID_NAME, "device"},
      {"x\\lpt3.txt\\y", ERROR_INVALID_NAME, "device"},
      {"x\\a:b", ERROR_INVALID_NAME, "cannot hold"},
      {"x\\..", ERROR_SUCCESS, nullptr},  // the current folder itself: the system answers
      {"x\\. .", ERROR_INVALID_NAME, "dots and spaces"},
      {longName.c_str(), ERROR_FILENAME_EXCED_RANGE, "255"},
  };
  for (const Case& c : cases) {
    size_t before = os_doubles::Calls().size();
    EXPECT_EQ(CreateConsoleFolder(c.path), c.code) << c.path;
    if (c.words == nullptr) continue;
    ASSERT_NE(NameRuleReason(), nullptr) << c.path;
    EXPECT_NE(std::string(NameRuleReason()).find(c.words), std::string::npos) << NameRuleReason();
    EXPECT_EQ(os_doubles::Calls().size(), before) << c.path;
  }
}

// The read path the engine walks: what each folder along it will be named by the system,
// relative where the text was, so that -v and the failures name the folders as made.
TEST_F(ConsoleFolders, APathIsReadAsTheSystemNamesItsFolders) {
  const PathCase cases[] = {
      {u"C:\\work\\deep", "x\\\\y", "x\\y"},
      {u"C:\\work\\deep", "x\\\\\\y\\\\", "x\\y"},
      {u"C:\\work\\deep", "x/y", "x\\y"},
      {u"C:\\work\\deep", "p\\.", "p"},
      {u"C:\\work\\deep", ".\\x", "x"},
      {u"C:\\work\\deep", "x\\.\\y", "x\\y"},
      {u"C:\\work\\deep", "q\\r\\..", "q"},
      {u"C:\\work\\deep", "q\\..", "."},
      {u"C:\\work\\deep", "a\\..\\x", "x"},
      {u"C:\\work\\deep", "a. \\b", "a\\b"},
      {u"C:\\work\\deep", "a \\x ", "a\\x"},
      {u"C:\\work\\deep", "..\\x", "..\\x"},
      {u"C:\\work\\deep", "a\\..\\..\\x\\..\\y", "..\\y"},
      {u"C:\\work\\deep", "..\\..\\..\\..\\x", "..\\..\\x"},  // never above the root
      {u"C:\\", "..", "."},
      {u"C:\\", "..\\x", "x"},
      {u"C:\\work", "C:x", "x"},
      {u"C:\\work", "c:..\\x", "..\\x"},
      {u"C:\\work", "D:x\\y.", "D:x\\y"},
      {u"C:\\work", "D:..\\x", "D:x"},
      {u"C:\\work", "D:", "D:."},
      {u"C:\\work", "D:\\x\\..\\..", "D:\\"},
      {u"C:\\work", "\\a\\..\\..\\b", "\\b"},
      {u"C:\\work", "\\\\server\\share\\..\\x", "\\\\server\\share\\x"},
      {u"C:\\work", "x\\...\\y", "x\\...\\y"},  // refused by the folder call, as it stands
      {u"C:\\work", "x\\. .\\..\\y", "x\\y"},   // ".." takes it back before that
  };
  ExpectEachRead(cases, [](const char* path) {
    char read[64];
    return ReadTextPath(path, read, sizeof read) ? std::string(read) : std::string("(not read)");
  });
  char small[3];
  EXPECT_FALSE(ReadTextPath("abc", small, sizeof small));
}

// A root is never asked for: it is there (183) when the system finds it.
TEST_F(ConsoleFolders, ARootIsThereWithoutAsking) {
  current = u"C:\\";
  os.GetFileAttributesW = AnyFolderIsThere;
  EXPECT_EQ(CreateConsoleFolder("."), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  EXPECT_EQ(CreateConsoleFolder("a\\..\\.."), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  EXPECT_TRUE(os_doubles::Calls().empty());
}

// The journal's line: the full path of the folder, as it is made, without the long form.
TEST_F(ConsoleFolders, AFolderIsNamedByItsFullPath) {
  const PathCase cases[] = {
      {u"C:\\work", "a. \\b", "C:\\work\\a\\b"},
      {u"C:\\work\\deep", "..\\x \\.", "C:\\work\\x"},
      {u"\\\\server\\share\\in", "z", "\\\\server\\share\\in\\z"},
      {u"C:\\\u0424", "\xF0\x9F\x98\x80", "C:\\\xD0\xA4\\\xF0\x9F\x98\x80"},
      {u"C:\\x" + std::u16string(1, char16_t(0xD800)), "z", "C:\\x\xEF\xBF\xBD\\z"},  // a lone half as U+FFFD
  };
  ExpectEachRead(cases, [](const char* path) {
    char full[64] = "";
    size_t length = ReadFullPath(path, full, sizeof full);
    return length == std::strlen(full) ? std::string(full) : "(given as " + std::to_string(length) + " bytes)";
  });
  current = u"C:\\work";
  char full[16];
  EXPECT_EQ(ReadFullPath("CON", full, sizeof full), 0u);
  EXPECT_EQ(os.GetLastError(), static_cast<DWORD>(ERROR_INVALID_NAME));
  EXPECT_EQ(ReadFullPath("a\\long name", full, sizeof full), 0u);
  EXPECT_EQ(os.GetLastError(), static_cast<DWORD>(ERROR_FILENAME_EXCED_RANGE));
}

#ifdef _WIN32
// Another drive's current folder is the system's "=D:" entry, as the command prompt keeps it.
TEST_F(ConsoleFolders, AnotherDriveStartsFromItsCurrentFolder) {
  current = u"C:\\work";
  os.GetEnvironmentVariableW = DriveFolderOfD;
  EXPECT_EQ(Asked(u"C:\\work", "d:zz1"), "\\\\?\\D:\\there\\deep\\zz1");
  EXPECT_EQ(Asked(u"C:\\work", "D:..\\..\\..\\y"), "\\\\?\\D:\\y");
  char read[32];
  ASSERT_TRUE(ReadTextPath("D:..\\..\\..\\y", read, sizeof read));
  EXPECT_STREQ(read, "D:..\\..\\y");
}
#endif

}  // namespace

#include "dry_run.h"

namespace {

// Only the current folder is there.
DWORD WINAPI OnlyTheCurrentFolder(LPCWSTR name) {
  if (std::u16string(reinterpret_cast<const char16_t*>(name)) == u"\\\\?\\C:\\work")
    return FILE_ATTRIBUTE_DIRECTORY;
  os.SetLastError(ERROR_FILE_NOT_FOUND);
  return INVALID_FILE_ATTRIBUTES;
}

// The plan finds every folder it planned, in any letter case, however far its table grew,
// and none it did not; a folder below one planned is planned too, below nothing it is not.
TEST_F(ConsoleFolders, ThePlanKeepsEveryFolderItPlans) {
  current = u"C:\\work";
  os.GetFileAttributesW = OnlyTheCurrentFolder;
  const int count = 20000;
  for (int i = 0; i < count; ++i)
    ASSERT_EQ(PlanFolder(("f" + std::to_string(i)).c_str()), static_cast<DWORD>(ERROR_SUCCESS)) << i;
  for (int i = 0; i < count; ++i) {
    std::string twin = "F" + std::to_string(i) + ".";
    ASSERT_EQ(PlanFolder(twin.c_str()), static_cast<DWORD>(ERROR_ALREADY_EXISTS)) << twin;
    ASSERT_EQ(EndPathPlan(), FateExists);
  }
  EXPECT_FALSE(IsPlannedFolder(("f" + std::to_string(count)).c_str()));
  EXPECT_EQ(PlanFolder("f7\\sub"), static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_EQ(EndPathPlan(), FateNew);
  EXPECT_EQ(PlanFolder("none\\sub"), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  EXPECT_EQ(EndPathPlan(), FateBlocked);
  EXPECT_EQ(PlanFolder("f7\\CON"), static_cast<DWORD>(ERROR_INVALID_NAME));
  EXPECT_EQ(EndPathPlan(), FateInvalid);
  EXPECT_TRUE(os_doubles::Calls().empty());  // nothing made
  EndPlan();
  EXPECT_FALSE(IsPlannedFolder("f7"));
}

// A path longer than the long form holds (32,767 units) is refused whole, never cut short
// to a shorter one and made.
TEST_F(ConsoleFolders, APathBeyondTheLongestIsRefusedWhole) {
  std::u16string deep = u"C:";
  while (deep.size() < 32750) deep += u"\\folder";
  current = deep;
  size_t before = os_doubles::Calls().size();
  EXPECT_EQ(CreateConsoleFolder("abcdefghijklmnop"), static_cast<DWORD>(ERROR_FILENAME_EXCED_RANGE));
  EXPECT_EQ(os_doubles::Calls().size(), before);
  EXPECT_EQ(CreateConsoleFolder("a"), static_cast<DWORD>(ERROR_SUCCESS)) << "what fits is made";
  // A current folder that leaves no room after the long form's prefix.
  current = u"C:";
  while (current.size() < 32766) current += u"\\f";
  EXPECT_EQ(CreateConsoleFolder("a"), static_cast<DWORD>(ERROR_FILENAME_EXCED_RANGE));
  EXPECT_EQ(os_doubles::Calls().size(), before + 1);
}

}  // namespace
