#include "os_doubles.h"

#include "os_calls.h"

namespace os_doubles {
namespace {

struct Doubles {
  int failAt = 0;
  DWORD code = 0;
  bool fromThenOn = false;
  bool record = false;
  void (*observer)(const char*, int) = nullptr;
  std::vector<std::string> calls;
  std::vector<std::string> made;
};

Doubles& State() {
  static Doubles state;
  return state;
}

BOOL WINAPI DoubleCreateDirectory(LPCSTR name, LPSECURITY_ATTRIBUTES security) {
  Doubles& state = State();
  state.calls.push_back(name);
  int call = static_cast<int>(state.calls.size());
  if (state.observer) state.observer(name, call);
  bool failing = state.failAt > 0 && (call == state.failAt || (state.fromThenOn && call > state.failAt));
  if (failing) {
    os.SetLastError(state.code);
    return FALSE;
  }
  if (!state.record && !CreateDirectoryA(name, security)) return FALSE;
  state.made.push_back(name);
  return TRUE;
}

void Install() { os.CreateDirectoryA = DoubleCreateDirectory; }

}  // namespace

void FailCreateDirectory(int nth, DWORD code, bool fromThenOn) {
  State().failAt = nth;
  State().code = code;
  State().fromThenOn = fromThenOn;
  Install();
}

void RecordCreateDirectory() {
  State().record = true;
  Install();
}

void OnCreateDirectory(void (*observer)(const char* name, int call)) {
  State().observer = observer;
  Install();
}

const std::vector<std::string>& Calls() { return State().calls; }
const std::vector<std::string>& Made() { return State().made; }

void Reset() {
  State() = Doubles();
  RestoreOsCalls();
}

}  // namespace os_doubles
