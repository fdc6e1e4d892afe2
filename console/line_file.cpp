#include "line_file.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "named_files.h"
#include "os_calls.h"
#include "utf8.h"

using line_reading::EndLineRead;
using line_reading::FindLineEnd;
using line_reading::TakeLine;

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
  file->nextFill = 0;
  file->changed = false;
  file->noMemory = false;
}

// A file opened or handed over: read plainly, no fills kept.
void StartFile(LineFile* file, HANDLE handle, bool ownHandle) {
  StartReading(file, handle, unlimited);
  file->ownHandle = ownHandle;
  file->asText = false;
  file->fillUse = FillsIgnored;
  file->fills = nullptr;
  file->fillCount = 0;
  file->fillRoom = 0;
}

// The `got` bytes just read, at the end of the buffer's, kept as the next fill's record;
// false when there is no memory for it. The records double as they fill.
bool RecordFill(LineFile* file, DWORD got) {
  if (file->fillCount == file->fillRoom) {
    size_t room = file->fillRoom == 0 ? 64 : 2 * file->fillRoom;
    void* more = room < SIZE_MAX / sizeof(FillRecord) ? std::realloc(file->fills, room * sizeof(FillRecord)) : nullptr;
    if (more == nullptr) return false;
    file->fills = static_cast<FillRecord*>(more);
    file->fillRoom = room;
  }
  file->fills[file->fillCount++] = FillRecord{got, DigestOf(file->buffer + file->used, got)};
  return true;
}

// The next fill as recorded, into the buffer after its `used` bytes, which have `room`
// after them: its count of bytes read, in as many reads as it takes, and its digest; the
// bytes count as read only when they are the bytes recorded. After the last record the
// file ends.
bool FillAsRecorded(LineFile* file, size_t room) {
  if (file->nextFill == file->fillCount) {
    file->atEnd = true;
    return false;
  }
  const FillRecord& record = file->fills[file->nextFill++];
  char* into = file->buffer + file->used;
  size_t wanted = record.count <= room ? record.count : 0;  // more: the buffer is not as it was
  size_t got = 0;
  while (got < wanted) {
    DWORD part = 0;
    if (!os.ReadFile(file->handle, into + got, static_cast<DWORD>(wanted - got), &part, nullptr)) {
      DWORD code = os.GetLastError();
      if (code != ERROR_BROKEN_PIPE && code != ERROR_HANDLE_EOF) file->error = code;
      part = 0;
    }
    if (part == 0) break;
    got += part;
  }
  if (file->error == 0 && (got != record.count || !SameDigest(DigestOf(into, got), record.digest)))
    file->changed = true;
  if (file->error != 0 || file->changed) {
    file->atEnd = true;
    return false;
  }
  file->used += got;
  file->bytesRead += got;
  return true;
}

// More bytes after the unread ones, which move to the buffer's start; false at the end.
bool Fill(LineFile* file) {
  if (file->atEnd) return false;
  size_t unread = file->used - file->at;
  std::memmove(file->buffer, file->buffer + file->at, unread);
  file->used = unread;
  file->at = 0;
  size_t room = lineBufferSize - file->used;
  if (file->fillUse == FillsChecked) return FillAsRecorded(file, room);
  if (file->byteLimit - file->bytesRead < room) room = static_cast<size_t>(file->byteLimit - file->bytesRead);
  DWORD got = 0;
  if (room > 0 &&
      !os.ReadFile(file->handle, file->buffer + file->used, static_cast<DWORD>(room), &got, nullptr)) {
    DWORD code = os.GetLastError();
    // A pipe whose writer has gone ends as a file does.
    if (code != ERROR_BROKEN_PIPE && code != ERROR_HANDLE_EOF) file->error = code;
    got = 0;
  }
  if (got > 0 && file->fillUse == FillsRecorded && !RecordFill(file, got)) {
    file->noMemory = true;
    got = 0;
  }
  if (got == 0) file->atEnd = true;
  file->used += got;
  file->bytesRead += got;
  return got > 0;
}

