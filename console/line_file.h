// A text file read line by line through one fixed buffer, forwards, so that a file of any
// size takes the same memory; it can be read again from its start, and read again as it
// was read first, each fill of the buffer checked against the first reading's before a
// line is given from it (for 20 bytes of memory a fill). Read as bytes (a journal), each
// line is given as the file holds it; read as texts (-f, the outline), the file's
// byte-order mark tells its encoding and every line is given in UTF-8.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "digest.h"
#include "platform.h"

// The longest line of a list of texts, and of a journal (a full path of the long form's
// depth, in UTF-8), their line ends not counted.
const size_t maxFileLine = 4096;
const size_t maxJournalLine = 32768;
// The bytes read at a time; a line of bytes is read whole into them.
const size_t lineBufferSize = 65536;

// How the file's bytes stand for characters: as they are, or UTF-16 in either order.
enum LineEncoding { LineBytes, LineUtf16Little, LineUtf16Big };

// One fill of the buffer as the first reading got it: the same bytes read the same way
// fill the buffer the same way, so the second reading's fills meet these in turn.
struct FillRecord {
  uint32_t count;  // bytes, at most lineBufferSize
  Digest digest;
};
static_assert(sizeof(FillRecord) == 20, "20 bytes a fill, as the manual tells");

// What is done with each fill: nothing, kept (RecordFills), or checked against those kept
// (RereadLineFile after RecordFills).
enum FillUse { FillsIgnored, FillsRecorded, FillsChecked };

struct LineFile {
  HANDLE handle;
  bool ownHandle;     // opened here, closed by CloseLineFile
  bool asText;        // a byte-order mark is looked for, and lines are checked as text
  bool started;       // the byte-order mark has been looked for
  LineEncoding encoding;
  DWORD error;        // the code of a failed read; 0 while none failed
  uint32_t badUnit;   // of a line LineReadNotText: its UTF-16 unit alone, or badHalfUnit
  uint64_t lineNumber;  // of the line read last, from 1
  uint64_t bytesRead;   // from the file's start
  uint64_t byteLimit;   // no byte beyond it is read
  size_t length;      // of the line read last, in bytes: a NUL in it is no end
  bool ascii;         // read as text, a line of bytes that is whole and ASCII alone
  size_t used;        // bytes in the buffer
  size_t at;          // the next unread one
  bool atEnd;         // the file has given its last byte
  FillUse fillUse;
  FillRecord* fills;  // allocated, as many as the first reading took
  size_t fillCount;
  size_t fillRoom;    // records allocated
  size_t nextFill;    // checked: the record of the next fill
  bool changed;       // checked: a fill was not as recorded (LineReadFailed, no error)
  bool noMemory;      // recorded: no room for a record (LineReadFailed, no error)
  char buffer[lineBufferSize + 1];  // and the end of a last line that fills it
};

// LineFile::badUnit of a UTF-16 file that ends within a unit.
const uint32_t badHalfUnit = 0xFFFFFFFF;

// Opens the file `name` for reading; false with the system's code when it cannot be.
bool OpenLineFile(LineFile* file, const char* name, DWORD* code);
// Reads from a handle it does not own (standard input, or a file already open).
void ReadLineFileFrom(LineFile* file, HANDLE handle);
void CloseLineFile(LineFile* file);

// Reads the file as texts, before its first line: a UTF-8 byte-order mark at its start is
// dropped; with UTF-16's (FF FE or FE FF) the file is read as UTF-16 of that order. A line
// that holds a character of code 0 is LineReadHasZero, one with half a surrogate pair
// alone (or a file cut within a unit) LineReadNotText; its bytes before it are in `line`.
void ReadAsText(LineFile* file);

// Keeps a record of each fill from now on (from the file's start: before its first line),
// about one for every 64 KB of the file, allocated as it grows; CloseLineFile frees it.
void RecordFills(LineFile* file);

enum LineRead {
  LineReadOk,
  LineReadEnd,
  LineReadTooLong,
  LineReadFailed,
  LineReadHasZero,
  LineReadNotText,
};

// The next line into `line` (of `size` bytes), without its LF or CR LF; `ended` tells
// whether it had a line end. A line longer than `size` - 1 bytes (its line end not
// counted, whichever it is) is passed over and told, its first bytes in `line`.
LineRead ReadLine(LineFile* file, char* line, size_t size, bool* ended);
// The same, but the line is left where it was read when it can be: `*line` points into the
// file's buffer, valid until the next read, or into `copy` (of `size` bytes) for a line of
// UTF-16 or one too long. Its usual case, a line of bytes whose LF the buffer holds, is
// inline below; every other goes to ReadLineFilling, which reads on as it needs.
inline __attribute__((always_inline)) LineRead ReadLineInPlace(LineFile* file, char* copy,
                                                               size_t size, const char** line,
                                                               bool* ended);
