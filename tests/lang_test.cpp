// The language files: the host's format, one text for each message number the module uses.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "host_records.h"

#ifndef DORVIK_LANG_DIR
#error "DORVIK_LANG_DIR names the folder of the language files"
#endif

namespace {

struct LanguageFile {
  std::string header;
  std::vector<std::string> texts;
  std::vector<std::string> faults;
};

LanguageFile Parse(const std::string& path) {
  LanguageFile file;
  std::ifstream in(path, std::ios::binary);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (number == 1) {
      file.header = line;
    } else if (line.rfind("//", 0) == 0) {
      continue;
    } else if (line.size() >= 2 && line.front() == '"' && line.back() == '"' &&
               line.find('"', 1) == line.size() - 1) {
      file.texts.push_back(line.substr(1, line.size() - 2));
    } else {
      file.faults.push_back("line " + std::to_string(number) + ": " + line);
    }
  }
  return file;
}

TEST(LanguageFiles, HoldOneTextForEachMessage) {
  struct Case {
    const char* file;
    const char* header;
    const char* menuTitle;
  };
  for (const Case& c : {Case{"dorvikEng.lng", ".Language=English,English", "Make folder"},
                        // "Создать папку" in code page 866
                        Case{"dorvikRus.lng", ".Language=Russian,Russian",
                             "\x91\xae\xa7\xa4\xa0\xe2\xec \xaf\xa0\xaf\xaa\xe3"}}) {
    LanguageFile file = Parse(std::string(DORVIK_LANG_DIR) + "/" + c.file);
    EXPECT_EQ(c.header, file.header) << c.file;
    EXPECT_EQ(std::vector<std::string>{}, file.faults) << c.file;
    ASSERT_EQ(static_cast<size_t>(MsgNotMade) + 1, file.texts.size()) << c.file;
    EXPECT_EQ(c.menuTitle, file.texts[MsgMenuTitle]) << c.file;
    for (const std::string& text : file.texts) {
      EXPECT_FALSE(text.empty()) << c.file;
      EXPECT_LT(text.size(), 70u) << c.file << ": fits the dialog: " << text;
    }
  }
}

}  // namespace
