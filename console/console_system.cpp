// What the console program's two systems share: the handles of its streams, the
// environment, and the stop keys' handler, all through the `os` table.
#include "console_platform.h"
#include "os_calls.h"

namespace {

bool (*stopHandler)() = nullptr;
UINT stopEndStatus = 0;

// A later press ends the process at once, with the program's own status rather than the
// system's for an interrupt.
BOOL WINAPI OnControlEvent(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
  if (stopHandler != nullptr && stopHandler()) return TRUE;
  os.TerminateProcess(os.GetCurrentProcess(), stopEndStatus);
  return TRUE;
}

}  // namespace

HANDLE HandleOf(OutputStream stream) {
  return os.GetStdHandle(stream == StandardOutput ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
}

void CatchStopKeys(bool (*onStop)(), int endStatus) {
  stopHandler = onStop;
  stopEndStatus = static_cast<UINT>(endStatus);
  os.SetConsoleCtrlHandler(OnControlEvent, TRUE);
}

bool ReadEnvironment(const char* name, char* text, size_t size) {
  DWORD length = os.GetEnvironmentVariableA(name, text, static_cast<DWORD>(size));
  return length > 0 && length < size;
}
