#include "output.h"

#include <cstring>

#include "numbers.h"
#include "program_text.h"
#include "utf8.h"

namespace {

const size_t outputBufferSize = 65536;  // the list's lines, written out in large blocks
const size_t errorBufferSize = 4096;
const size_t progressColumns = 79;
// The longest line of a name: 259 characters of four bytes, and the line end.
const size_t longestLine = 4 * MAX_PATH + 2;

// Standard output's short lines are copied inline (PutLine) while `used` is below
// this: room for the line and for the longest line after it.
const size_t directLimit = outputBufferSize - longestLine - shortLine - 2;

struct StreamBuffer {
  OutputStream stream;
  bool console;
  bool failed;
  bool lineOpen;  // a line has begun and not ended
  UINT page;      // the code page its text is written in; 0: UTF-8, as the program holds it
  size_t size;
  OutputBlock* block;
};

char outputBytes[outputBufferSize];
char errorBytes[errorBufferSize];

}  // namespace

OutputBlock outputBlock = {outputBytes, 0, 0, false, {}, 0};

namespace {

OutputBlock errorBlock = {errorBytes, 0, 0, false, {}, 0};
StreamBuffer outputBuffer = {StandardOutput, false, false, false, 0, outputBufferSize,
                             &outputBlock};
StreamBuffer errorBuffer = {StandardError, false, false, false, 0, errorBufferSize, &errorBlock};
size_t progressWidth = 0;  // the columns of the progress line on the screen; 0 when none
size_t lineEndLength = 0;  // of lineEnd, noted at the start
char lineEndBytes[2];      // lineEnd, of one or two characters, for a copy of fixed size

StreamBuffer* BufferOf(OutputStream stream) {
  return stream == StandardOutput ? &outputBuffer : &errorBuffer;
}

// Opens standard output's block to PutLine, or closes it, as the stream now stands:
// open while it is no console, no line has begun on it and no write to it has failed.
void SetDirectLines() {
  bool open = !outputBuffer.console && !outputBuffer.lineOpen && !outputBuffer.failed;
  outputBlock.directBelow = open ? directLimit : 0;
}

void FlushBuffer(StreamBuffer* buffer) {
  OutputBlock* block = buffer->block;
  if (block->used > 0 && !buffer->failed &&
      !WriteStream(buffer->stream, block->bytes, block->used)) {
    buffer->failed = true;
    SetDirectLines();
  }
  block->used = 0;
}

void AppendBytes(StreamBuffer* buffer, const char* text, size_t length) {
  OutputBlock* block = buffer->block;
  while (length > 0) {
    if (block->used == buffer->size) FlushBuffer(buffer);
    size_t room = buffer->size - block->used;
    size_t taken = length < room ? length : room;
    std::memcpy(block->bytes + block->used, text, taken);
    block->used += taken;
    text += taken;
    length -= taken;
  }
}

// Before the first text of a line that shows where the progress line stands.
void BeginLine(StreamBuffer* buffer) {
  if (buffer->lineOpen) return;
  buffer->lineOpen = true;
  SetDirectLines();
  if (buffer->stream == StandardError) FlushBuffer(&outputBuffer);
  if (buffer->stream == StandardError || buffer->console) ClearProgress();
}

// Whether no byte is above 0x7F. Out of line, so that a name that needs no look (UTF-8
// output) pays nothing for it.
__attribute__((noinline)) bool IsAscii(const char* text, size_t length) {
  return AsciiSpan(text, length) == length;
}

// The bytes of the UTF-8 character at `text`, of `length` bytes at most.
size_t CharacterLength(const char* text, size_t length) {
  size_t size = 1;
  while (size < length && IsContinuationByte(text[size])) ++size;
  return size;
}

// UTF-8 text in the stream's code page; a character the page cannot hold as its code,
// <U+XXXX>, or, with `exact`, nothing at all and false.
bool AppendInPage(StreamBuffer* buffer, const char* text, size_t length, bool exact) {
  if (buffer->page == 0 || IsAscii(text, length)) {
    if (!exact) AppendBytes(buffer, text, length);
    return true;
  }
  for (size_t at = 0; at < length;) {
    size_t size = CharacterLength(text + at, length - at);
    char bytes[8];
    size_t written = EncodeInCodePage(buffer->page, text + at, size, bytes, sizeof bytes);
    if (written == 0 && exact) return false;
    if (!exact) {
      if (written > 0) {
        AppendBytes(buffer, bytes, written);
      } else {
        uint32_t point = 0xFFFD;
        DecodeUtf8(text + at, size, &point);
        char code[16];
        FormatCodePoint(point, code, sizeof code);
        AppendBytes(buffer, "<", 1);
        AppendBytes(buffer, code, std::strlen(code));
        AppendBytes(buffer, ">", 1);
      }
    }
    at += size;
  }
  return true;
}

void WriteSpaces(size_t count) {
  char spaces[progressColumns];
  std::memset(spaces, ' ', sizeof spaces);
  AppendBytes(&errorBuffer, spaces, count < sizeof spaces ? count : sizeof spaces);
}

// Whole lines only wait in standard output's buffer, so that a line is never cut at its
// end in the middle of the stream: the buffer goes out once the next line may not fit.
bool MayNotFitALine(const StreamBuffer* buffer) {
  return buffer->size - buffer->block->used < longestLine;
}

// How the paths' lines of both streams end: `length` bytes of `end`.
void SetPathEnd(const char* end, size_t length) {
  OutputBlock* blocks[2] = {&outputBlock, &errorBlock};
  for (OutputBlock* block : blocks) {
    std::memcpy(block->pathEnd, end, sizeof block->pathEnd);
    block->pathEndLength = length;
  }
}

}  // namespace

