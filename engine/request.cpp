#include "request.h"

#include <cstring>

#include "os_calls.h"
#include "text_buffers.h"

namespace {

// The listed paths between two readings of the clock: calibrated from the ticks each
// reading finds since the one before. A stride of paths that took less than clockTarget
// doubles the stride, up to clockStrideLimit; a reading that finds clockLate or more cuts
// it to what would have taken clockTarget. So while the paths keep their pace a poll
// comes at most about clockLate after it is due, and a reading costs nothing measurable
// (one in 256 paths at most). When the paths slow down at once (the front end's hook
// writing to a slow disk), the stride is cut after one stride of them, and the limit
// keeps that stride to about one of the console's 64 KB blocks even at 259 characters a
// path. Ticks come in steps of up to 16 ms on Windows: a reading of one step neither
// grows nor cuts the stride. A path that is made reads the clock every time (MayGoOn):
// it asks the file system, which a slow disk can slow down from one folder to the next,
// and a reading costs far less than the cheapest CreateDirectoryA.
const DWORD clockTarget = pollInterval / 8;
const DWORD clockLate = pollInterval / 4;
const uint32_t clockStrideLimit = 256;

void CalibrateStride(Request* request, DWORD now) {
  DWORD elapsed = now - request->lastClockTick;
  request->lastClockTick = now;
  uint32_t stride = request->clockStride;
  if (elapsed < clockTarget) {
    if (stride < clockStrideLimit) stride *= 2;
  } else if (elapsed >= clockLate) {
    uint64_t fitting = static_cast<uint64_t>(stride) * clockTarget / elapsed;
    stride = fitting > 0 ? static_cast<uint32_t>(fitting) : 1;
  }
  request->clockStride = stride;
  request->pathsToClock = stride - 1;
}

// Polls when the interval since the last poll has passed at `now`, or before the first path.
bool PollWhenDue(Request* request, DWORD now) {
  if (request->polled && now - request->lastPollTick < pollInterval) return true;
  request->polled = true;
  request->lastPollTick = now;
  request->poll(request);
  return !request->stop;
}

}  // namespace

void StartRequest(Request* request, uint64_t total) {
  request->firstCreated[0] = 0;
  request->currentPath = nullptr;
  request->total = total;
  request->pathsDone = 0;
  request->foldersMade = 0;
  request->failures = 0;
  request->failuresNotShown = 0;
  request->firstNotShown[0] = 0;
  request->firstNotShownCode = 0;
  request->stop = false;
  request->showFailures = true;
  request->startTick = os.GetTickCount();
  request->lastPollTick = request->startTick;
  request->polled = false;
  request->lastClockTick = request->startTick;
  request->clockStride = 1;
  request->pathsToClock = 0;
  request->knownPath[0] = 0;
  request->knownLength = 0;
  std::memset(request->knownExists, 0, sizeof request->knownExists);
}

bool MayGoOn(Request* request) {
  if (request->stop) return false;
  if (request->poll == nullptr) return true;
  return PollWhenDue(request, os.GetTickCount());
}

bool ReadClockForList(Request* request) {
  if (request->poll == nullptr) {
    request->pathsToClock = UINT32_MAX;  // no poll to call: the clock is never needed
    return true;
  }
  DWORD now = os.GetTickCount();
  CalibrateStride(request, now);
  return PollWhenDue(request, now);
}

void ReportFailure(Request* request, const char* name, DWORD code) {
  ++request->failures;
  if (request->showFailures) {
    os.SetLastError(code);
    request->reportFailure(request, name, code);
    return;
  }
  if (request->failuresNotShown++ == 0) {
    CopyText(request->firstNotShown, sizeof request->firstNotShown, name);
    request->firstNotShownCode = code;
  }
}

uint64_t PathsNamed(uint64_t total, uint64_t done) { return total > done ? total : done; }

bool ProgressDue(DWORD startTick, bool drawn, DWORD lastDrawTick, DWORD now) {
  if (now - startTick < progressDelay) return false;
  return !drawn || now - lastDrawTick >= progressInterval;
}

bool StoppedShort(const Request* request) {
  return request->stop && request->pathsDone < request->total;
}
