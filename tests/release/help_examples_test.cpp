// Every example of the help files, typed into the whole command against the recording
// host in an empty folder: it must make exactly the folders the help shows, without a
// message, and the cursor must land on the first of them.
//
// An example is a line of its own:
//
//   #TEXT#   ->  FOLDER, FOLDER, ...  (SETTING, SETTING)
//   #TEXT#   ->  FOLDER, FOLDER, ...  (NAME there already)
//
// TEXT as typed; after the arrow the folders it makes, in the order they are made, each
// path standing for its parents too, or the help's word for none; last, optionally, the
// settings that are on for it, or a folder made before it. Every line of a help file with
// an arrow must be one. A folder that begins at a root (\a, C:\x) is not made but its
// calls recorded, so that the machine's root is left alone: they must be the folders
// along it, the root not among them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "create_path.h"
#include "fake_host.h"
#include "make_folder.h"
#include "os_doubles.h"
#include "scratch_folder.h"
#include "startup.h"

#ifndef DORVIK_LANG_DIR
#error "DORVIK_LANG_DIR names the folder of the help files"
#endif

namespace {

namespace fs = std::filesystem;

struct Example {
  int line = 0;
  std::string typed;
  bool capitalized = false;
  bool uppercase = false;
  std::string existing;  // a folder there before the text is typed
  std::vector<std::string> folders;

  auto Key() const { return std::tie(typed, capitalized, uppercase, existing, folders); }
};

struct HelpFile {
  const char* name;
  const char* none;          // the word for "no folder", in the file's code page
  const char* thereAlready;  // and the words after a folder made before
};

const HelpFile helpFiles[] = {
    {"dorvikEng.hlf", "(none)", "there already"},
    // "(нет)" and "уже есть" in code page 866
    {"dorvikRus.hlf", "(\xad\xa5\xe2)", "\xe3\xa6\xa5 \xa5\xe1\xe2\xec"},
};

struct Parsed {
  std::vector<Example> examples;
  std::vector<std::string> faults;
};

std::vector<std::string> Split(const std::string& text, const std::string& separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t at; (at = text.find(separator, start)) != std::string::npos;
       start = at + separator.size())
    parts.push_back(text.substr(start, at - start));
  parts.push_back(text.substr(start));
  return parts;
}

Parsed Parse(const HelpFile& help) {
  static const std::regex example(R"(^  #([^#]+)#\s+->\s+(.+)$)");
  static const std::string setting = "(?:CreateCapitalizedFolders|CreateUppercaseFolders)";
  static const std::regex settings(R"(^(.*?)\s+\(()" + setting + "(?:, " + setting + R"()*)\)$)");
  Parsed parsed;
  std::ifstream in(std::string(DORVIK_LANG_DIR) + "/" + help.name, std::ios::binary);
  if (!in) parsed.faults.push_back("cannot be read");
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.find("->") == std::string::npos) continue;
    std::smatch match;
    if (!std::regex_match(line, match, example)) {
      parsed.faults.push_back("line " + std::to_string(number) + " is no example: " + line);
      continue;
    }
    Example e;
    e.line = number;
    e.typed = match[1];
    std::string made = match[2];
    std::regex existing(R"(^(.*?)\s+\((\S+) )" + std::string(help.thereAlready) + R"(\)$)");
    if (std::smatch before; std::regex_match(made, before, existing)) {
      e.existing = before[2];
      made = before[1].str();
    }
    if (std::smatch on; std::regex_match(made, on, settings)) {
      for (const std::string& setting : Split(on[2], ", "))
        (setting == "CreateCapitalizedFolders" ? e.capitalized : e.uppercase) = true;
      made = on[1].str();
    }
    if (made != help.none) e.folders = Split(made, ", ");
    for (const std::string& folder : e.folders)
      if (folder.empty() || folder.front() == ' ' || folder.back() == ' ')
        parsed.faults.push_back("line " + std::to_string(number) + " names a folder unclearly: " +
                                line);
    parsed.examples.push_back(e);
  }
  return parsed;
}

