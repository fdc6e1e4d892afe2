#include "request.h"

#include <cstring>

#include "os_calls.h"
#include "text_buffers.h"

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
  request->knownPath[0] = 0;
  request->knownLength = 0;
  std::memset(request->knownExists, 0, sizeof request->knownExists);
}

bool MayGoOn(Request* request) {
  if (request->stop) return false;
  if (request->poll == nullptr) return true;
  DWORD now = os.GetTickCount();
  if (request->polled && now - request->lastPollTick < pollInterval) return true;
  request->polled = true;
  request->lastPollTick = now;
  request->poll(request);
  return !request->stop;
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
