// Asking for each folder once changes nothing the user can see: the same paths, created by
// a walk that asks for every folder along every path, and by the engine, over random
// trees with files in the way, names the file system refuses, a folder it may not make
// and folders in another letter case, give the same failures in the same order, the same
// first folder and the same tree.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "create_path.h"
#include "os_calls.h"
#include "scratch_folder.h"

namespace fs = std::filesystem;

namespace {

struct Outcome {
  std::vector<std::string> failures;  // name and code, in order
  std::string first;
};

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// A folder named `r` may not be made (access denied), as in a folder without the right
// to write; what would go in it is then not found.
BOOL WINAPI CreateDirectoryDenyingR(LPCSTR name, LPSECURITY_ATTRIBUTES security) {
  size_t length = std::strlen(name);
  if (length > 0 && name[length - 1] == 'r' && (length == 1 || IsSeparator(name[length - 2]))) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  return CreateDirectoryA(name, security);
}

// The walk that asks for every folder along the path, every time.
void WalkInFull(const std::string& path, Outcome& out) {
  if (path.find_first_not_of(' ') == std::string::npos) return;
  std::string text = path;
  while (!text.empty() && IsSeparator(text.back())) text.pop_back();
  for (size_t at = 0; at <= text.size(); ++at) {
    bool final = at == text.size();
    if (!final && !IsSeparator(text[at])) continue;
    if (IsRootPrefix(text.c_str(), at)) continue;
    std::string prefix = text.substr(0, at);
    if (os.CreateDirectoryA(prefix.c_str(), nullptr)) {
      if (out.first.empty()) out.first = prefix;
      continue;
    }
    DWORD code = GetLastError();
    if (final || code != ERROR_ALREADY_EXISTS)
      out.failures.push_back(prefix + " " + std::to_string(code));
  }
}

void Record(Request* request, const char* name, DWORD code) {
  static_cast<Outcome*>(request->context)->failures.push_back(name + std::string(" ") +
                                                              std::to_string(code));
}

Outcome WalkByEngine(const std::vector<std::string>& paths) {
  Outcome out;
  Request request = {};
  request.context = &out;
  request.reportFailure = Record;
  StartRequest(&request, 0);
  for (const std::string& path : paths) {
    char text[MAX_PATH] = {};
    std::memcpy(text, path.data(), path.size());
    CreatePath(&request, text);
  }
  out.first = request.firstCreated;
  return out;
}

// A small world of names, so that paths meet each other and the tree often. (A name with
// a trailing space along a path makes a folder under Wine that its own C++ runtime then
// cannot list, so the trailing dot stands for both.)
const char* const names[] = {"a", "A", "b", "c", "f", "F", "x<", "d.", "r"};

std::string Pick(std::mt19937& random, const std::vector<std::string>& from) {
  return from[random() % from.size()];
}

void BuildTree(std::mt19937& random) {
  const std::vector<std::string> folders = {"a", "b", "C", "a/b", "a/B", "b/a", "c/c"};
  for (const std::string& folder : folders)
    if (random() % 3 == 0) fs::create_directories(folder);
  for (const char* file : {"f", "a/f", "b/c"}) {
    std::error_code ignored;
    if (random() % 3 == 0 && !fs::exists(file, ignored) &&
        fs::is_directory(fs::path(file).parent_path().empty() ? "." : fs::path(file).parent_path(), ignored))
      MakeFile(file);
  }
}

// Paths as a pattern names them (every name at each level, the last level turning
// fastest), now and then with a doubled or trailing separator or a forward slash.
std::vector<std::string> Paths(std::mt19937& random) {
  std::vector<std::string> all(std::begin(names), std::end(names));
  std::vector<std::vector<std::string>> levels(1 + random() % 3);
  for (auto& level : levels)
    for (int i = 1 + random() % 3; i > 0; --i) level.push_back(Pick(random, all));
  std::vector<std::string> paths = {""};
  for (const auto& level : levels) {
    std::vector<std::string> longer;
    for (const std::string& head : paths)
      for (const std::string& name : level) {
        const char* separator = random() % 5 == 0 ? "/" : random() % 9 == 0 ? "\\\\" : "\\";
        longer.push_back(head.empty() ? name : head + separator + name);
      }
    paths = longer;
  }
  for (std::string& path : paths)
    if (random() % 6 == 0) path += "\\";
  if (random() % 4 == 0) std::shuffle(paths.begin(), paths.end(), random);
  return paths;
}

std::string Describe(const std::vector<std::string>& paths) {
  std::string text;
  for (const std::string& path : paths) text += "[" + path + "] ";
  return text;
}

TEST(AskOnce, TheSameFailuresFirstFolderAndTreeAsAskingEveryTime) {
  ScratchFolder folder;
  struct Restore {
    ~Restore() { RestoreOsCalls(); }
  } restore;
  os.CreateDirectoryA = CreateDirectoryDenyingR;
  for (unsigned seed = 1; seed <= 300; ++seed) {
    std::mt19937 random(seed);
    std::vector<std::string> paths = Paths(random);
    unsigned treeSeed = random();
    Outcome expected;
    Outcome actual;
    std::string expectedTree;
    std::string actualTree;
    for (bool engine : {false, true}) {
      fs::path side = folder.path() / (engine ? "engine" : "full");
      fs::create_directory(side);
      fs::current_path(side);
      std::mt19937 treeRandom(treeSeed);
      BuildTree(treeRandom);
      if (engine) {
        actual = WalkByEngine(paths);
        actualTree = FolderTree();
      } else {
        for (const std::string& path : paths) WalkInFull(path, expected);
        expectedTree = FolderTree();
      }
      fs::current_path(folder.path());
      fs::remove_all(side);
    }
    ASSERT_EQ(expected.failures, actual.failures) << "seed " << seed << ": " << Describe(paths);
    ASSERT_EQ(expected.first, actual.first) << "seed " << seed << ": " << Describe(paths);
    ASSERT_EQ(expectedTree, actualTree) << "seed " << seed << ": " << Describe(paths);
  }
}

}  // namespace
