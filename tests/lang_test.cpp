// The language files: the host's format, one text for each message number the module uses.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "fake_host.h"
#include "host_records.h"
#include "language_file.h"
#include "request.h"
#include "request_hooks.h"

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
    ASSERT_EQ(static_cast<size_t>(MsgCount), file.texts.size()) << c.file;
    EXPECT_EQ(c.menuTitle, file.texts[MsgMenuTitle]) << c.file;
    for (const std::string& text : file.texts) {
      EXPECT_FALSE(text.empty()) << c.file;
      EXPECT_LT(text.size(), 70u) << c.file << ": fits the dialog: " << text;
    }
  }
}

// The counts of the progress, the question and the summary in each language, with the
// form of the words each count needs.
class CountedTexts : public ::testing::Test {
 protected:
  void Load(const char* file) {
    std::optional<host_files::LanguageFile> read =
        host_files::ReadLanguageFile(std::string(DORVIK_LANG_DIR) + "/" + file);
    ASSERT_TRUE(read) << file;
    host.messages = read->texts;
    host.Install();
  }

  // The summary's line for `count` failures not shown.
  std::string Summary(uint64_t count) {
    Request request = {};
    request.failuresNotShown = count;
    std::strcpy(request.firstNotShown, "x");
    host.trace.clear();
    ShowFailureSummary(&request);
    if (host.trace.empty()) return "(none)";
    const std::string& line = host.trace.back();
    size_t start = line.find('|', line.find("items=|") + 7) + 1;
    return line.substr(start, line.find('|', start) - start);
  }

  FakeHost host;
};

