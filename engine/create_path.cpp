#include "create_path.h"

#include <cstring>

#include "text_buffers.h"

namespace {

bool IsBlank(const char* path) {
  for (; *path != 0; ++path)
    if (*path != ' ') return false;
  return true;
}

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The length of `path` without its trailing separators.
size_t LengthWithoutTrailingSeparators(const char* path) {
  size_t length = std::strlen(path);
  while (length > 0 && IsPathSeparator(path[length - 1])) --length;
  return length;
}

// The common length of the two texts' leading bytes.
size_t CommonLength(const char* a, const char* b) {
  size_t length = 0;
  while (a[length] != 0 && a[length] == b[length]) ++length;
  return length;
}

void RememberFirst(Request* request, const char* created) {
  ++request->foldersMade;
  if (request->firstCreated[0] == 0)
    CopyText(request->firstCreated, sizeof request->firstCreated, created);
  if (request->folderMade) request->folderMade(request, created);
}

// How one walk of a path ended.
enum WalkEnd { WalkDone, WalkStopped, WalkAgainInFull };

// Asks for the folder `path` (cut to its prefix by the caller) and notes whether it exists
// now. A failure of a folder along the path other than "already exists" is reported; a
// final folder is reported on any failure. Path not found after a skipped prefix means
// that prefix is gone: the path is walked again in full, and nothing is reported yet.
WalkEnd AskFor(Request* request, const char* path, size_t length, bool final, bool skipped) {
  if (!MayGoOn(request)) return WalkStopped;
  bool exists = true;
  if (CreateDirectoryA(path, nullptr)) {
    RememberFirst(request, path);
  } else {
    DWORD code = GetLastError();
    if (code == ERROR_PATH_NOT_FOUND && skipped) return WalkAgainInFull;
    exists = code == ERROR_ALREADY_EXISTS;
    if (final || !exists) ReportFailure(request, path, code);
  }
  request->knownExists[length] = exists;
  return WalkDone;
}

// One walk of the `length` bytes of `path`: each folder along it, parent first, then the
// whole. With `skipKnown`, a folder along it known to exist is not asked for again; the
// whole is always asked for, so that an existing one is reported.
WalkEnd WalkPath(Request* request, char* path, size_t length, bool skipKnown) {
  // What is known of the last path holds for the bytes this one shares with it.
  size_t known = skipKnown ? CommonLength(path, request->knownPath) : 0;
  size_t oldLength = std::strlen(request->knownPath);
  for (size_t at = known + 1; at <= oldLength; ++at) request->knownExists[at] = false;
  CopyText(request->knownPath, sizeof request->knownPath, path);
  bool skipped = false;
  for (size_t at = 0; at <= length; ++at) {
    bool final = at == length;
    if (!final && !IsPathSeparator(path[at])) continue;
    if (IsRootPrefix(path, at)) continue;
    if (!final && at <= known && request->knownExists[at]) {
      skipped = true;
      continue;
    }
    char held = path[at];
    path[at] = 0;
    WalkEnd end = AskFor(request, path, at, final, skipped);
    path[at] = held;
    if (end != WalkDone) return end;
  }
  return WalkDone;
}

}  // namespace

bool IsPathSeparator(char c) { return c == '\\' || c == '/'; }

bool IsRootPrefix(const char* path, size_t length) {
  if (length == 0) return true;
  if (length == 2 && IsLetter(path[0]) && path[1] == ':') return true;
  if (!(IsPathSeparator(path[0]) && IsPathSeparator(path[1]))) return false;
  // A network path: the second separator, then \\server and \\server\share.
  if (length == 1) return true;
  int separators = 0;
  for (size_t at = 2; at < length; ++at)
    if (IsPathSeparator(path[at])) ++separators;
  return separators <= 1;
}

void CreatePath(Request* request, char* path) {
  if (!IsBlank(path)) {
    size_t length = LengthWithoutTrailingSeparators(path);
    char held = path[length];
    path[length] = 0;
    request->currentPath = path;
    if (WalkPath(request, path, length, true) == WalkAgainInFull)
      WalkPath(request, path, length, false);
    request->currentPath = nullptr;
    path[length] = held;
  }
  ++request->pathsDone;
}

void ListPath(Request* request, const char* path) {
  if (!MayGoOn(request)) return;
  request->listPath(request, path);
  ++request->pathsDone;
}
