// Path creation on a real folder, with a recording host.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "create_path.h"
#include "fake_host.h"
#include "scratch_folder.h"

#ifndef _WIN32
#include "stand_in.h"
#endif

namespace {

using Trace = std::vector<std::string>;

std::string Failure(const std::string& name, int error) {
  return "ShowMessage module=7 flags=3 help=null items=m5|m6|" + name +
         "|m7 buttons=1 error=" + std::to_string(error);
}

class CreatePathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host.Install();
    firstCreated[0] = 0;
  }

  // Creates `path` from a writable copy and checks the copy comes back unchanged.
  void Create(const std::string& path) {
    char text[MAX_PATH] = {};
    std::memcpy(text, path.data(), path.size());
    CreatePath(text);
    EXPECT_EQ(path, std::string(text));
  }

  ScratchFolder folder;
  FakeHost host;
};

TEST_F(CreatePathTest, BlankPathsAttemptNothing) {
  std::strcpy(firstCreated, "kept");
  Create("");
  Create("   ");
  EXPECT_EQ(Trace{}, host.trace);
  EXPECT_STREQ("kept", firstCreated);
  EXPECT_EQ("", FolderTree());
}

TEST_F(CreatePathTest, CreatesEveryFolderAlongThePathAndKeepsTheFirst) {
  Create("abc");
  EXPECT_STREQ("abc", firstCreated);
  Create("p\\q\\r");
  EXPECT_STREQ("abc", firstCreated) << "only the first success of a request counts";
  EXPECT_EQ(Trace{}, host.trace);
  EXPECT_EQ("abc/\np/\np/q/\np/q/r/\n", FolderTree());
}

TEST_F(CreatePathTest, ExistingParentsPassInSilence) {
  Create("a");
  firstCreated[0] = 0;
  Create("a\\b\\c");
  EXPECT_STREQ("a\\b", firstCreated);
  Create("a\\\\d");  // the second cut gives the prefix a\, which exists too
  EXPECT_EQ(Trace{}, host.trace);
  EXPECT_EQ("a/\na/b/\na/b/c/\na/d/\n", FolderTree());
}

TEST_F(CreatePathTest, AnExistingFinalFolderIsReported) {
  Create("abc");
  Create("abc");
  Create("abc\\");
  EXPECT_EQ((Trace{Failure("abc", 183), Failure("abc\\", 183)}), host.trace);
}

TEST_F(CreatePathTest, AFileWhereAParentShouldBe) {
  MakeFile("f");
  Create("f\\g\\h");
  // f exists (as a file) and passes; f\g has no folder to go in, nor has f\g\h.
  EXPECT_EQ((Trace{Failure("f\\g", 3), Failure("f\\g\\h", 3)}), host.trace);
  EXPECT_STREQ("", firstCreated);
  EXPECT_EQ("f\n", FolderTree());
}

TEST_F(CreatePathTest, ARefusedNameFailsEveryFolderBelowItAndTheRunGoesOn) {
  Create("x<\\y\\z");
  Create("ok");
  ASSERT_EQ(3u, host.trace.size());
  EXPECT_EQ(Failure("x<", 123), host.trace[0]);
  EXPECT_NE(std::string::npos, host.trace[1].find("|x<\\y|"));
  EXPECT_NE(std::string::npos, host.trace[2].find("|x<\\y\\z|"));
  EXPECT_STREQ("ok", firstCreated);
}

TEST_F(CreatePathTest, AForwardSlashDoesNotCut) {
  Create("a/b");
  EXPECT_EQ(Trace{Failure("a/b", 3)}, host.trace);
  EXPECT_EQ("", FolderTree());
}

#ifndef _WIN32
// The stand-in refuses paths from the drive root unless a test gives it one.
TEST_F(CreatePathTest, ALeadingBackslashReportsTheEmptyPrefixFirst) {
  stand_in::ResetCreateDirectory();
  Create("\\abc");
  EXPECT_EQ((Trace{Failure("\"\"", 3), Failure("\\abc", 5)}), host.trace);
}

TEST_F(CreatePathTest, EachFailureShowsItsOwnCode) {
  stand_in::ResetCreateDirectory();
  stand_in::FailCreateDirectory(2, ERROR_DISK_FULL, false);
  Create("a\\b\\c");
  stand_in::ResetCreateDirectory();
  EXPECT_EQ((Trace{Failure("a\\b", 112), Failure("a\\b\\c", 3)}), host.trace);
  EXPECT_STREQ("a", firstCreated);
}
#endif

}  // namespace
