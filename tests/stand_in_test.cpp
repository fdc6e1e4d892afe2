// The Linux build's stand-in for the Win32 calls, where it must answer as Windows does:
// the names it takes and refuses, the codes of its failures, letter case ignored only
// between true case twins, a new file that is new, the temporary folder's form.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "os_calls.h"
#include "scratch_folder.h"
#include "stand_in.h"

namespace fs = std::filesystem;

namespace {

class StandIn : public ::testing::Test {
 protected:
  void SetUp() override {
    RestoreOsCalls();
    stand_in::SetDriveRoot(folder_.path().string());
  }
  void TearDown() override { stand_in::SetDriveRoot(""); }

  // The code CreateDirectoryA ends with: ERROR_SUCCESS when it made the folder.
  static DWORD Made(const std::string& name) {
    if (os.CreateDirectoryA(name.c_str(), nullptr)) return ERROR_SUCCESS;
    return os.GetLastError();
  }

  ScratchFolder folder_;
};

// A colon belongs to a drive's name only ("a:b" is b on the drive A:); trailing dots and
// spaces of the last name go, as the system drops them, and a folder along the path loses
// its trailing dots.
TEST_F(StandIn, NamesAsWindowsTakesThem) {
  const std::pair<const char*, DWORD> cases[] = {
      {"ab:c", ERROR_INVALID_NAME},
      {"C:\\x:y", ERROR_INVALID_NAME},
      {"d\\e:", ERROR_INVALID_NAME},
      {"ab. .", ERROR_SUCCESS},
      {"ab", ERROR_ALREADY_EXISTS},
      {"ab.\\c", ERROR_SUCCESS},
      {"C:\\top ", ERROR_SUCCESS},
  };
  for (const auto& c : cases) EXPECT_EQ(c.second, Made(c.first)) << c.first;
  EXPECT_EQ("ab/\nab/c/\ntop/\n", FolderTree());
}

// Each byte of the console's code page whose letter does not convert to the ANSI page and
// back is a name of its own: never taken for another one's case twin.
TEST_F(StandIn, OnlyTrueCaseTwinsAreOneName) {
  std::string strays;
  for (int c = 0x80; c <= 0xFF; ++c) {
    char oem[2] = {static_cast<char>(c), 0};
    char ansi[2] = {0, 0};
    char back[2] = {0, 0};
    os.OemToCharA(oem, ansi);
    os.CharToOemA(ansi, back);
    if (back[0] != oem[0]) strays += static_cast<char>(c);
  }
  ASSERT_GE(strays.size(), 2u) << "bytes that do not convert both ways";
  for (char c : strays) EXPECT_EQ(static_cast<DWORD>(ERROR_SUCCESS), Made(std::string("x") + c)) << int(c & 0xFF);
  EXPECT_EQ(static_cast<DWORD>(ERROR_ALREADY_EXISTS), Made(std::string("X") + strays[0]));
}

// CREATE_NEW makes a new file or fails, never opens one that is there.
TEST_F(StandIn, ANewFileIsNew) {
  MakeFile("there");
  HANDLE handle = os.CreateFileA("there", GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  EXPECT_EQ(INVALID_HANDLE_VALUE, handle);
  EXPECT_EQ(static_cast<DWORD>(ERROR_FILE_EXISTS), os.GetLastError());
  handle = os.CreateFileA("new", GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(INVALID_HANDLE_VALUE, handle);
  os.CloseHandle(handle);
}

// A full disk is told as one, not as access denied.
TEST_F(StandIn, AFullDiskIsTold) {
  fs::create_symlink("/dev/full", "full");
  HANDLE handle = os.CreateFileA("full", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(INVALID_HANDLE_VALUE, handle);
  DWORD written = 0;
  EXPECT_FALSE(os.WriteFile(handle, "x", 1, &written, nullptr));
  EXPECT_EQ(static_cast<DWORD>(ERROR_DISK_FULL), os.GetLastError());
  os.CloseHandle(handle);
}

// The temporary folder ends with its separator, as a name is put after it.
TEST_F(StandIn, TheTemporaryFolderEndsWithItsSeparator) {
  fs::create_directories("tmp/deep");
  const char* before = std::getenv("TMPDIR");
  std::string kept = before != nullptr ? before : "";
  setenv("TMPDIR", (folder_.path() / "tmp" / "deep").c_str(), 1);
  char path[MAX_PATH];
  DWORD length = os.GetTempPathA(sizeof path, path);
  if (before != nullptr)
    setenv("TMPDIR", kept.c_str(), 1);
  else
    unsetenv("TMPDIR");
  EXPECT_EQ(std::string("C:\\tmp\\deep\\"), std::string(path, length));
}

}  // namespace