void StartOutput() {
  lineEndLength = std::strlen(lineEnd);
  std::memcpy(lineEndBytes, lineEnd, lineEndLength < 2 ? lineEndLength : 2);
  SetPathEnd(lineEndBytes, lineEndLength);
  outputBuffer.console = StreamIsConsole(StandardOutput);
  errorBuffer.console = StreamIsConsole(StandardError);
  UINT page = OutputCodePage();
  if (page == CP_UTF8) page = 0;
  outputBuffer.page = outputBuffer.console ? 0 : page;
  errorBuffer.page = errorBuffer.console ? 0 : page;
  outputBlock.checkAscii = outputBuffer.page != 0;
  SetDirectLines();
}

void UseUtf8Output() {
  outputBuffer.page = 0;
  errorBuffer.page = 0;
  outputBlock.checkAscii = false;
}

UINT OutputPage(OutputStream stream) {
  UINT page = BufferOf(stream)->page;
  return page == 0 ? CP_UTF8 : page;
}

bool OutputIsConsole(OutputStream stream) { return BufferOf(stream)->console; }

void AddText(OutputStream stream, const char* text) {
  StreamBuffer* buffer = BufferOf(stream);
  BeginLine(buffer);
  AppendInPage(buffer, text, std::strlen(text), false);
}

bool HoldsName(OutputStream stream, const char* name, size_t length) {
  return AppendInPage(BufferOf(stream), name, length, true);
}

void AddNumber(OutputStream stream, uint64_t number) {
  char digits[24];
  FormatNumber(number, digits, sizeof digits);
  AddText(stream, digits);
}

namespace {

void EndWith(OutputStream stream, const char* end, size_t length) {
  StreamBuffer* buffer = BufferOf(stream);
  BeginLine(buffer);
  AppendBytes(buffer, end, length);
  buffer->lineOpen = false;
  if (buffer == &outputBuffer) SetDirectLines();
  if (stream == StandardError || buffer->console || MayNotFitALine(buffer)) FlushBuffer(buffer);
}

}  // namespace

void EndLine(OutputStream stream) { EndWith(stream, lineEnd, lineEndLength); }

namespace {

// AddLine's work, told whether the text goes as it is (UTF-8, or ASCII alone) or through
// the stream's code page.
inline __attribute__((always_inline)) bool AddLineTo(StreamBuffer* buffer, OutputStream stream,
                                                     const char* text, size_t length,
                                                     bool asItIs) {
  OutputBlock* block = buffer->block;
  if (!asItIs) {
    BeginLine(buffer);
    AppendInPage(buffer, text, length, false);
    EndWith(stream, block->pathEnd, block->pathEndLength);
    return !buffer->failed;
  }
  size_t lineLength = length + block->pathEndLength;
  // Straight into the block only where it is open (standard output, as SetDirectLines
  // keeps it) and has room.
  if (block->directBelow == 0 || buffer->size - block->used < lineLength + longestLine) {
    BeginLine(buffer);
    AppendBytes(buffer, text, length);
    EndWith(stream, block->pathEnd, block->pathEndLength);
    return !buffer->failed;
  }
  char* end = block->bytes + block->used;
  std::memcpy(end, text, length);
  std::memcpy(end + length, block->pathEnd, sizeof block->pathEnd);  // the room is there
  block->used += lineLength;
  return !buffer->failed;
}

}  // namespace

// The list's lines come here. A line on standard output that is not a console, with no
// line begun and room for it and the next, is two copies (the end's of its two bytes at
// most); the rest as AddText and EndLine. Text in UTF-8, or ASCII alone, goes as it is;
// other text through its code page, where the caller has made sure it fits (HoldsName).
// The line ends as the paths' lines end: with a line end, or a NUL after EndPathsWithNul.
bool AddLine(OutputStream stream, const char* text, size_t length) {
  StreamBuffer* buffer = BufferOf(stream);
  return AddLineTo(buffer, stream, text, length, buffer->page == 0 || IsAscii(text, length));
}

// A name is looked at once: ASCII alone, as most are, is its own check.
NameLine AddNameLine(OutputStream stream, const char* name, size_t length) {
  StreamBuffer* buffer = BufferOf(stream);
  bool asItIs = buffer->page == 0 || IsAscii(name, length);
  if (!asItIs && !AppendInPage(buffer, name, length, true)) return NameLineNotHeld;
  return AddLineTo(buffer, stream, name, length, asItIs) ? NameLineAdded : NameLineLost;
}

void EndPathsWithNul() {
  const char nul[2] = {0, 0};
  SetPathEnd(nul, 1);
}

void FlushOutput() {
  FlushBuffer(&outputBuffer);
  FlushBuffer(&errorBuffer);
}

bool OutputFailed(OutputStream stream) { return BufferOf(stream)->failed; }

void ShowProgress(const char* text) {
  if (!errorBuffer.console) return;
  // Its columns are its characters (a Russian line has two bytes to most), cut only
  // between two of them.
  size_t length = BytesOfCharacters(text, std::strlen(text), progressColumns);
  size_t columns = CodePointCount(text, length);
  FlushBuffer(&errorBuffer);
  AppendBytes(&errorBuffer, "\r", 1);
  AppendBytes(&errorBuffer, text, length);
  if (progressWidth > columns) WriteSpaces(progressWidth - columns);
  FlushBuffer(&errorBuffer);
  if (columns > progressWidth) progressWidth = columns;
}

void ClearProgress() {
  if (progressWidth == 0) return;
  size_t width = progressWidth;
  progressWidth = 0;
  AppendBytes(&errorBuffer, "\r", 1);
  WriteSpaces(width);
  AppendBytes(&errorBuffer, "\r", 1);
  FlushBuffer(&errorBuffer);
}

