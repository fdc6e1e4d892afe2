// The reading of a file line by line through its one buffer, at the places where the buffer
// is filled again: lines, line ends and long lines across them, read whole or in short
// reads, against a plain splitting of the same bytes.
#include "line_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "os_calls.h"
#include "scratch_folder.h"

namespace {

struct Line {
  LineRead read;
  std::string text;
  bool ended;
  bool ascii;  // LineFile::ascii
  bool operator==(const Line& other) const {
    return read == other.read && text == other.text && ended == other.ended && ascii == other.ascii;
  }
};

std::ostream& operator<<(std::ostream& out, const Line& line) {
  return out << line.read << " \"" << line.text.substr(0, 40) << (line.text.size() > 40 ? "..." : "")
             << "\" (" << line.text.size() << " bytes) " << (line.ended ? "LF" : "no LF")
             << (line.ascii ? ", ASCII" : "");
}

bool IsAsciiLine(const std::string& line) {
  for (char c : line)
    if (c == 0 || static_cast<unsigned char>(c) > 0x7F) return false;
  return true;
}

// The lines of `bytes` as the reader is to give them: split at each LF, a CR right before
// it or at the very end dropped, a line longer than `size` - 1 bytes given by its first
// ones as too long, a line with a byte of 0 refused when read as text; read as text, a
// line of bytes 1 to 0x7F alone, not too long, told ASCII.
std::vector<Line> Split(const std::string& bytes, size_t size, bool asText) {
  std::vector<Line> lines;
  for (size_t at = 0; at < bytes.size();) {
    size_t lf = bytes.find('\n', at);
    bool ended = lf != std::string::npos;
    std::string text = bytes.substr(at, (ended ? lf : bytes.size()) - at);
    if (!text.empty() && text.back() == '\r') text.pop_back();
    bool tooLong = text.size() > size - 1;
    bool ascii = asText && !tooLong && IsAsciiLine(text);
    if (tooLong) text.resize(size - 1);
    bool zero = asText && text.find('\0') != std::string::npos;
    lines.push_back({zero ? LineReadHasZero : tooLong ? LineReadTooLong : LineReadOk, text, ended, ascii});
    at = ended ? lf + 1 : bytes.size();
  }
  return lines;
}

// The system's ReadFile, giving at most this many bytes a read.
DWORD shortReads = 0;
decltype(os.ReadFile) systemReadFile;

BOOL WINAPI ShortReadFile(HANDLE handle, LPVOID data, DWORD size, LPDWORD read, LPOVERLAPPED overlapped) {
  return systemReadFile(handle, data, size < shortReads ? size : shortReads, read, overlapped);
}

// Every line of the file as ReadLine (a copy) or ReadLineInPlace gives it; the digest of
// the bytes read is checked against that of the whole file.
std::vector<Line> ReadAll(const std::string& bytes, size_t size, bool asText, bool inPlace) {
  std::ofstream("lines.txt", std::ios::binary) << bytes;
  static LineFile file;
  DWORD code = 0;
  EXPECT_TRUE(OpenLineFile(&file, "lines.txt", &code)) << code;
  if (asText) ReadAsText(&file);
  DigestLineFile(&file);
  std::vector<char> line(size);
  std::vector<Line> lines;
  for (;;) {
    bool ended = false;
    const char* text = line.data();
    LineRead read = inPlace ? ReadLineInPlace(&file, line.data(), size, &text, &ended)
                            : ReadLine(&file, line.data(), size, &ended);
    if (read == LineReadEnd || read == LineReadFailed || lines.size() > bytes.size()) {
      EXPECT_EQ(LineReadEnd, read);
      break;
    }
    EXPECT_EQ(0, text[file.length]) << "terminated";
    lines.push_back({read, std::string(text, file.length), ended, file.ascii});
  }
  Digest whole;
  StartDigest(&whole);
  DigestBytes(&whole, bytes.data(), bytes.size());
  EXPECT_TRUE(SameDigest(&whole, &file.digest)) << "the digest of every byte read";
  CloseLineFile(&file);
  return lines;
}

class LineFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RestoreOsCalls();
    systemReadFile = os.ReadFile;
  }
  void TearDown() override { RestoreOsCalls(); }
  ScratchFolder folder;
};

