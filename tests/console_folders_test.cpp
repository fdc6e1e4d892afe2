// The console program's folders: the long form of the full path each one is made
// through, as Windows takes it, below a current folder the test gives; and the name rules
// applied before the system is asked.
#include "folders.h"

#include <gtest/gtest.h>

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

class ConsoleFolders : public ::testing::Test {
 protected:
  void SetUp() override {
    os_doubles::Reset();
    os_doubles::RecordCreateDirectory();
    os.GetCurrentDirectoryW = FakeCurrentDirectory;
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

TEST_F(ConsoleFolders, EachFolderIsAskedForByTheLongFormOfItsFullPath) {
  struct Case {
    std::u16string folder;
    const char* path;
    std::string asked;
  };
  const Case cases[] = {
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
      {u"C:\\\u0424", "\xCF\x89\\\xF0\x9F\x98\x80", "\\\\?\\C:\\\xD0\xA4\\\xCF\x89\\\xF0\x9F\x98\x80"},
  };
  for (const Case& c : cases) EXPECT_EQ(Asked(c.folder, c.path), c.asked) << c.path;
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
