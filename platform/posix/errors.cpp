// The last error, and the system's texts for the codes, over POSIX.
#ifndef _WIN32

#include <cstdarg>
#include <cstring>

#include "error_codes.h"
#include "platform.h"

namespace {

// Keeps a separate last-error code for each thread and turns the codes it knows into message text.
// SetLastError and GetLastError touch just the calling thread's copy, so a failure elsewhere
// cannot change it. FormatMessageA finds its text through FindErrorCode and reports its own
// failures in the same variable, so a caller must save the original code before asking for its
// text.
thread_local DWORD lastError = 0;

const ErrorCode errorCodes[] = {
    {ERROR_SUCCESS, "ERROR_SUCCESS", "Success."},
    {ERROR_FILE_NOT_FOUND, "ERROR_FILE_NOT_FOUND", "File not found."},
    {ERROR_PATH_NOT_FOUND, "ERROR_PATH_NOT_FOUND", "Path not found."},
    {ERROR_ACCESS_DENIED, "ERROR_ACCESS_DENIED", "Access denied."},
    {ERROR_INVALID_HANDLE, "ERROR_INVALID_HANDLE", "Invalid handle."},
    {ERROR_WRITE_PROTECT, "ERROR_WRITE_PROTECT", "Write protected."},
    {ERROR_SHARING_VIOLATION, "ERROR_SHARING_VIOLATION", "Sharing violation."},
    {ERROR_INVALID_PARAMETER, "ERROR_INVALID_PARAMETER", "Invalid parameter."},
    {ERROR_DISK_FULL, "ERROR_DISK_FULL", "Disk full."},
    {ERROR_INVALID_NAME, "ERROR_INVALID_NAME", "Invalid name."},
    {ERROR_ALREADY_EXISTS, "ERROR_ALREADY_EXISTS", "File already exists."},
    {ERROR_FILENAME_EXCED_RANGE, "ERROR_FILENAME_EXCED_RANGE", "File name is too long."},
    {ERROR_MORE_DATA, "ERROR_MORE_DATA", "More data available."},
    {ERROR_NOACCESS, "ERROR_NOACCESS", "No access to memory location."},
};

}  // namespace

// The result points into the static table, so it stays valid and is not to be freed; an unlisted
// code gives null.
const ErrorCode* FindErrorCode(DWORD code) {
  for (const ErrorCode& known : errorCodes)
    if (known.code == code) return &known;
  return nullptr;
}

extern "C" {

DWORD WINAPI GetLastError() { return lastError; }

void WINAPI SetLastError(DWORD code) { lastError = code; }

// Only what the callers ask for: a system message by its code, into their buffer, ending
// in CR LF as the system's do.
DWORD WINAPI FormatMessageA(DWORD flags, const void*, DWORD code, DWORD, LPSTR buffer,
                            DWORD size, va_list*) {
  const ErrorCode* known = FindErrorCode(code);
  if ((flags & FORMAT_MESSAGE_FROM_SYSTEM) == 0 || known == nullptr) {
    lastError = ERROR_MR_MID_NOT_FOUND;
    return 0;
  }
  // The 2 counts CR and LF, not the terminator: "Success." has 8 characters, so length is 10 and
  // size must be at least 11.
  size_t length = std::strlen(known->text) + 2;
  if (buffer == nullptr || length >= size) {
    lastError = ERROR_INSUFFICIENT_BUFFER;
    return 0;
  }
  std::memcpy(buffer, known->text, length - 2);
  // The third byte is the literal's own null, which ends the message; the copy above brings none.
  std::memcpy(buffer + length - 2, "\r\n", 3);
  return static_cast<DWORD>(length);
}

}  // extern "C"

#endif
