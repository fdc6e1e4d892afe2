// The file system as the module and the console reach it through `os`: the Linux
// stand-in gives the answers Windows gives, so this one test runs on both builds, the
// win32 one under Wine against the system itself.
#include <gtest/gtest.h>

#include <string>

#include "os_calls.h"
#include "scratch_folder.h"
#ifndef _WIN32
#include "stand_in.h"
#endif

namespace {

class FileSystem : public ::testing::Test {
 protected:
  void SetUp() override { RestoreOsCalls(); }
  ScratchFolder folder;
};

DWORD MakeWide(const std::u16string& name) {
  if (os.CreateDirectoryW(reinterpret_cast<LPCWSTR>(name.c_str()), nullptr)) return ERROR_SUCCESS;
  return os.GetLastError();
}

DWORD Make(const char* name) {
  return os.CreateDirectoryA(name, nullptr) ? ERROR_SUCCESS : os.GetLastError();
}

bool IsFolder(const char* name) {
  DWORD attributes = os.GetFileAttributesA(name);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Names are one folder when their UTF-16 capitals are, in any script.
TEST_F(FileSystem, CaseIsIgnoredBeyondAscii) {
  EXPECT_EQ(MakeWide(u"\u0424\u043e\u0442\u043e"), static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_EQ(MakeWide(u"\u0424\u041e\u0422\u041e"), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  EXPECT_EQ(MakeWide(u"\u00e9t\u00e9"), static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_EQ(MakeWide(u"\u00c9T\u00c9"), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  EXPECT_EQ(MakeWide(u"\u041a"), static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_EQ(MakeWide(u"\u040a"), static_cast<DWORD>(ERROR_SUCCESS));  // another letter
  EXPECT_EQ("\xC3\xA9t\xC3\xA9/\n\xD0\x8A/\n\xD0\x9A/\n\xD0\xA4\xD0\xBE\xD1\x82\xD0\xBE/\n", FolderTree());
}

// The last name loses its trailing dots and spaces; a name a separator follows loses one
// trailing dot and keeps its spaces. (Nothing is made with a separator at its end, which
// keeps them all: a folder no program then opens by its name.)
TEST_F(FileSystem, TrailingDotsAndSpacesAsTheSystemDropsThem) {
  EXPECT_EQ(Make("a. ."), static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_TRUE(IsFolder("a"));
  EXPECT_EQ(Make("a.\\b. "), static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_TRUE(IsFolder("a\\b"));
  EXPECT_EQ(Make("a..\\c"), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));  // a. is not there
  EXPECT_EQ(Make("a \\c"), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  EXPECT_TRUE(IsFolder("a.\\"));
  EXPECT_FALSE(IsFolder("a. \\"));
  EXPECT_EQ("a/\na/b/\n", FolderTree());
}

// ".." climbs no further than the drive's root.
TEST_F(FileSystem, DotDotStopsAtTheRoot) {
  std::string climb;
  for (int i = 0; i < 64; ++i) climb += "..\\";
#ifndef _WIN32
  stand_in::SetDriveRoot(folder.path().string());  // the drive, as the console program's runs have it
#endif
  char full[MAX_PATH];
  DWORD length = GetFullPathNameA((climb + "x").c_str(), sizeof full, full, nullptr);
  ASSERT_GT(length, 0u);
  EXPECT_EQ(std::string(full).substr(1), ":\\x");
  EXPECT_TRUE(IsFolder(climb.c_str()));
#ifndef _WIN32
  stand_in::SetDriveRoot("");
#endif
}

// A file open for reading, shared for reading only, is not cut by a writer: the writer is
// refused; once the reader is closed it may write.
TEST_F(FileSystem, AReaderThatSharesNoWritingKeepsItsFile) {
  MakeFile("list.txt");
  HANDLE reader = os.CreateFileA("list.txt", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(reader, INVALID_HANDLE_VALUE);
  HANDLE second = os.CreateFileA("list.txt", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
  EXPECT_NE(second, INVALID_HANDLE_VALUE);  // another reader that shares reading
  HANDLE writer = os.CreateFileA("list.txt", GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
  EXPECT_EQ(writer, INVALID_HANDLE_VALUE);
  EXPECT_EQ(os.GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  char byte = 0;
  DWORD read = 0;
  EXPECT_TRUE(os.ReadFile(reader, &byte, 1, &read, nullptr));
  EXPECT_EQ(read, 1u);  // not emptied
  os.CloseHandle(reader);
  if (second != INVALID_HANDLE_VALUE) os.CloseHandle(second);
  writer = os.CreateFileA("list.txt", GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                          FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(writer, INVALID_HANDLE_VALUE);
  os.CloseHandle(writer);
}

}  // namespace
