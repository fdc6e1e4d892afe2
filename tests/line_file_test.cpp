// The reading of a file line by line through its one buffer, at the places where the buffer
// is filled again: lines, line ends and long lines across them, read whole or in short
// reads, against a plain splitting of the same bytes; and the reading again of a file
// changed since, which gives no line from a fill that is not as it was.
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

// The system's ReadFile and SetFilePointer, and a file as the reading after the first
// rewind finds it: its reads at most `shortReads` bytes each (0: as asked), and, in that
// reading, the byte at `flipAt` changed or the file ending at `endAt`.
decltype(os.ReadFile) systemReadFile;
decltype(os.SetFilePointer) systemSetFilePointer;
DWORD shortReads = 0;
struct Tamper {
  int rewinds;
  uint64_t position;  // in the file, of the next read
  uint64_t flipAt;
  uint64_t endAt;
};
const uint64_t nowhere = UINT64_MAX;
Tamper tamper = {0, 0, nowhere, nowhere};

BOOL WINAPI TamperedReadFile(HANDLE handle, LPVOID data, DWORD size, LPDWORD read, LPOVERLAPPED overlapped) {
  if (shortReads != 0 && size > shortReads) size = shortReads;
  bool tampered = tamper.rewinds == 1;
  if (tampered && tamper.position + size > tamper.endAt)
    size = static_cast<DWORD>(tamper.endAt > tamper.position ? tamper.endAt - tamper.position : 0);
  BOOL done = systemReadFile(handle, data, size, read, overlapped);
  if (done && tampered && tamper.flipAt >= tamper.position && tamper.flipAt < tamper.position + *read)
    static_cast<char*>(data)[tamper.flipAt - tamper.position] ^= 0x20;
  if (done) tamper.position += *read;
  return done;
}

DWORD WINAPI TamperedSetFilePointer(HANDLE handle, LONG distance, PLONG high, DWORD method) {
  ++tamper.rewinds;
  tamper.position = 0;
  return systemSetFilePointer(handle, distance, high, method);
}

// A reading of the file from where it stands to its end or a failure: its lines, the
// offset in the file just after each (its line end), and how it ended.
struct Reading {
  std::vector<Line> lines;
  std::vector<uint64_t> ends;
  LineRead last;
};

Reading ReadToEnd(LineFile* file, size_t size, bool inPlace, size_t most) {
  std::vector<char> line(size);
  Reading reading;
  for (;;) {
    bool ended = false;
    const char* text = line.data();
    LineRead read = inPlace ? ReadLineInPlace(file, line.data(), size, &text, &ended)
                            : ReadLine(file, line.data(), size, &ended);
    if (read == LineReadEnd || read == LineReadFailed || reading.lines.size() > most) {
      reading.last = read;
      return reading;
    }
    EXPECT_EQ(0, text[file->length]) << "terminated";
    reading.lines.push_back({read, std::string(text, file->length), ended, file->ascii});
    reading.ends.push_back(file->bytesRead - (file->used - file->at));
  }
}

// The file `bytes` opened and read once with its fills recorded.
Reading ReadFirst(LineFile* file, const std::string& bytes, size_t size, bool asText, bool inPlace) {
  std::ofstream("lines.txt", std::ios::binary) << bytes;
  tamper.rewinds = 0;
  DWORD code = 0;
  EXPECT_TRUE(OpenLineFile(file, "lines.txt", &code)) << code;
  if (asText) ReadAsText(file);
  RecordFills(file);
  return ReadToEnd(file, size, inPlace, bytes.size());
}

// Every line of the file as ReadLine (a copy) or ReadLineInPlace gives it. The fills
// recorded are the file's bytes, in turn, and its second reading gives the same lines.
std::vector<Line> ReadAll(const std::string& bytes, size_t size, bool asText, bool inPlace) {
  static LineFile file;
  Reading first = ReadFirst(&file, bytes, size, asText, inPlace);
  EXPECT_EQ(LineReadEnd, first.last);
  size_t at = 0;
  for (size_t fill = 0; fill < file.fillCount; ++fill) {
    const FillRecord& record = file.fills[fill];
    EXPECT_LE(record.count, lineBufferSize);
    EXPECT_GE(bytes.size() - at, record.count) << "fill " << fill;
    if (bytes.size() - at < record.count) break;
    EXPECT_TRUE(SameDigest(DigestOf(bytes.data() + at, record.count), record.digest)) << "fill " << fill;
    at += record.count;
  }
  EXPECT_EQ(bytes.size(), at) << "the fills recorded are every byte";
  EXPECT_TRUE(RereadLineFile(&file));
  Reading second = ReadToEnd(&file, size, inPlace, bytes.size());
  EXPECT_EQ(LineReadEnd, second.last);
  EXPECT_FALSE(file.changed);
  EXPECT_EQ(first.lines, second.lines) << "read again";
  CloseLineFile(&file);
  return first.lines;
}

class LineFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RestoreOsCalls();
    systemReadFile = os.ReadFile;
    systemSetFilePointer = os.SetFilePointer;
    os.ReadFile = TamperedReadFile;
    os.SetFilePointer = TamperedSetFilePointer;
    shortReads = 0;
    tamper = {0, 0, nowhere, nowhere};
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
            EXPECT_EQ(Split(c.bytes, size, asText), ReadAll(c.bytes, size, asText, inPlace));
          }
        }
      }
    }
  }
}

// `text` (ASCII and pairs of UTF-16 as \x01 + index) as UTF-16 of little order after its
// byte-order mark.
std::string Utf16Little(const std::string& text) {
  std::string bytes = "\xFF\xFE";
  for (char c : text) {
    if (c == '\x01') {
      bytes += std::string("\x3D\xD8\x00\xDE", 4);  // U+1F600, a pair of units
    } else {
      bytes += c;
      bytes += '\0';
    }
  }
  return bytes;
}

// Read again after a change in any one fill (its first byte, its last, or the file cut
// short within it), the file gives every line that ends before that fill, as it first did,
// and then fails as changed, having given nothing from the fill; untouched, it ends as it
// did.
TEST_F(LineFileTest, ReadAgainAfterAChangeNoLineComesFromTheFillThatDiffers) {
  const size_t block = lineBufferSize;
  std::string pairs;
  while (pairs.size() < 3 * block / 2) pairs += "a\x01b\r\nname\n";
  struct Case {
    const char* about;
    std::string bytes;
    bool asText;
    DWORD reads;
  };
  const Case cases[] = {
      {"lines across three fills", Filler(2 * block + 3000), false, 0},
      {"read as text, a line across the refill", Filler(block - 5) + "0123456789\nz\n", true, 0},
      {"CR LF across the refill", Filler(block - 3) + "ab\r\ncd\n", true, 0},
      {"a line longer than the buffer between others", "a\n" + std::string(block + 5000, 'q') + "\nb\nc\n", true, 0},
      {"UTF-16 after its mark, pairs of units across fills", Utf16Little(pairs), true, 0},
      {"short reads", Filler(3 * 4099 + 50), true, 4099},
  };
  for (const Case& c : cases) {
    shortReads = c.reads;
    static LineFile file;
    Reading first = ReadFirst(&file, c.bytes, maxFileLine + 1, c.asText, true);
    std::vector<FillRecord> fills(file.fills, file.fills + file.fillCount);
    CloseLineFile(&file);
    ASSERT_EQ(LineReadEnd, first.last) << c.about;
    ASSERT_GE(fills.size(), 2u) << c.about;
    uint64_t start = 0;
    for (size_t fill = 0; fill < fills.size(); start += fills[fill++].count) {
      struct Change {
        const char* what;
        uint64_t flipAt, endAt;
      };
      const uint64_t last = start + fills[fill].count - 1;
      const Change changes[] = {{"its first byte", start, nowhere}, {"its last byte", last, nowhere},
                                {"cut short", nowhere, last}};
      for (const Change& change : changes) {
        SCOPED_TRACE(::testing::Message() << c.about << ", fill " << fill << " of " << fills.size() << ", "
                                          << change.what);
        ReadFirst(&file, c.bytes, maxFileLine + 1, c.asText, true);
        ASSERT_EQ(fills.size(), file.fillCount) << "the same fills each time";
        tamper.flipAt = change.flipAt;
        tamper.endAt = change.endAt;
        ASSERT_TRUE(RereadLineFile(&file));
        Reading again = ReadToEnd(&file, maxFileLine + 1, true, c.bytes.size());
        tamper.flipAt = tamper.endAt = nowhere;
        size_t before = 0;
        while (before < first.ends.size() && first.ends[before] <= start) ++before;
        EXPECT_EQ(std::vector<Line>(first.lines.begin(), first.lines.begin() + before), again.lines);
        EXPECT_EQ(LineReadFailed, again.last);
        EXPECT_TRUE(file.changed);
        EXPECT_EQ(0u, file.error);
        CloseLineFile(&file);
      }
    }
  }
}

}  // namespace
