#include "line_file.h"

#include <cstring>

#include "named_files.h"
#include "os_calls.h"
#include "utf8.h"

namespace {

const uint64_t unlimited = UINT64_MAX;

void StartReading(LineFile* file, HANDLE handle, uint64_t limit) {
  file->handle = handle;
  file->started = false;
  file->encoding = LineBytes;
  file->error = 0;
  file->badUnit = 0;
  file->lineNumber = 0;
  file->bytesRead = 0;
  file->byteLimit = limit;
  file->used = 0;
  file->at = 0;
  file->atEnd = false;
}

// More bytes after the unread ones, which move to the buffer's start; false at the end.
bool Fill(LineFile* file) {
  if (file->atEnd) return false;
  size_t unread = file->used - file->at;
  std::memmove(file->buffer, file->buffer + file->at, unread);
  file->used = unread;
  file->at = 0;
  size_t room = sizeof file->buffer - file->used;
  if (file->byteLimit - file->bytesRead < room) room = static_cast<size_t>(file->byteLimit - file->bytesRead);
  DWORD got = 0;
  if (room > 0 &&
      !os.ReadFile(file->handle, file->buffer + file->used, static_cast<DWORD>(room), &got, nullptr)) {
    DWORD code = os.GetLastError();
    // A pipe whose writer has gone ends as a file does.
    if (code != ERROR_BROKEN_PIPE && code != ERROR_HANDLE_EOF) file->error = code;
    got = 0;
  }
  if (got == 0) file->atEnd = true;
  file->used += got;
  file->bytesRead += got;
  return got > 0;
}

// Before the first line of a file read as texts: its byte-order mark, if any, taken.
void TakeByteOrderMark(LineFile* file) {
  file->started = true;
  if (!file->asText) return;
  while (file->used - file->at < 3 && Fill(file)) {
  }
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(file->buffer + file->at);
  size_t count = file->used - file->at;
  if (count >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) {
    file->at += 3;
  } else if (count >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) {
    file->encoding = LineUtf16Little;
    file->at += 2;
  } else if (count >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF) {
    file->encoding = LineUtf16Big;
    file->at += 2;
  }
}

// `count` bytes after the line's first `*length`, as far as its `size` - 1 allows.
void Append(char* line, size_t size, size_t* length, const char* bytes, size_t count, bool* tooLong) {
  size_t room = size - 1 - *length;
  size_t copied = count < room ? count : room;
  std::memcpy(line + *length, bytes, copied);
  *length += copied;
  if (copied < count) *tooLong = true;
}

// A line read to its end: counted, terminated, and told as `fault` says, else as too long
// or not.
LineRead EndLineRead(LineFile* file, char* line, size_t length, bool tooLong, LineRead fault) {
  ++file->lineNumber;
  line[length] = 0;
  file->length = length;
  if (fault != LineReadOk) return fault;
  return tooLong ? LineReadTooLong : LineReadOk;
}

// A CR right before the LF is the line end's, wherever the buffer's refills fall.
LineRead ReadByteLine(LineFile* file, char* line, size_t size, bool* ended) {
  size_t length = 0;
  bool tooLong = false;
  bool carriageReturn = false;  // the last byte read, held back
  for (;;) {
    if (file->at == file->used && !Fill(file)) break;
    const char* start = file->buffer + file->at;
    size_t unread = file->used - file->at;
    const char* end = static_cast<const char*>(std::memchr(start, '\n', unread));
    size_t taken = end != nullptr ? static_cast<size_t>(end - start) : unread;
    if (carriageReturn && taken > 0) Append(line, size, &length, "\r", 1, &tooLong);
    carriageReturn = taken > 0 && start[taken - 1] == '\r';
    Append(line, size, &length, start, carriageReturn ? taken - 1 : taken, &tooLong);
    file->at += taken;
    if (end != nullptr) {
      ++file->at;
      *ended = true;
      bool zero = file->asText && std::memchr(line, 0, length) != nullptr;
      return EndLineRead(file, line, length, tooLong, zero ? LineReadHasZero : LineReadOk);
    }
  }
  if (file->error != 0) return LineReadFailed;
  *ended = false;
  if (length == 0 && !tooLong) return carriageReturn ? EndLineRead(file, line, 0, false, LineReadOk) : LineReadEnd;
  bool zero = file->asText && std::memchr(line, 0, length) != nullptr;
  return EndLineRead(file, line, length, tooLong, zero ? LineReadHasZero : LineReadOk);
}

uint32_t UnitAt(const LineFile* file, size_t at) {
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(file->buffer + at);
  return file->encoding == LineUtf16Little ? bytes[0] | bytes[1] << 8 : bytes[0] << 8 | bytes[1];
}

// A line of UTF-16 units, given in UTF-8; a character that does not fit is not cut. After
// a fault the rest of the line is passed over.
LineRead ReadUtf16Line(LineFile* file, char* line, size_t size, bool* ended) {
  size_t length = 0;
  bool tooLong = false;
  bool carriageReturn = false;
  bool any = false;
  LineRead fault = LineReadOk;
  for (;;) {
    while (file->used - file->at < 4 && Fill(file)) {
    }
    size_t unread = file->used - file->at;
    if (unread < 2) {
      if (unread == 1) {
        ++file->at;
        any = true;
        if (fault == LineReadOk) {
          fault = LineReadNotText;
          file->badUnit = badHalfUnit;
        }
      }
      break;
    }
    uint32_t point = UnitAt(file, file->at);
    file->at += 2;
    any = true;
    if (point == '\n') {
      *ended = true;
      return EndLineRead(file, line, length, tooLong, fault);
    }
    if (carriageReturn && fault == LineReadOk) Append(line, size, &length, "\r", 1, &tooLong);
    carriageReturn = point == '\r';
    if (carriageReturn) continue;
    // A high half takes the unit after it along: the codec joins a pair, or refuses the
    // half alone.
    Utf16Unit units[2] = {static_cast<Utf16Unit>(point), 0};
    size_t count = 1;
    if (IsHighSurrogate(point) && unread >= 4) units[count++] = static_cast<Utf16Unit>(UnitAt(file, file->at));
    char bytes[5];
    Conversion character = Utf16ToUtf8(units, count, bytes, sizeof bytes, RefuseBadInput);
    if (character.end != ConversionDone) {
      if (fault == LineReadOk) {
        fault = LineReadNotText;
        file->badUnit = character.bad;
      }
      continue;
    }
    if (count == 2) file->at += 2;
    if (point == 0 && fault == LineReadOk) fault = LineReadHasZero;
    if (fault != LineReadOk) continue;
    if (length + character.length > size - 1)
      tooLong = true;
    else
      Append(line, size, &length, bytes, character.length, &tooLong);
  }
  if (file->error != 0) return LineReadFailed;
  *ended = false;
  if (!any) return LineReadEnd;
  return EndLineRead(file, line, length, tooLong, fault);
}

}  // namespace

