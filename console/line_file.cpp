#include "line_file.h"

#include <cstring>

#include "named_files.h"
#include "os_calls.h"

namespace {

void StartReading(LineFile* file, HANDLE handle) {
  file->handle = handle;
  file->error = 0;
  file->lineNumber = 0;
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
  DWORD got = 0;
  if (!os.ReadFile(file->handle, file->buffer + file->used,
                   static_cast<DWORD>(sizeof file->buffer - file->used), &got, nullptr)) {
    DWORD code = os.GetLastError();
    // A pipe whose writer has gone ends as a file does.
    if (code != ERROR_BROKEN_PIPE && code != ERROR_HANDLE_EOF) file->error = code;
    got = 0;
  }
  if (got == 0) file->atEnd = true;
  file->used += got;
  return got > 0;
}

// A line read to its end: counted, its CR dropped, terminated. A line too long keeps its
// first bytes, for the message that tells of it.
LineRead EndLineRead(LineFile* file, char* line, size_t length, bool tooLong) {
  ++file->lineNumber;
  if (!tooLong && length > 0 && line[length - 1] == '\r') --length;
  line[length] = 0;
  file->length = length;
  return tooLong ? LineReadTooLong : LineReadOk;
}

}  // namespace

bool OpenLineFile(LineFile* file, const char* name, DWORD* code) {
  HANDLE handle = OpenForReading(name);
  if (handle == INVALID_HANDLE_VALUE) {
    *code = os.GetLastError();
    return false;
  }
  StartReading(file, handle);
  file->ownHandle = true;
  return true;
}

void ReadLineFileFrom(LineFile* file, HANDLE handle) {
  StartReading(file, handle);
  file->ownHandle = false;
}

void CloseLineFile(LineFile* file) {
  if (file->ownHandle && file->handle != INVALID_HANDLE_VALUE) os.CloseHandle(file->handle);
  file->handle = INVALID_HANDLE_VALUE;
}

LineRead ReadLine(LineFile* file, char* line, size_t size, bool* ended) {
  size_t length = 0;
  bool tooLong = false;
  for (;;) {
    if (file->at == file->used && !Fill(file)) break;
    const char* start = file->buffer + file->at;
    const char* end = static_cast<const char*>(std::memchr(start, '\n', file->used - file->at));
    size_t taken = end != nullptr ? static_cast<size_t>(end - start) : file->used - file->at;
    size_t limit = size - 1;
    size_t copied = taken < limit - length ? taken : limit - length;
    std::memcpy(line + length, start, copied);
    length += copied;
    if (copied < taken) tooLong = true;
    file->at += taken;
    if (end != nullptr) {
      ++file->at;
      *ended = true;
      return EndLineRead(file, line, length, tooLong);
    }
  }
  if (file->error != 0) return LineReadFailed;
  *ended = false;
  if (length == 0 && !tooLong) return LineReadEnd;
  return EndLineRead(file, line, length, tooLong);
}

bool RewindLineFile(LineFile* file) {
  if (os.SetFilePointer(file->handle, 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER) return false;
  StartReading(file, file->handle);
  return true;
}
