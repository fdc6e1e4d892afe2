#include "output.h"

#include <cstring>

#include "numbers.h"

namespace {

const size_t outputBufferSize = 65536;  // the list's lines, written out in large blocks
const size_t errorBufferSize = 4096;
const size_t progressColumns = 79;

struct StreamBuffer {
  OutputStream stream;
  bool console;
  bool failed;
  bool lineOpen;  // a line has begun and not ended
  size_t used;
  size_t size;
  char* bytes;
};

char outputBytes[outputBufferSize];
char errorBytes[errorBufferSize];
StreamBuffer outputBuffer = {StandardOutput, false, false, false, 0, outputBufferSize, outputBytes};
StreamBuffer errorBuffer = {StandardError, false, false, false, 0, errorBufferSize, errorBytes};
size_t progressWidth = 0;  // the columns of the progress line on the screen; 0 when none
size_t lineEndLength = 0;  // of lineEnd, noted at the start
char lineEndBytes[2];      // lineEnd, of one or two characters, for a copy of fixed size
size_t pathEndLength = 0;  // how AddLine ends its lines: lineEnd, or a NUL
char pathEndBytes[2];

StreamBuffer* BufferOf(OutputStream stream) {
  return stream == StandardOutput ? &outputBuffer : &errorBuffer;
}

void FlushBuffer(StreamBuffer* buffer) {
  if (buffer->used > 0 && !buffer->failed && !WriteStream(buffer->stream, buffer->bytes, buffer->used))
    buffer->failed = true;
  buffer->used = 0;
}

void AppendBytes(StreamBuffer* buffer, const char* text, size_t length) {
  while (length > 0) {
    if (buffer->used == buffer->size) FlushBuffer(buffer);
    size_t room = buffer->size - buffer->used;
    size_t taken = length < room ? length : room;
    std::memcpy(buffer->bytes + buffer->used, text, taken);
    buffer->used += taken;
    text += taken;
    length -= taken;
  }
}

// Before the first text of a line that shows where the progress line stands.
void BeginLine(StreamBuffer* buffer) {
  if (buffer->lineOpen) return;
  buffer->lineOpen = true;
  if (buffer->stream == StandardError) FlushBuffer(&outputBuffer);
  if (buffer->stream == StandardError || buffer->console) ClearProgress();
}

void WriteSpaces(size_t count) {
  char spaces[progressColumns];
  std::memset(spaces, ' ', sizeof spaces);
  AppendBytes(&errorBuffer, spaces, count < sizeof spaces ? count : sizeof spaces);
}

// Whole lines only wait in standard output's buffer, so that a line is never cut at its
// end in the middle of the stream: the buffer goes out once the next line may not fit.
bool MayNotFitALine(const StreamBuffer* buffer) { return buffer->size - buffer->used < MAX_PATH + 2; }

}  // namespace

void StartOutput() {
  lineEndLength = std::strlen(lineEnd);
  std::memcpy(lineEndBytes, lineEnd, lineEndLength < 2 ? lineEndLength : 2);
  pathEndLength = lineEndLength;
  std::memcpy(pathEndBytes, lineEndBytes, sizeof pathEndBytes);
  outputBuffer.console = StreamIsConsole(StandardOutput);
  errorBuffer.console = StreamIsConsole(StandardError);
}

bool OutputIsConsole(OutputStream stream) { return BufferOf(stream)->console; }

void AddText(OutputStream stream, const char* text) {
  StreamBuffer* buffer = BufferOf(stream);
  BeginLine(buffer);
  AppendBytes(buffer, text, std::strlen(text));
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
  if (stream == StandardError || buffer->console || MayNotFitALine(buffer)) FlushBuffer(buffer);
}

}  // namespace

void EndLine(OutputStream stream) { EndWith(stream, lineEnd, lineEndLength); }

// The list's lines come here. A line on standard output that is not a console, with no
// line begun and room for it and the next, is two copies (the end's of its two bytes at
// most); the rest as AddText and EndLine.
bool AddLine(OutputStream stream, const char* text, size_t length) {
  StreamBuffer* buffer = BufferOf(stream);
  size_t lineLength = length + pathEndLength;
  if (stream == StandardError || buffer->console || buffer->lineOpen ||
      buffer->size - buffer->used < lineLength + MAX_PATH + 2) {
    BeginLine(buffer);
    AppendBytes(buffer, text, length);
    EndWith(stream, pathEndBytes, pathEndLength);
    return !buffer->failed;
  }
  char* end = buffer->bytes + buffer->used;
  std::memcpy(end, text, length);
  std::memcpy(end + length, pathEndBytes, sizeof pathEndBytes);  // the room is there
  buffer->used += lineLength;
  return !buffer->failed;
}

void EndPathsWithNul() {
  pathEndLength = 1;
  std::memset(pathEndBytes, 0, sizeof pathEndBytes);
}

void FlushOutput() {
  FlushBuffer(&outputBuffer);
  FlushBuffer(&errorBuffer);
}

bool OutputFailed(OutputStream stream) { return BufferOf(stream)->failed; }

void ShowProgress(const char* text) {
  if (!errorBuffer.console) return;
  size_t length = std::strlen(text);
  if (length > progressColumns) length = progressColumns;
  FlushBuffer(&errorBuffer);
  AppendBytes(&errorBuffer, "\r", 1);
  AppendBytes(&errorBuffer, text, length);
  if (progressWidth > length) WriteSpaces(progressWidth - length);
  FlushBuffer(&errorBuffer);
  if (length > progressWidth) progressWidth = length;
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