// A reading ended by a failed read, or by a fill not as recorded or not kept.
bool ReadingFailed(const LineFile* file) { return file->error != 0 || file->changed || file->noMemory; }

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

// A line that fills the whole buffer without an LF: its first `size` - 1 bytes in `copy`,
// the rest passed over as far as its LF or the file's end.
LineRead PassLongLine(LineFile* file, char* copy, size_t size, const char** line, bool* ended) {
  size_t length = size - 1;
  std::memcpy(copy, file->buffer + file->at, length);
  *line = copy;
  *ended = false;
  for (;;) {
    file->at = file->used;
    if (!Fill(file)) break;
    const char* lf = static_cast<const char*>(std::memchr(file->buffer, '\n', file->used));
    if (lf != nullptr) {
      file->at = static_cast<size_t>(lf - file->buffer) + 1;
      *ended = true;
      break;
    }
  }
  if (ReadingFailed(file)) return LineReadFailed;
  bool zero = file->asText && std::memchr(copy, 0, length) != nullptr;
  return EndLineRead(file, copy, length, true, zero ? LineReadHasZero : LineReadOk);
}

// A line of bytes where the buffer holds it: an LF is looked for in the bytes not yet
// looked at, and the buffer refilled behind the line's start until one comes, so a line
// is whole in the buffer, whatever its length up to the buffer's.
LineRead ReadByteLine(LineFile* file, char* copy, size_t size, const char** line, bool* ended) {
  size_t looked = file->at;  // the bytes before it hold no LF of this line
  uint32_t high = 0;         // of the bytes looked at
  const char* lf;
  while ((lf = FindLineEnd(file->buffer + looked, file->used - looked, &high)) == nullptr) {
    size_t unread = file->used - file->at;
    if (unread == lineBufferSize) return PassLongLine(file, copy, size, line, ended);
    looked = unread;  // where Fill moves them to
    if (!Fill(file)) {
      if (ReadingFailed(file)) return LineReadFailed;
      if (file->at == file->used) return LineReadEnd;
      break;
    }
  }
  *ended = lf != nullptr;
  size_t end = lf != nullptr ? static_cast<size_t>(lf - file->buffer) : file->used;
  return TakeLine(file, end, *ended ? end + 1 : end, copy, size, line, high);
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
  if (ReadingFailed(file)) return LineReadFailed;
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
  StartFile(file, handle, true);
  return true;
}

void ReadLineFileFrom(LineFile* file, HANDLE handle) { StartFile(file, handle, false); }

void ReadAsText(LineFile* file) { file->asText = true; }

void RecordFills(LineFile* file) {
  file->fillUse = FillsRecorded;
  file->fillCount = 0;
}

void CloseLineFile(LineFile* file) {
  if (file->ownHandle && file->handle != INVALID_HANDLE_VALUE) os.CloseHandle(file->handle);
  file->handle = INVALID_HANDLE_VALUE;
  std::free(file->fills);
  file->fills = nullptr;
  file->fillCount = 0;
  file->fillRoom = 0;
  file->fillUse = FillsIgnored;
}

LineRead ReadLineFilling(LineFile* file, char* copy, size_t size, const char** line, bool* ended) {
  if (!file->started) TakeByteOrderMark(file);
  file->ascii = false;
  if (file->encoding == LineBytes) return ReadByteLine(file, copy, size, line, ended);
  *line = copy;
  return ReadUtf16Line(file, copy, size, ended);
}

LineRead ReadLine(LineFile* file, char* line, size_t size, bool* ended) {
  const char* text = line;
  LineRead read = ReadLineInPlace(file, line, size, &text, ended);
  if (text != line && read != LineReadEnd && read != LineReadFailed) std::memcpy(line, text, file->length + 1);
  return read;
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
  if (file->fillUse == FillsRecorded) file->fillUse = FillsChecked;
  return true;
}