// The tree FolderTree() shows when exactly these paths and their parents exist.
std::string TreeOf(const std::vector<std::string>& paths) {
  std::set<std::string> folders;
  for (const std::string& path : paths) {
    std::string prefix;
    for (const std::string& name : Split(path, "\\")) {
      prefix += name + "/";
      folders.insert(prefix);
    }
  }
  std::string tree;
  for (const std::string& folder : folders) tree += folder + "\n";
  return tree;
}

// The folders a walk asks for to make these paths, each once: the roots not among them.
std::vector<std::string> CallsFor(const std::vector<std::string>& paths) {
  std::vector<std::string> calls;
  for (const std::string& path : paths)
    for (size_t at = 0; at <= path.size(); ++at) {
      if (at < path.size() && path[at] != '\\') continue;
      std::string prefix = path.substr(0, at);
      if (!IsRootPrefix(path.c_str(), at) &&
          std::find(calls.begin(), calls.end(), prefix) == calls.end())
        calls.push_back(prefix);
    }
  return calls;
}

bool BeginsAtARoot(const std::string& path) {
  size_t first = path.find('\\');
  return first != std::string::npos && IsRootPrefix(path.c_str(), first);
}

void ExpectNoMessage(const FakeHost& host) {
  for (const std::string& line : host.trace)
    EXPECT_EQ(std::string::npos, line.find("ShowMessage")) << "a message: " << line;
}

// Where the request's redraw put the cursor; -1 when it redrew nothing.
int RedrawnCursor(const FakeHost& host) {
  for (const std::string& line : host.trace)
    if (int current = fake_trace::RedrawnCurrent(line); current >= 0) return current;
  return -1;
}

void Check(const Example& e) {
  SCOPED_TRACE("line " + std::to_string(e.line) + ": " + e.typed);
  ScratchFolder folder;
  FakeHost host;
  host.Install();
  host.panelFromFolder = true;
  host.typed = e.typed;
  if (!e.existing.empty()) fs::create_directory(e.existing);
  bool rooted = !e.folders.empty() && BeginsAtARoot(e.folders.front());
  if (rooted) os_doubles::RecordCreateDirectory();
  createCapitalized = e.capitalized;
  createUppercase = e.uppercase;
  RunMakeFolder();
  createCapitalized = createUppercase = 0;
  if (rooted) {
    std::vector<std::string> calls = os_doubles::Calls();
    os_doubles::Reset();
    EXPECT_EQ(CallsFor(e.folders), calls);
    EXPECT_EQ("", FolderTree());
    ExpectNoMessage(host);
    return;
  }
  EXPECT_EQ(TreeOf(e.folders), FolderTree());
  if (e.folders.empty()) {
    EXPECT_LE(RedrawnCursor(host), 0) << "no folder made, the cursor stays on \"..\"";
    return;
  }
  ExpectNoMessage(host);
  std::vector<std::string> panel = ListCurrentFolder();
  std::string first = Split(e.folders.front(), "\\").front();
  auto at = std::find(panel.begin(), panel.end(), first);
  EXPECT_EQ(at - panel.begin(), RedrawnCursor(host)) << "the cursor on " << first;
}

TEST(HelpExamples, EachMakesTheFoldersItShows) {
  for (const HelpFile& help : helpFiles) {
    SCOPED_TRACE(help.name);
    Parsed parsed = Parse(help);  // before the scratch folders change the current folder
    EXPECT_EQ(std::vector<std::string>{}, parsed.faults);
    EXPECT_FALSE(parsed.examples.empty());
    for (const Example& e : parsed.examples) Check(e);
  }
}

TEST(HelpExamples, BothLanguagesShowTheSameExamples) {
  Parsed english = Parse(helpFiles[0]);
  Parsed russian = Parse(helpFiles[1]);
  ASSERT_EQ(english.examples.size(), russian.examples.size());
  for (size_t i = 0; i < english.examples.size(); ++i)
    EXPECT_TRUE(english.examples[i].Key() == russian.examples[i].Key())
        << "English line " << english.examples[i].line << " (" << english.examples[i].typed
        << "), Russian line " << russian.examples[i].line << " (" << russian.examples[i].typed
        << ")";
}

}  // namespace