// `count` bytes of lines of ten letters and an LF, the last one cut to fit.
std::string Filler(size_t count) {
  std::string bytes;
  while (bytes.size() < count) bytes += "abcdefghi\n";
  bytes.resize(count);
  if (count > 0) bytes.back() = '\n';
  return bytes;
}

TEST_F(LineFileTest, LinesAcrossTheBufferReadAsThePlainSplittingSaysWhateverTheReads) {
  const size_t block = lineBufferSize;
  struct Case {
    const char* about;
    std::string bytes;
  };
  std::vector<Case> cases = {
      {"no bytes", ""},
      {"a last line of a CR alone", "a\n\r"},
      {"a last line without its LF, CR LF and CR CR LF", "x\r\ny\r\r\nz\r"},
      {"a line that fills the buffer without an LF", std::string(block, 'q')},
      {"a line longer than the buffer, then another", std::string(block + 5000, 'q') + "\r\nnext\n"},
      {"a line longer than the buffer at the file's end", "a\n" + std::string(2 * block + 3, 'q')},
      {"lines of the limit's length and one more",
       std::string(maxFileLine, 'm') + "\r\n" + std::string(maxFileLine + 1, 'm') + "\nz"},
      {"a byte of 0 in a line", Filler(block - 3) + std::string("a\0b\n", 4)},
      // A byte beyond ASCII or of 0 at each place around a line end within four bytes.
      {"bytes beyond ASCII and of 0 beside line ends",
       std::string("\xC3\xA9\nab\ncd\xE9\n\xE9\nx\n\xE9y\nab\n\xFFz\n") + std::string("\0\n\x01\n\x7F\x80\n", 7)},
  };
  for (size_t place = 0; place < 8; ++place) {
    std::string bytes = "abcdefgh\nabcdefg\n";
    bytes[place] = '\xE9';
    cases.push_back({"a byte beyond ASCII in the first or second line", bytes});
    bytes[place] = '\0';
    cases.push_back({"a byte of 0 in the first or second line", bytes});
    bytes = std::string(place, 'a') + "\n" + std::string(8, 'b') + "\xE9\n";
    cases.push_back({"a byte beyond ASCII after a line end", bytes});
  }
  // Every place of a line end, a CR, a long line and the file's end around the buffer's
  // first refill.
  for (size_t before = block - 4; before <= block + 2; ++before) {
    cases.push_back({"a line across the refill", Filler(before - 5) + "0123456789\n"});
    cases.push_back({"CR LF across the refill", Filler(before - 3) + "ab\r\ncd\n"});
    cases.push_back({"a CR alone across the refill", Filler(before - 3) + "ab\rcd\r\n"});
    cases.push_back({"a last line without an LF", Filler(before - 3) + "abc"});
    cases.push_back({"a long line across the refill", Filler(before - 100) + std::string(6000, 'L') + "\nend\n"});
  }
  for (const Case& c : cases) {
    for (size_t size : {maxFileLine + 1, maxJournalLine + 1}) {
      for (bool asText : {false, true}) {
        for (DWORD reads : {0u, 4099u}) {
          for (bool inPlace : {false, true}) {
            SCOPED_TRACE(::testing::Message() << c.about << ", " << c.bytes.size() << " bytes, size " << size
                                              << (asText ? ", as text" : "") << ", reads of " << reads
                                              << (inPlace ? ", in place" : ", copied"));
            shortReads = reads;
            os.ReadFile = reads != 0 ? ShortReadFile : systemReadFile;
            EXPECT_EQ(Split(c.bytes, size, asText), ReadAll(c.bytes, size, asText, inPlace));
          }
        }
      }
    }
  }
}

}  // namespace
