// dorvik as the console tests run it for a case that stands a stop in for Ctrl+C: the
// program itself, with its own doubles of four entries of the `os` table, set from its
// environment (the shipped program reads none of it):
//   DORVIK_TEST_STOP_AFTER=N         when the Nth folder has been made
//   DORVIK_TEST_STOP_AFTER=Nms       once N milliseconds have passed
//   DORVIK_TEST_STOP_AFTER=Nwrites   at the Nth write to standard output
//   DORVIK_TEST_STOP_KEYS=K          the stop is K presses of Ctrl+C (one without it)
// A press is the program's own stop keys' handler called as the system calls it, and the
// clock then runs a poll interval ahead, so that the program looks at its keys before its
// next path, as at the latest a tenth of a second later it would. Of K presses the first
// comes as the folder is made, the others once the program has gone on from it (at its
// next reading of the clock or folder, before it writes a line of its own, after it writes
// a file): a second press while the first is being honoured.
#include <cstdlib>
#include <cstring>

#include "console_platform.h"
#include "os_calls.h"
#include "request.h"

namespace {

enum StopWhen { Never, AfterFolders, AfterMilliseconds, AfterWrites };

struct Stop {
  StopWhen when = Never;
  unsigned long count = 0;  // folders, milliseconds or writes
  int presses = 1;
  int pending = 0;  // presses still to come
  bool made = false;
  unsigned long seen = 0;
  DWORD ahead = 0;  // how far the clock runs ahead of the system's
  bool started = false;
  DWORD start = 0;
  PHANDLER_ROUTINE handler = nullptr;
  OsCalls system;
};

Stop stop;

void Press() {
  if (stop.handler != nullptr) stop.handler(CTRL_C_EVENT);
}

void PressOnce() {
  if (stop.made) return;
  stop.made = true;
  stop.ahead += 2 * pollInterval;
  stop.pending = stop.presses - 1;
  Press();
}

void PressTheRest() {
  for (; stop.pending > 0; --stop.pending) Press();
}

void Count(StopWhen when) {
  if (stop.when == when && ++stop.seen >= stop.count) PressOnce();
}

BOOL WINAPI KeepHandler(PHANDLER_ROUTINE handler, BOOL add) {
  if (add) stop.handler = handler;
  return stop.system.SetConsoleCtrlHandler(handler, add);
}

BOOL WINAPI CountFolder(LPCWSTR name, LPSECURITY_ATTRIBUTES security) {
  PressTheRest();
  BOOL made = stop.system.CreateDirectoryW(name, security);
  if (made) Count(AfterFolders);
  return made;
}

BOOL WINAPI CountWrite(HANDLE handle, LPCVOID data, DWORD size, LPDWORD written,
                       LPOVERLAPPED overlapped) {
  bool output = handle == stop.system.GetStdHandle(STD_OUTPUT_HANDLE);
  bool stream = output || handle == stop.system.GetStdHandle(STD_ERROR_HANDLE);
  if (stream) PressTheRest();
  if (output) Count(AfterWrites);
  BOOL done = stop.system.WriteFile(handle, data, size, written, overlapped);
  if (!stream) PressTheRest();
  return done;
}

DWORD WINAPI Clock() {
  PressTheRest();
  DWORD now = stop.system.GetTickCount();
  if (!stop.started) {
    stop.started = true;
    stop.start = now;
  }
  if (stop.when == AfterMilliseconds && now - stop.start >= stop.count) PressOnce();
  return now + stop.ahead;
}

void SetUpStop() {
  const char* after = std::getenv("DORVIK_TEST_STOP_AFTER");
  if (after == nullptr) return;
  char* unit = nullptr;
  stop.count = std::strtoul(after, &unit, 10);
  stop.when = std::strcmp(unit, "ms") == 0       ? AfterMilliseconds
              : std::strcmp(unit, "writes") == 0 ? AfterWrites
              : *unit == 0                       ? AfterFolders
                                                 : Never;
  const char* keys = std::getenv("DORVIK_TEST_STOP_KEYS");
  if (keys != nullptr && keys[0] >= '1' && keys[0] <= '9' && keys[1] == 0) stop.presses = keys[0] - '0';
  stop.system = os;
  os.SetConsoleCtrlHandler = KeepHandler;
  os.CreateDirectoryW = CountFolder;
  os.WriteFile = CountWrite;
  os.GetTickCount = Clock;
}

}  // namespace

#ifdef _WIN32
extern "C" int wmain(int argc, wchar_t** argv) {
  SetUpStop();
  return StartConsole(argc, argv);
}
#else
int main(int argc, char** argv) {
  SetUpStop();
  return StartConsole(argc, argv);
}
#endif
