// One request: one typed text made into folders. The front end fills in its part of the
// record and hands it to MakeFolders; the engine keeps the request's state in the rest and
// reaches the user only through the hooks.
#pragma once

#include <cstddef>
#include <cstdint>

#include "list_block.h"
#include "platform.h"
#include "unit.h"

// The text unit of this engine library (engine/text_unit.h): the work text of at most
// 259 characters is workTextSize bytes, MAX_PATH in the plug-in's OEM unit and 1,037 in
// the console's UTF-8 unit, whose folders are made through a hook of its front end.
using text_unit::CreateFolderHook;
using text_unit::maxTextCharacters;
using text_unit::Request;
using text_unit::workTextSize;

// Tells the user that `name` could not be made, for the Win32 `code`; the thread's
// last-error value holds `code` when it is called.
typedef void (*ReportFailureHook)(Request* request, const char* name, DWORD code);
// Called at most every 100 ms while the request runs, and once before its first folder:
// looks at the keyboard, draws progress, and may set `stop`.
typedef void (*PollHook)(Request* request);
// Told of each folder made (optional).
typedef void (*FolderMadeHook)(Request* request, const char* name);
// With `listPath` set, each path the text names goes there, with its length, and nothing
// is made; with a `listBlock` as well, a path's line may be written into the block
// instead, where the block is open to it (engine/list_block.h).
typedef void (*ListPathHook)(Request* request, const char* path, size_t length);

// How often the poll hook may be called, in milliseconds.
const DWORD pollInterval = 100;
// The front ends' progress: shown once a request (or a run) is this old, and redrawn at
// most this often, in milliseconds.
const DWORD progressDelay = 500;
const DWORD progressInterval = 200;

struct text_unit::Request {
  // The front end's part: left as it is by the engine.
  void* context;
  ReportFailureHook reportFailure;
  PollHook poll;                  // may be null
  FolderMadeHook folderMade;      // may be null
  ListPathHook listPath;          // may be null
  ListBlock* listBlock;           // may be null; used only with listPath
  bool oemNames;                  // the texts and names are in the OEM code page, else ANSI
  // The unit's hooks (the UTF-8 unit's createFolder); nothing in the OEM unit.
  [[no_unique_address]] text_unit::UnitHooks unitHooks;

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
// without expanding as the expansion goes, and never fewer than are done.
uint64_t PathsNamed(uint64_t total, uint64_t done);

// Whether progress is to be drawn at `now`: once the request (or the run) begun at
// `startTick` is progressDelay old, and, while a drawing is on the screen, no sooner than
// progressInterval after it.
bool ProgressDue(DWORD startTick, bool drawn, DWORD lastDrawTick, DWORD now);

// Whether a stop left some path of the request not done: fewer done than the text names.
bool StoppedShort(const Request* request);