LineRead ReadLineFilling(LineFile* file, char* copy, size_t size, const char** line, bool* ended);

// Back to the file's first byte; false when the file cannot be read again.
bool RewindLineFile(LineFile* file);
// The same, and no byte is read beyond those read so far: a file that grows meanwhile
// is read again as far as it was read. With the fills recorded, each fill reads as many
// bytes as its record and is checked against it before any line is given from it: a fill
// that differs, or a file that ends before, ends the reading with LineReadFailed and
// `changed`, and the buffer holds no byte of it.
bool RereadLineFile(LineFile* file);

// The usual line, inline: ReadLineInPlace pays no call for it.
namespace line_reading {

// A line read to its end: counted, terminated, and told as `fault` says, else as too long
// or not.
inline LineRead EndLineRead(LineFile* file, char* line, size_t length, bool tooLong,
                            LineRead fault) {
  ++file->lineNumber;
  line[length] = 0;
  file->length = length;
  if (fault != LineReadOk) return fault;
  return tooLong ? LineReadTooLong : LineReadOk;
}

// The first LF of the `count` bytes at `bytes`, or null, four bytes a step (x86's order of
// bytes in a word, the first lowest): an LF's byte is 0 in the word XOR 0A0A0A0A, and the
// lowest byte of 0 sets the lowest high bit in the test (a byte of 0 borrows only from those
// above it). `*high` gathers a high bit for each byte before the LF that is 0 or above
// 0x7F (HoldsNonAscii), so that a line is found ASCII in the same pass.
inline const char* FindLineEnd(const char* bytes, size_t count, uint32_t* high) {
  size_t at = 0;
  for (uint32_t four; at + 4 <= count; at += 4) {
    std::memcpy(&four, bytes + at, 4);
    uint32_t other = (four | (four - 0x01010101u)) & 0x80808080u;
    uint32_t lf = four ^ 0x0A0A0A0Au;
    uint32_t ends = (lf - 0x01010101u) & ~lf & 0x80808080u;
    if (ends != 0) {
      unsigned before = static_cast<unsigned>(__builtin_ctz(ends)) / 8;  // bytes before the LF
      *high |= other & ((1u << (8 * before)) - 1u);
      return bytes + at + before;
    }
    *high |= other;
  }
  for (; at < count; ++at) {
    if (bytes[at] == '\n') return bytes + at;
    if (static_cast<unsigned char>(bytes[at]) - 1u >= 0x7Fu) *high |= 0x80u;
  }
  return nullptr;
}

// The line from file->at to `end` (an LF, or the end of the bytes read), without a CR
// right before it, terminated where it stands; one longer than `size` - 1 bytes is told
// with its first bytes in `copy`. The next line starts at `next`. `high`: FindLineEnd's
// bits for the line's bytes, none when every one is an ASCII character.
inline LineRead TakeLine(LineFile* file, size_t end, size_t next, char* copy, size_t size,
                         const char** line, uint32_t high) {
  char* text = file->buffer + file->at;
  size_t length = end - file->at;
  if (length > 0 && text[length - 1] == '\r') --length;
  file->at = next;
  bool tooLong = length > size - 1;
  if (tooLong) {
    length = size - 1;
    std::memcpy(copy, text, length);
    text = copy;
  }
  *line = text;
  // A line of ASCII characters alone, as most are, holds no zero.
  file->ascii = file->asText && high == 0 && !tooLong;
  bool zero = file->asText && high != 0 && std::memchr(text, 0, length) != nullptr;
  return EndLineRead(file, text, length, tooLong, zero ? LineReadHasZero : LineReadOk);
}

}  // namespace line_reading

inline __attribute__((always_inline)) LineRead ReadLineInPlace(LineFile* file, char* copy,
                                                               size_t size, const char** line,
                                                               bool* ended) {
  if (file->started && file->encoding == LineBytes) {
    uint32_t high = 0;
    const char* unread = file->buffer + file->at;
    const char* lf = line_reading::FindLineEnd(unread, file->used - file->at, &high);
    if (lf != nullptr) {
      *ended = true;
      size_t end = static_cast<size_t>(lf - file->buffer);
      return line_reading::TakeLine(file, end, end + 1, copy, size, line, high);
    }
  }
  return ReadLineFilling(file, copy, size, line, ended);
}
