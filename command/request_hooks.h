// The make-folder command's side of a request: failures in the host's message boxes,
// progress, Esc and its question, and the summary of failures not shown.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform.h"
#include "request.h"

// What the command keeps while a request runs; the request's context.
struct CommandProgress {
  bool shown;                 // a progress message is on the screen
  DWORD lastDrawTick;
  char lastPath[MAX_PATH];    // the path last seen being made
};

// Fills in the request's hooks and context for the make-folder command.
void SetCommandHooks(Request* request, CommandProgress* progress);

// The failures counted without being shown, in one message; nothing when there are none.
void ShowFailureSummary(const Request* request);

// The counts line of the progress and of the question: "3 of 1,000 paths done, 0 folders
// made", each count with the form of its words that it needs.
void FormatCounts(const Request* request, char* text, size_t size);

// Exposed for tests: `path` in `columns` columns at most, shortened in the middle.
void ShortenPath(const char* path, size_t columns, char* text, size_t size);
