// Every example of the help files, typed into the whole command against the recording
// host in an empty folder: it must make exactly the folders the help shows, without a
// message, and the cursor must land on the first of them.
//
// An example is a line of its own:
//
//   #TEXT#   ->  FOLDER, FOLDER, ...  (SETTING, SETTING)
//
// TEXT as typed; after the arrow the folders it makes, in the order they are made, each
// path standing for its parents too, or the help's word for none; last, optionally, the
// settings that are on for it. Every line of a help file with an arrow must be one.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "fake_host.h"
#include "make_folder.h"
#include "scratch_folder.h"
#include "startup.h"

#ifndef DORVIK_LANG_DIR
#error "DORVIK_LANG_DIR names the folder of the help files"
#endif

namespace {

struct Example {
  int line = 0;
  std::string typed;
  bool capitalized = false;
  bool uppercase = false;
  std::vector<std::string> folders;

  auto Key() const { return std::tie(typed, capitalized, uppercase, folders); }
};

struct HelpFile {
  const char* name;
  const char* none;  // the word for "no folder", in the file's code page
};

const HelpFile helpFiles[] = {
    {"dorvikEng.hlf", "(none)"},
    {"dorvikRus.hlf", "(\xad\xa5\xe2)"},  // "(нет)" in code page 866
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
  createCapitalized = e.capitalized;
  createUppercase = e.uppercase;
  RunMakeFolder();
  createCapitalized = createUppercase = 0;
  EXPECT_EQ(TreeOf(e.folders), FolderTree());
  if (e.folders.empty()) {
    EXPECT_LE(RedrawnCursor(host), 0) << "no folder made, the cursor stays on \"..\"";
    return;
  }
  for (const std::string& line : host.trace)
    EXPECT_EQ(std::string::npos, line.find("ShowMessage")) << "a message: " << line;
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
