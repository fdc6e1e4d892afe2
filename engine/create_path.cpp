#include "create_path.h"

#include <cstring>

#include "os_calls.h"
#include "text_buffers.h"

namespace {

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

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
// final folder is reported on any failure. Path not found when the parent was skipped
// means the parent is gone: the path is walked again in full. Nothing has been asked for
// in this walk before such a call, so nothing has been reported twice.
WalkEnd AskFor(Request* request, const char* path, size_t length, bool final, bool parentSkipped) {
  if (request->stop) return WalkStopped;
  bool exists = true;
  // The unit's folder call is inline: the plug-in's call stands here itself, so that its
  // stack stays as it was.
  if (text_unit::MakeOneFolder(request, path)) {
    RememberFirst(request, path);
  } else {
    DWORD code = os.GetLastError();
    if (code == ERROR_PATH_NOT_FOUND && parentSkipped) return WalkAgainInFull;
    exists = code == ERROR_ALREADY_EXISTS;
    if (final || !exists) ReportFailure(request, path, code);
  }
  request->knownExists[length] = exists;
  return WalkDone;
}

// Makes `path` (of `length` bytes) the last path walked; what is known of the one before
// holds for the bytes the two share, and no further. The number of bytes shared.
size_t TakeAsKnown(Request* request, const char* path, size_t length) {
  char* known = request->knownPath;
  size_t shared = 0;
  while (shared < length && known[shared] == path[shared]) ++shared;
  if (request->knownLength > shared)
    std::memset(request->knownExists + shared + 1, 0, request->knownLength - shared);
  std::memcpy(known + shared, path + shared, length - shared + 1);
  request->knownLength = length;
  return shared;
}

// One walk of the `length` bytes of `path`: each folder along it, parent first, then the
// whole. A folder along it within its first `known` bytes that is known to exist is not
// asked for again; the whole is always asked for, so that an existing one is reported.
WalkEnd WalkPath(Request* request, char* path, size_t length, size_t known) {
  bool parentSkipped = false;
  for (size_t at = 0;; ++at) {
    while (at < length && !IsPathSeparator(path[at])) ++at;
    bool final = at == length;
    bool mayBeRoot = at < 3 || IsPathSeparator(path[0]);  // the test below, made cheap
    if (mayBeRoot && IsRootPrefix(path, at)) {
      if (final) return WalkDone;
      continue;
    }
    if (!final && at <= known && request->knownExists[at]) {
      parentSkipped = true;
      continue;
    }
    char held = path[at];
    path[at] = 0;
    WalkEnd end = AskFor(request, path, at, final, parentSkipped);
    path[at] = held;
    parentSkipped = false;
    if (end != WalkDone || final) return end;
  }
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
  // The unit's reading of the path, which is walked in its place (the text itself in the
  // OEM unit); inline, as is the end of the walk told below.
  path = text_unit::PathToWalk(request, path);
  request->currentPath = path;  // for the progress a poll may draw
  if (!MayGoOn(request)) {
    request->currentPath = nullptr;
    text_unit::EndOfWalk(request);
    return;
  }
  size_t length = 0;
  bool blank = true;
  bool stopped = false;  // a stop left a folder along the path unasked
  for (; path[length] != 0; ++length)
    if (path[length] != ' ') blank = false;
  if (!blank) {
    while (length > 0 && IsPathSeparator(path[length - 1])) --length;
    char held = path[length];
    path[length] = 0;
    size_t known = TakeAsKnown(request, path, length);
    WalkEnd end = WalkPath(request, path, length, known);
    if (end == WalkAgainInFull) end = WalkPath(request, path, length, 0);
    path[length] = held;
    stopped = end == WalkStopped;
  }
  request->currentPath = nullptr;
  if (!stopped) ++request->pathsDone;
  text_unit::EndOfWalk(request);
}
