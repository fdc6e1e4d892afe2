// The stand-in host's file formats that the host, the scenario runner and the tests share:
// the <NN> escapes of its trace and setup, and the language file.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "escapes.h"
#include "language_file.h"
#include "scratch_folder.h"

namespace {

using host_files::Escaped;
using host_files::Unescaped;

// Goes through all 256 byte values, the zero byte included, so the text is built as a std::string
// and not from a literal.
TEST(Escapes, EveryByteComesBackAndOnlyPrintableAsciiIsWritten) {
  std::string every;
  for (int c = 0; c < 256; ++c) every += static_cast<char>(c);
  std::string escaped = Escaped(every);
  // Where char is signed, a byte from 0x80 up is negative and fails the first comparison; where it
  // is unsigned, it fails the second.
  for (char c : escaped) ASSERT_TRUE(c >= 0x20 && c < 0x7F) << static_cast<int>(c);
  EXPECT_EQ(every, Unescaped(escaped));
  // Space and '~' are the two ends of the printable range and stay as they are; 7f, just past '~',
  // is escaped.
  EXPECT_EQ("a b~<3c><09><7f><ff>", Escaped("a b~<\t\x7f\xff"));
  EXPECT_EQ("\"<3c>x<0a>\"", host_files::Quoted("<x\n"));
}

TEST(Escapes, ALessThanSignThatStartsNoEscapeStandsForItself) {
  struct Case {
    const char* written;
    const char* meant;
  };
  // In "<<41>>" the first '<' has '1' three places on, not '>', so it is copied; the second starts
  // <41>, which gives 'A', and the last '>' is copied as well.
  for (const Case& c : {Case{"<41>", "A"}, Case{"<4a><4A>", "JJ"}, Case{"<<41>>", "<A>"},
                        Case{"<zz>", "<zz>"}, Case{"<4g>", "<4g>"}, Case{"<4>", "<4>"},
                        Case{"<414>", "<414>"}, Case{"a<41", "a<41"}, Case{"<", "<"}})
    EXPECT_EQ(c.meant, Unescaped(c.written)) << c.written;
}

// Has no optional around it, so the tests can compare the fields directly; an unreadable file
// shows in the header instead.
struct Read {
  std::string header;
  std::vector<std::string> texts;
  std::vector<std::string> faults;
};

Read ReadContent(const std::string& content) {
  ScratchFolder scratch;
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before it is read back.
  std::ofstream("x.lng", std::ios::binary) << content;
  std::optional<host_files::LanguageFile> file = host_files::ReadLanguageFile("x.lng");
  if (!file) return {"(unreadable)", {}, {}};
  return {file->header, file->texts, file->faults};
}

TEST(LanguageFile, ReadsTheTextsInOrder) {
  // The byte order mark stands before a comment: left in place, it would hide the // and the
  // comment would be taken for the header. The last text has no line end and must still be read.
  Read read = ReadContent(
      "\xEF\xBB\xBF// a comment before the header\r\n"
      ".Language=English,English\r\n"
      "\r\n"
      "   // an indented comment\r\n"
      "\"one\"\r\n"
      "\t\"two words\"  \r\n"
      "\"\"\r\n"
      "\"<last> has no line end\"");
  EXPECT_EQ(".Language=English,English", read.header);
  // The empty text counts: it takes number 2, and the one after it number 3.
  EXPECT_EQ((std::vector<std::string>{"one", "two words", "", "<last> has no line end"}), read.texts);
  EXPECT_EQ(std::vector<std::string>{}, read.faults);
}

TEST(LanguageFile, NamesEachLineThatIsNotWellFormed) {
  struct Case {
    const char* content;
    std::vector<std::string> texts;
    std::vector<std::string> faults;
  };
  const std::string quoted = "line 2: expected one text in double quotes";
  for (const Case& c : {
           Case{"Language=English\n\"a\"\n", {"a"}, {"line 1: expected .Language="}},
           Case{".Language=English\nunquoted\n", {}, {quoted}},
           Case{".Language=English\n\"no closing quote\n", {}, {quoted}},
           Case{".Language=English\n\"a \"quote\" inside\"\n", {}, {quoted}},
           Case{".Language=English\n\"a\" and more\n", {}, {quoted}},
           Case{".Language=English\n\"\n\"b\"\n", {"b"}, {quoted}},
           Case{".Language=English\n\"a\"\nb\n\"c\"\nd\n", {"a", "c"},
                {"line 3: expected one text in double quotes",
                 "line 5: expected one text in double quotes"}},
           Case{"// only a comment\n\n", {}, {"no .Language= line"}},
           Case{"", {}, {"no .Language= line"}},
       }) {
    Read read = ReadContent(c.content);
    EXPECT_EQ(c.texts, read.texts) << c.content;
    EXPECT_EQ(c.faults, read.faults) << c.content;
  }
}

// A missing file gives no value at all, unlike the empty content above, which gives a LanguageFile
// with one fault.
TEST(LanguageFile, IsNothingWhenItCannotBeRead) {
  ScratchFolder scratch;
  EXPECT_FALSE(host_files::ReadLanguageFile("missing.lng"));
}

}  // namespace
