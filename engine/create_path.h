// Creation of one folder path with every folder along it.
#pragma once

#include <cstddef>

#include "request.h"

// Creates `path` (at most 259 characters), parent before child, reporting each failure
// through the request without stopping. A backslash or a forward slash separates
// folders; trailing separators are dropped, and a root (the empty prefix before a
// leading separator, a drive such as C:, and \\server and \\server\share) is never asked
// for. A folder this request already made or found is not asked for again. The path is
// cut in place and restored.
void CreatePath(Request* request, char* path);

// One path the text names, of `length` characters: handed as it stands to the request's
// listPath hook when it has one, else created. Inline, as it is paid for every path.
inline void TakePath(Request* request, char* path, size_t length) {
  if (request->listPath == nullptr) {
    CreatePath(request, path);
    return;
  }
  if (!MayListOn(request)) return;
  request->listPath(request, path, length);
  ++request->pathsDone;
}

bool IsPathSeparator(char c);

// Whether the first `length` bytes of `path` name a root.
bool IsRootPrefix(const char* path, size_t length);
