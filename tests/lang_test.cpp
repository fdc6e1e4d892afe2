// The language files: the host's format, one text for each message number the module uses.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "host_records.h"
#include "language_file.h"

#ifndef DORVIK_LANG_DIR
#error "DORVIK_LANG_DIR names the folder of the language files"
#endif

namespace {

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
    std::optional<host_files::LanguageFile> read =
        host_files::ReadLanguageFile(std::string(DORVIK_LANG_DIR) + "/" + c.file);
    ASSERT_TRUE(read) << c.file;
    const host_files::LanguageFile& file = *read;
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
