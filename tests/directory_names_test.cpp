// How CreateDirectoryA treats names, the same in both builds: the Linux stand-in must
// answer as Wine's real one does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform.h"
#include "scratch_folder.h"

namespace {

TEST(CreateDirectoryA, TreatsNamesAsWindowsDoes) {
  struct Step {
    const char* name;
    DWORD error;  // 0: created
  };
  const std::vector<Step> steps = {
      {"a.", 0},            // the last component loses trailing dots and spaces
      {"b ", 0},
      {"c. .", 0},
      {"...", 183},         // nothing left: the current folder itself
      {"a", 183},
      {"A", 183},           // letter case does not make another name
      {"h\\", 0},
      {"h\\\\i", 0},
      {"j/k", 3},           // a forward slash separates too
      {"d", 0},
      {"d.\\e", 0},         // a folder along the path loses its trailing dots...
      {"sp \\x", 3},        // ...but not its spaces
      {"", 3},
      {".", 183},
      {"q<", 123}, {"q>", 123}, {"q|", 123}, {"q?", 123}, {"q*", 123}, {"q\"", 123},
      {"f\\g\\h", 3},
  };
  ScratchFolder folder;
  for (const Step& step : steps) {
    SetLastError(0);
    BOOL created = CreateDirectoryA(step.name, nullptr);
    EXPECT_EQ(step.error == 0, created != 0) << "[" << step.name << "]";
    if (!created) EXPECT_EQ(step.error, GetLastError()) << "[" << step.name << "]";
  }
  EXPECT_EQ("a/\nb/\nc/\nd/\nd/e/\nh/\nh/i/\n", FolderTree());
}

TEST(CreateDirectoryA, IgnoresTheCaseOfLettersBeyondAscii) {
#ifdef _WIN32
  SetFileApisToOEM();  // names in the console code page, as the host has them
#endif
  ScratchFolder folder;
  EXPECT_TRUE(CreateDirectoryA("\x82", nullptr));   // é in code page 437
  EXPECT_FALSE(CreateDirectoryA("\x90", nullptr));  // É
  EXPECT_EQ(183u, GetLastError());
  EXPECT_TRUE(CreateDirectoryA("\x81", nullptr));   // ü is not é
}

TEST(CreateDirectoryA, ANameOfMaxPathCharactersIsTooLong) {
  ScratchFolder folder;
  std::string name = std::string(200, 'm') + "\\" + std::string(100, 'n');
  CreateDirectoryA(name.substr(0, 200).c_str(), nullptr);
  EXPECT_FALSE(CreateDirectoryA(name.c_str(), nullptr));
  EXPECT_EQ(206u, GetLastError());
}

}  // namespace