TEST_F(CountedTexts, TakeTheFormTheirNumbersNeed) {
  struct Counts {
    uint64_t done, total, made;
    const char* english;
    const char* russian;  // in code page 866
  };
  const Counts counts[] = {
      {3, 3, 0, "3 of 3 paths done, 0 folders made",
       "\x8e\xa1\xe0\xa0\xa1\xae\xe2\xa0\xad\xae 3 \xa8\xa7 3 \xaf\xe3\xe2\xa5\xa9, \xe1\xae\xa7\xa4\xa0\xad\xae 0 \xaf\xa0\xaf\xae\xaa"},  // Обработано 3 из 3 путей, создано 0 папок
      {0, 1000, 0, "0 of 1,000 paths done, 0 folders made",
       "\x8e\xa1\xe0\xa0\xa1\xae\xe2\xa0\xad\xae 0 \xa8\xa7 1\xff""000 \xaf\xe3\xe2\xa5\xa9, \xe1\xae\xa7\xa4\xa0\xad\xae 0 \xaf\xa0\xaf\xae\xaa"},  // Обработано 0 из 1 000 путей, создано 0 папок (a no-break space)
      {1, 1, 1, "1 of 1 path done, 1 folder made",
       "\x8e\xa1\xe0\xa0\xa1\xae\xe2\xa0\xad\xae 1 \xa8\xa7 1 \xaf\xe3\xe2\xa8, \xe1\xae\xa7\xa4\xa0\xad\xa0 1 \xaf\xa0\xaf\xaa\xa0"},  // Обработано 1 из 1 пути, создана 1 папка
      {2, 5, 2, "2 of 5 paths done, 2 folders made",
       "\x8e\xa1\xe0\xa0\xa1\xae\xe2\xa0\xad\xae 2 \xa8\xa7 5 \xaf\xe3\xe2\xa5\xa9, \xe1\xae\xa7\xa4\xa0\xad\xae 2 \xaf\xa0\xaf\xaa\xa8"},  // Обработано 2 из 5 путей, создано 2 папки
      {5, 21, 5, "5 of 21 paths done, 5 folders made",
       "\x8e\xa1\xe0\xa0\xa1\xae\xe2\xa0\xad\xae 5 \xa8\xa7 21 \xaf\xe3\xe2\xa8, \xe1\xae\xa7\xa4\xa0\xad\xae 5 \xaf\xa0\xaf\xae\xaa"},  // Обработано 5 из 21 пути, создано 5 папок
      {21, 1000, 21, "21 of 1,000 paths done, 21 folders made",
       "\x8e\xa1\xe0\xa0\xa1\xae\xe2\xa0\xad\xae 21 \xa8\xa7 1\xff""000 \xaf\xe3\xe2\xa5\xa9, \xe1\xae\xa7\xa4\xa0\xad\xa0 21 \xaf\xa0\xaf\xaa\xa0"},  // Обработано 21 из 1 000 путей, создана 21 папка
      {12, 22, 12, "12 of 22 paths done, 12 folders made",
       "\x8e\xa1\xe0\xa0\xa1\xae\xe2\xa0\xad\xae 12 \xa8\xa7 22 \xaf\xe3\xe2\xa5\xa9, \xe1\xae\xa7\xa4\xa0\xad\xae 12 \xaf\xa0\xaf\xae\xaa"},  // Обработано 12 из 22 путей, создано 12 папок
      {22, 111, 22, "22 of 111 paths done, 22 folders made",
       "\x8e\xa1\xe0\xa0\xa1\xae\xe2\xa0\xad\xae 22 \xa8\xa7 111 \xaf\xe3\xe2\xa5\xa9, \xe1\xae\xa7\xa4\xa0\xad\xae 22 \xaf\xa0\xaf\xaa\xa8"},  // Обработано 22 из 111 путей, создано 22 папки
      {3755, 100000, 1234567, "3,755 of 100,000 paths done, 1,234,567 folders made",
       "\x8e\xa1\xe0\xa0\xa1\xae\xe2\xa0\xad\xae 3\xff""755 \xa8\xa7 100\xff""000 \xaf\xe3\xe2\xa5\xa9, \xe1\xae\xa7\xa4\xa0\xad\xae 1\xff""234\xff""567 \xaf\xa0\xaf\xae\xaa"},  // Обработано 3 755 из 100 000 путей, создано 1 234 567 папок
      // Never more done than named: a total counted short gives way to the paths done.
      {111, 2, 111, "111 of 111 paths done, 111 folders made",
       "\x8e\xa1\xe0\xa0\xa1\xae\xe2\xa0\xad\xae 111 \xa8\xa7 111 \xaf\xe3\xe2\xa5\xa9, \xe1\xae\xa7\xa4\xa0\xad\xae 111 \xaf\xa0\xaf\xae\xaa"},  // Обработано 111 из 111 путей, создано 111 папок
  };
  struct NotMade {
    uint64_t count;
    const char* english;
    const char* russian;
  };
  const NotMade summaries[] = {
      {1, "1 folder could not be made", "\x8d\xa5 \xe3\xa4\xa0\xab\xae\xe1\xec \xe1\xae\xa7\xa4\xa0\xe2\xec 1 \xaf\xa0\xaf\xaa\xe3"},  // Не удалось создать 1 папку
      {2, "2 folders could not be made", "\x8d\xa5 \xe3\xa4\xa0\xab\xae\xe1\xec \xe1\xae\xa7\xa4\xa0\xe2\xec 2 \xaf\xa0\xaf\xaa\xa8"},  // Не удалось создать 2 папки
      {5, "5 folders could not be made", "\x8d\xa5 \xe3\xa4\xa0\xab\xae\xe1\xec \xe1\xae\xa7\xa4\xa0\xe2\xec 5 \xaf\xa0\xaf\xae\xaa"},  // Не удалось создать 5 папок
      {11, "11 folders could not be made", "\x8d\xa5 \xe3\xa4\xa0\xab\xae\xe1\xec \xe1\xae\xa7\xa4\xa0\xe2\xec 11 \xaf\xa0\xaf\xae\xaa"},  // Не удалось создать 11 папок
      {21, "21 folders could not be made", "\x8d\xa5 \xe3\xa4\xa0\xab\xae\xe1\xec \xe1\xae\xa7\xa4\xa0\xe2\xec 21 \xaf\xa0\xaf\xaa\xe3"},  // Не удалось создать 21 папку
      {22, "22 folders could not be made", "\x8d\xa5 \xe3\xa4\xa0\xab\xae\xe1\xec \xe1\xae\xa7\xa4\xa0\xe2\xec 22 \xaf\xa0\xaf\xaa\xa8"},  // Не удалось создать 22 папки
      {1998, "1,998 folders could not be made", "\x8d\xa5 \xe3\xa4\xa0\xab\xae\xe1\xec \xe1\xae\xa7\xa4\xa0\xe2\xec 1\xff""998 \xaf\xa0\xaf\xae\xaa"},  // Не удалось создать 1 998 папок
      {0, "(none)", "(none)"},  // nothing counted, no summary
  };
  for (bool russian : {false, true}) {
    Load(russian ? "dorvikRus.lng" : "dorvikEng.lng");
    for (const Counts& c : counts) {
      Request request = {};
      request.total = c.total;
      request.pathsDone = c.done;
      request.foldersMade = c.made;
      char text[260];
      FormatCounts(&request, text, sizeof text);
      EXPECT_EQ(russian ? c.russian : c.english, std::string(text)) << c.english;
    }
    for (const NotMade& s : summaries)
      EXPECT_EQ(russian ? s.russian : s.english, Summary(s.count)) << s.english;
  }
}

