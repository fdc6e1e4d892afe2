// One request: one typed text made into folders. The front end fills in its part of the
// record and hands it to MakeFolders; the engine keeps the request's state in the rest and
// reaches the user only through the hooks.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform.h"

struct Request;

// The work text: at most 259 characters. The plug-in's are bytes of a code page; the
// console program builds the engine a second time (DORVIK_UTF8_ENGINE) for texts in
// UTF-8, where a character takes up to four bytes, and makes its folders through a hook.
const size_t maxTextCharacters = MAX_PATH - 1;
#ifdef DORVIK_UTF8_ENGINE
const size_t workTextSize = 4 * maxTextCharacters + 1;
const bool utf8Texts = true;
#else
const size_t workTextSize = MAX_PATH;
const bool utf8Texts = false;
#endif

// Tells the user that `name` could not be made, for the Win32 `code`; the thread's
// last-error value holds `code` when it is called.
typedef void (*ReportFailureHook)(Request* request, const char* name, DWORD code);
// Called at most every 100 ms while the request runs, and once before its first folder:
// looks at the keyboard, draws progress, and may set `stop`.
typedef void (*PollHook)(Request* request);
// Told of each folder made (optional).
typedef void (*FolderMadeHook)(Request* request, const char* name);
// With `listPath` set, each path the text names goes there, with its length, and nothing
// is made.
typedef void (*ListPathHook)(Request* request, const char* path, size_t length);
// Makes the one folder `path`: ERROR_SUCCESS, or the Win32 code of the failure.
typedef DWORD (*CreateFolderHook)(Request* request, const char* path);
// The path the text's `path` names, as the front end reads it, into `read` (of `size`
// bytes), to be walked in its place; false to walk the path as it stands.
typedef bool (*ReadPathHook)(Request* request, const char* path, char* read, size_t size);
// Told that the walk of the text's `path` has ended; `stopped` when a stop cut it.
typedef void (*PathWalkedHook)(Request* request, const char* path, bool stopped);

// How often the poll hook may be called, in milliseconds.
const DWORD pollInterval = 100;
// The front ends' progress: shown once a request (or a run) is this old, and redrawn at
// most this often, in milliseconds.
const DWORD progressDelay = 500;
const DWORD progressInterval = 200;

struct Request {
  // The front end's part: left as it is by the engine.
  void* context;
  ReportFailureHook reportFailure;
  PollHook poll;                  // may be null
  FolderMadeHook folderMade;      // may be null
  ListPathHook listPath;          // may be null
  bool oemNames;                  // the texts and names are in the OEM code page, else ANSI
#ifdef DORVIK_UTF8_ENGINE
  CreateFolderHook createFolder;  // may be null: CreateDirectoryA
  ReadPathHook readPath;          // may be null
  PathWalkedHook pathWalked;      // may be null
#endif

  // The engine's part: set up by MakeFolders (or StartRequest) for each request.
  char firstCreated[workTextSize];    // the first folder made; empty until one is
  const char* currentPath;        // the path being made, while a hook runs; else null
  uint64_t total;                 // the paths the text names, at most (saturating)
  uint64_t pathsDone;             // walked to their end: a path a stop cut is not done
  uint64_t foldersMade;
  uint64_t failures;
  uint64_t failuresNotShown;      // counted while showFailures is off
  char firstNotShown[workTextSize]; // the first of those, and its code
  DWORD firstNotShownCode;
  bool stop;                      // set by a hook: no further folder is asked for
  bool showFailures;              // cleared by a hook: failures are counted, not reported
  DWORD startTick;
  DWORD lastPollTick;
  bool polled;                    // the first poll has been made
  // A listed path reads the clock only every clockStride paths (see MayListOn).
  DWORD lastClockTick;
  uint32_t clockStride;
  uint32_t pathsToClock;          // listed before the clock is read again

  // The last path walked, and which of its prefixes are known to exist: the first i
  // bytes for each i with knownExists[i]. A later path that begins with the same bytes
  // does not ask for them again.
  char knownPath[workTextSize];
  size_t knownLength;
  bool knownExists[workTextSize];
};

// Sets up the engine's part of the record for a new request whose text names `total`
// paths; the front end's part is kept.
void StartRequest(Request* request, uint64_t total);

// False once the request is to stop. Reads the clock and polls when the interval has
// passed; called before each path that is made. A hook that sets `stop` takes effect
// before the next folder.
bool MayGoOn(Request* request);

// The same before each path that is only listed, reading the clock only every so many
// paths; `stop` is still seen at once. Inline, as it is paid for every path listed.
bool ReadClockForList(Request* request);
inline bool MayListOn(Request* request) {
  if (request->stop) return false;
  if (request->pathsToClock > 0) {
    --request->pathsToClock;
    return true;
  }
  return ReadClockForList(request);
}

// One failure: reported through the hook while failures are shown, else counted.
void ReportFailure(Request* request, const char* name, DWORD code);

// The paths a request (or a run of them) names, for its progress: the total, counted
// without expanding, may fall short where a value opens a group anew, so never fewer
// than are done.
uint64_t PathsNamed(uint64_t total, uint64_t done);

// Whether progress is to be drawn at `now`: once the request (or the run) begun at
// `startTick` is progressDelay old, and, while a drawing is on the screen, no sooner than
// progressInterval after it.
bool ProgressDue(DWORD startTick, bool drawn, DWORD lastDrawTick, DWORD now);

// Whether a stop left some path of the request not done: fewer done than the text names.
// Where values open groups anew the count may be more than the paths, and a stop after
// the last of them is then taken for one before it.
bool StoppedShort(const Request* request);
