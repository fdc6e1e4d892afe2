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
// made", each count with the form of its words that it needs; without `wordsAfter`, the
// words after each text's last number left out: "3 of 1,000, 0".
void FormatCounts(const Request* request, char* text, size_t size, bool wordsAfter = true);

// The progress message's lines for a box of `columns` (0: as wide as they need): the
// counts, whole when they fit, else without the words after the numbers, never cut; the
// path shortened in the middle and padded to one width; the bar.
void FormatProgressLines(const Request* request, const char* lastPath, size_t columns,
                         char* counts, char* path, char* bar);

// Exposed for tests: `path` in `columns` columns at most, shortened in the middle.
void ShortenPath(const char* path, size_t columns, char* text, size_t size);