// The progress in a box of so many columns: the path gives way first, then the counts
// leave out the words after their numbers, and no number is ever cut.
TEST_F(CountedTexts, ProgressFitsItsBox) {
  struct Fit {
    size_t columns;  // 0: the console does not tell
    const char* english;
    const char* russian;  // in code page 866
  };
  const Fit fits[] = {
      {0, "3,755 of 100,000 paths done, 3,599 folders made",
       "\x8e\xa1\xe0\xa0\xa1\xae\xe2\xa0\xad\xae 3\xff""755 \xa8\xa7 100\xff""000 \xaf\xe3\xe2\xa5\xa9, \xe1\xae\xa7\xa4\xa0\xad\xae 3\xff""599 \xaf\xa0\xaf\xae\xaa"},  // Обработано 3 755 из 100 000 путей, создано 3 599 папок
      {70, "3,755 of 100,000 paths done, 3,599 folders made",
       "\x8e\xa1\xe0\xa0\xa1\xae\xe2\xa0\xad\xae 3\xff""755 \xa8\xa7 100\xff""000 \xaf\xe3\xe2\xa5\xa9, \xe1\xae\xa7\xa4\xa0\xad\xae 3\xff""599 \xaf\xa0\xaf\xae\xaa"},  // Обработано 3 755 из 100 000 путей, создано 3 599 папок
      {54, "3,755 of 100,000 paths done, 3,599 folders made",
       "\x8e\xa1\xe0\xa0\xa1\xae\xe2\xa0\xad\xae 3\xff""755 \xa8\xa7 100\xff""000 \xaf\xe3\xe2\xa5\xa9, \xe1\xae\xa7\xa4\xa0\xad\xae 3\xff""599 \xaf\xa0\xaf\xae\xaa"},  // Обработано 3 755 из 100 000 путей, создано 3 599 папок
      {50, "3,755 of 100,000 paths done, 3,599 folders made",
       "\x8e\xa1\xe0\xa0\xa1\xae\xe2\xa0\xad\xae 3\xff""755 \xa8\xa7 100\xff""000, \xe1\xae\xa7\xa4\xa0\xad\xae 3\xff""599"},  // Обработано 3 755 из 100 000, создано 3 599
      {46, "3,755 of 100,000, 3,599",
       "\x8e\xa1\xe0\xa0\xa1\xae\xe2\xa0\xad\xae 3\xff""755 \xa8\xa7 100\xff""000, \xe1\xae\xa7\xa4\xa0\xad\xae 3\xff""599"},  // Обработано 3 755 из 100 000, создано 3 599
      {20, "3,755 of 100,000, 3,599",
       "\x8e\xa1\xe0\xa0\xa1\xae\xe2\xa0\xad\xae 3\xff""755 \xa8\xa7 100\xff""000, \xe1\xae\xa7\xa4\xa0\xad\xae 3\xff""599"},  // Обработано 3 755 из 100 000, создано 3 599
  };
  Request request = {};
  request.total = 100000;
  request.pathsDone = 3755;
  request.foldersMade = 3599;
  const std::string path = "scan03\\" + std::string(60, 'p');
  for (bool russian : {false, true}) {
    Load(russian ? "dorvikRus.lng" : "dorvikEng.lng");
    for (const Fit& f : fits) {
      SCOPED_TRACE(f.columns);
      char counts[260], shown[260], bar[41];
      FormatProgressLines(&request, path.c_str(), f.columns, counts, shown, bar);
      EXPECT_EQ(russian ? f.russian : f.english, std::string(counts));
      size_t width = f.columns == 0 || f.columns > 60 ? 60 : f.columns;
      EXPECT_EQ(width, std::strlen(shown)) << shown;
      EXPECT_NE(nullptr, std::strstr(shown, "...")) << "shortened in the middle";
      EXPECT_EQ(0, std::strncmp(shown, "scan03", 6)) << shown;
      EXPECT_EQ(width < 40 ? width : 40u, std::strlen(bar));
    }
  }
}

}  // namespace
