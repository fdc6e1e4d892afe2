// Path creation on a real folder, with a request that records what it reports.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "create_path.h"
#include "os_doubles.h"
#include "scratch_folder.h"

#ifndef _WIN32
#include "stand_in.h"
#endif

namespace {

using Reports = std::vector<std::string>;

// Recorded and expected failures are both built here, as in "abc 183", so that they compare as
// plain strings.
std::string Failure(const std::string& name, DWORD code) {
  return name + " " + std::to_string(code);
}

// Watches CreatePath from two sides: reports holds the failures it tells the request of, and calls
// the names it asks the system for, whether or not they succeed. The tests compare these with the
// folders really left on disk.
class CreatePathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    request.context = this;
    // The lambda captures nothing, so it gets to the fixture through the request's context.
    request.reportFailure = [](Request* r, const char* name, DWORD code) {
      CreatePathTest* test = static_cast<CreatePathTest*>(r->context);
      test->reports.push_back(Failure(name, code));
      EXPECT_EQ(code, GetLastError()) << "the last-error value holds the code";
    };
    StartRequest(&request, 0);
    os_doubles::Reset();
    os_doubles::OnCreateDirectory([](const char* name, int) { calls.push_back(name); });
    // The list is static, because the observer above has no context to find the fixture by;
    // without this it would still hold the last test's names.
    calls.clear();
  }
  void TearDown() override { os_doubles::Reset(); }

  // Creates `path` from a writable copy and checks the copy comes back unchanged.
  void Create(const std::string& path) {
    // The path must be shorter than MAX_PATH: the zeros left after its bytes end the string.
    char text[MAX_PATH] = {};
    std::memcpy(text, path.data(), path.size());
    CreatePath(&request, text);
    EXPECT_EQ(path, std::string(text));
  }

  static std::vector<std::string> calls;  // CreateDirectoryA's names, on the stand-in
  ScratchFolder folder;
  Request request = {};
  Reports reports;
};

std::vector<std::string> CreatePathTest::calls;

// A blank path still counts as done, though nothing is asked for or reported.
TEST_F(CreatePathTest, BlankPathsAttemptNothing) {
  Create("");
  Create("   ");
  EXPECT_EQ(Reports{}, reports);
  EXPECT_STREQ("", request.firstCreated);
  EXPECT_EQ(2u, request.pathsDone);
  EXPECT_EQ("", FolderTree());
}

TEST_F(CreatePathTest, CreatesEveryFolderAlongThePathAndKeepsTheFirst) {
  Create("abc");
  EXPECT_STREQ("abc", request.firstCreated);
  Create("p\\q\\r");
  EXPECT_STREQ("abc", request.firstCreated) << "only the first success of a request counts";
  EXPECT_EQ(Reports{}, reports);
  // Parents count too: abc, p, p\q and p\q\r.
  EXPECT_EQ(4u, request.foldersMade);
  EXPECT_EQ("abc/\np/\np/q/\np/q/r/\n", FolderTree());
}

TEST_F(CreatePathTest, ExistingParentsPassInSilence) {
  std::filesystem::create_directory("a");
  Create("a\\b\\c");
  // The first folder made is a\b, since a was there before.
  EXPECT_STREQ("a\\b", request.firstCreated);
  Create("a\\\\d");  // the second cut gives the prefix a\, which exists too
  EXPECT_EQ(Reports{}, reports);
  EXPECT_EQ("a/\na/b/\na/b/c/\na/d/\n", FolderTree());
}

// Unlike a parent, a last folder that exists already is a failure; only the second Create reports
// it.
TEST_F(CreatePathTest, AnExistingFinalFolderIsReported) {
  Create("abc");
  Create("abc");
  EXPECT_EQ(Reports{Failure("abc", 183)}, reports);
  EXPECT_EQ(1u, request.failures);
}

TEST_F(CreatePathTest, TrailingSeparatorsAreDroppedBeforeTheLastCall) {
  // If the ending separator led to a call of its own, shot\raw would be asked for twice and the
  // second call would report it as existing.
  Create("shot\\raw\\");
  EXPECT_EQ(Reports{}, reports) << "both folders are new: made in silence";
  Create("shot\\raw\\\\");
  Create("x/");
  EXPECT_EQ(Reports{Failure("shot\\raw", 183)}, reports) << "existing, it is reported";
  EXPECT_EQ("shot/\nshot/raw/\nx/\n", FolderTree());
}

TEST_F(CreatePathTest, AForwardSlashSeparatesFolders) {
  Create("a/b/c");
  Create("a/b\\d");
  EXPECT_EQ(Reports{}, reports);
  EXPECT_STREQ("a", request.firstCreated);
  EXPECT_EQ("a/\na/b/\na/b/c/\na/b/d/\n", FolderTree());
}

TEST_F(CreatePathTest, AFileWhereAParentShouldBe) {
  MakeFile("f");
  Create("f\\g\\h");
  Create("f\\i");
  // f exists (as a file) and passes; f\g has no folder to go in, nor has f\g\h. The second
  // path finds that out again, as a walk of its own would.
  EXPECT_EQ((Reports{Failure("f\\g", 3), Failure("f\\g\\h", 3), Failure("f\\i", 3)}), reports);
  EXPECT_STREQ("", request.firstCreated);
  EXPECT_EQ("f\n", FolderTree());
}