bool OpenLineFile(LineFile* file, const char* name, DWORD* code) {
  HANDLE handle = OpenForReading(name);
  if (handle == INVALID_HANDLE_VALUE) {
    *code = os.GetLastError();
    return false;
  }
  StartReading(file, handle, unlimited);
  file->ownHandle = true;
  file->asText = false;
  return true;
}

void ReadLineFileFrom(LineFile* file, HANDLE handle) {
  StartReading(file, handle, unlimited);
  file->ownHandle = false;
  file->asText = false;
}

void ReadAsText(LineFile* file) { file->asText = true; }

void CloseLineFile(LineFile* file) {
  if (file->ownHandle && file->handle != INVALID_HANDLE_VALUE) os.CloseHandle(file->handle);
  file->handle = INVALID_HANDLE_VALUE;
}

LineRead ReadLine(LineFile* file, char* line, size_t size, bool* ended) {
  if (!file->started) TakeByteOrderMark(file);
  if (file->encoding == LineBytes) return ReadByteLine(file, line, size, ended);
  return ReadUtf16Line(file, line, size, ended);
}

bool RewindLineFile(LineFile* file) {
  if (os.SetFilePointer(file->handle, 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER) return false;
  StartReading(file, file->handle, unlimited);
  return true;
}

bool RereadLineFile(LineFile* file) {
  uint64_t read = file->bytesRead;
  if (!RewindLineFile(file)) return false;
  file->byteLimit = read;
  return true;
}