TEST_F(CreatePathTest, ARefusedNameFailsEveryFolderBelowItAndTheRunGoesOn) {
  // A failure does not end the walk: this path gives three reports, one for each folder along it,
  // and the next path two.
  Create("x<\\y\\z");
  Create("x<\\w");
  Create("ok");
  EXPECT_EQ((Reports{Failure("x<", 123), Failure("x<\\y", 123), Failure("x<\\y\\z", 123),
                     Failure("x<", 123), Failure("x<\\w", 123)}),
            reports)
      << "a prefix that failed is asked for, and reported, again";
  EXPECT_STREQ("ok", request.firstCreated);
}

// The length is where the prefix ends, just before a separator or at the end of the path. In
// \\srv\share\x, lengths 1, 5 and 11 end within or right after the server and share, which are no
// folders to make; 13 takes in x, which is one. C:a is a folder named on a drive, so length 3 is
// no root, and 1: is no drive, as it has no letter.
TEST(IsRootPrefix, NamesTheRootsOfEveryKindOfPath) {
  struct Case {
    const char* path;
    size_t length;
    bool root;
  };
  const Case cases[] = {
      {"\\a", 0, true},           {"C:\\a", 2, true},         {"c:", 2, true},
      {"C:a\\b", 3, false},       {"ab\\c", 2, false},        {"\\\\srv\\share\\x", 1, true},
      {"\\\\srv\\share\\x", 5, true}, {"\\\\srv\\share\\x", 11, true},
      {"\\\\srv\\share\\x", 13, false}, {"//srv/share/x", 11, true}, {"1:\\a", 2, false},
      {"\\a\\b", 2, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.root, IsRootPrefix(c.path, c.length)) << c.path << " " << c.length;
}

// Recorded, not made: under Wine the root of the drive is the machine's own.
TEST_F(CreatePathTest, ARootIsNeverAskedFor) {
  os_doubles::RecordCreateDirectory();
  for (const char* path : {"\\a", "C:\\b", "C:", "\\", "\\\\srv\\share", "\\\\srv\\share\\x",
                           "//srv/share/y", "C:\\", "c:/"})
    Create(path);
  EXPECT_EQ(Reports{}, reports);
  // Four calls for nine paths: the other five name nothing but a root, and pass without a call or
  // a report.
  EXPECT_EQ((std::vector<std::string>{"\\a", "C:\\b", "\\\\srv\\share\\x", "//srv/share/y"}), calls);
}

#ifndef _WIN32
// The stand-in resolves paths from the drive root under a folder of the test's.
TEST_F(CreatePathTest, AtTheRootOfTheDriveOnlyTheFoldersAreMade) {
  std::filesystem::create_directory("drive");
  stand_in::SetDriveRoot((folder.path() / "drive").string());
  for (const char* path : {"\\a", "C:\\b\\c", "C:\\"}) Create(path);
  stand_in::SetDriveRoot("");
  EXPECT_EQ(Reports{}, reports);
  EXPECT_EQ((std::vector<std::string>{"\\a", "C:\\b", "C:\\b\\c"}), calls);
  // \a and C:\b end up side by side, as both start from the root of the drive.
  EXPECT_EQ("drive/\ndrive/a/\ndrive/b/\ndrive/b/c/\n", FolderTree());
}
#endif

// Folders made for one path are not asked for again by the next ones of the same request, whether
// they were parents, as a\b, or the last folder, as a\c. Walking each path from its start would
// take eleven calls instead of six.
TEST_F(CreatePathTest, EachFolderIsAskedForOnce) {
  Create("a\\b\\1");
  Create("a\\b\\2");
  Create("a\\c");
  Create("a\\c\\d");
  EXPECT_EQ((std::vector<std::string>{"a", "a\\b", "a\\b\\1", "a\\b\\2", "a\\c", "a\\c\\d"}),
            calls);
  EXPECT_EQ(Reports{}, reports);
}

// The fourth call asks for p\q\2 straight away, because p\q was made before. It fails, as p is
// gone, but that failure is not reported: the path is walked again from p, and only the outcome of
// this second walk counts.
TEST_F(CreatePathTest, AFolderGoneMeanwhileIsWalkedAgainInFull) {
  Create("p\\q\\1");
  std::filesystem::remove_all(folder.path() / "p");
  Create("p\\q\\2");
  EXPECT_EQ((std::vector<std::string>{"p", "p\\q", "p\\q\\1", "p\\q\\2", "p", "p\\q", "p\\q\\2"}),
            calls);
  EXPECT_EQ(Reports{}, reports);
  EXPECT_EQ("p/\np/q/\np/q/2/\n", FolderTree());
}

TEST_F(CreatePathTest, EachFailureShowsItsOwnCode) {
  // Only the second call, for a\b, is made to fail. The folder below it is still asked for and
  // fails with a code of its own, 3, so the 112 is not carried along.
  os_doubles::FailCreateDirectory(2, ERROR_DISK_FULL, false);
  Create("a\\b\\c");
  EXPECT_EQ((Reports{Failure("a\\b", 112), Failure("a\\b\\c", 3)}), reports);
  EXPECT_STREQ("a", request.firstCreated);
}

TEST_F(CreatePathTest, AStopAsksForNothingMore) {
  // Set once a\b is made, the stop holds both within the path, where c is not asked for, and for
  // the next path, d.
  request.folderMade = [](Request* r, const char*) { r->stop = r->foldersMade == 2; };
  Create("a\\b\\c");
  Create("d");
  EXPECT_EQ((std::vector<std::string>{"a", "a\\b"}), calls);
  EXPECT_EQ("a/\na/b/\n", FolderTree());
}
}  // namespace
