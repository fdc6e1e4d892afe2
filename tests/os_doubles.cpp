#include "os_doubles.h"

#include <algorithm>

#include "os_calls.h"

namespace os_doubles {
namespace {

struct CreateDirectoryDouble {
  int failAt = 0;
  DWORD code = 0;
  bool fromThenOn = false;
  bool record = false;
  void (*observer)(const char*, int) = nullptr;
  std::vector<std::string> calls;
  std::vector<std::string> made;
};

struct FakeClock {
  DWORD now = 0;
  DWORD step = 0;
};

struct ConsoleQueue {
  std::vector<INPUT_RECORD> input;
  void (*feeder)() = nullptr;
};

struct FailingOutput {
  int failFrom = 0;
  DWORD code = 0;
  int writes = 0;
  std::string written;
};

struct Doubles {
  CreateDirectoryDouble createDirectory;
  FakeClock clock;
  ConsoleQueue console;
  FailingOutput output;
};

Doubles& State() {
  static Doubles state;
  return state;
}

// ---- CreateDirectoryA ---------------------------------------------------------------

BOOL WINAPI DoubleCreateDirectory(LPCSTR name, LPSECURITY_ATTRIBUTES security) {
  CreateDirectoryDouble& state = State().createDirectory;
  state.calls.push_back(name);
  int call = static_cast<int>(state.calls.size());
  if (state.observer) state.observer(name, call);
  bool failing = state.failAt > 0 && (call == state.failAt || (state.fromThenOn && call > state.failAt));
  if (failing) {
    SetLastError(state.code);
    return FALSE;
  }
  if (!state.record && !CreateDirectoryA(name, security)) return FALSE;
  state.made.push_back(name);
  return TRUE;
}

void InstallCreateDirectory() { os.CreateDirectoryA = DoubleCreateDirectory; }

// ---- the clock ----------------------------------------------------------------------

DWORD WINAPI FakeTickCount() {
  FakeClock& clock = State().clock;
  DWORD reading = clock.now;
  clock.now += clock.step;
  return reading;
}

// ---- the console input --------------------------------------------------------------

HANDLE const queueHandle = reinterpret_cast<HANDLE>(static_cast<ULONG_PTR>(0x1C));

HANDLE WINAPI QueueStdHandle(DWORD which) {
  return which == STD_INPUT_HANDLE ? queueHandle : GetStdHandle(which);
}

bool IsQueue(HANDLE input) {
  if (input == queueHandle) return true;
  SetLastError(ERROR_INVALID_HANDLE);
  return false;
}

void Feed() {
  if (State().console.feeder) State().console.feeder();
}

// Hands out up to `length` events from the front of the queue; `take` removes them.
BOOL ReadEvents(HANDLE input, INPUT_RECORD* records, DWORD length, LPDWORD read, bool take) {
  if (read) *read = 0;
  if (!IsQueue(input)) return FALSE;
  Feed();
  std::vector<INPUT_RECORD>& queue = State().console.input;
  DWORD count = std::min<DWORD>(length, static_cast<DWORD>(queue.size()));
  std::copy(queue.begin(), queue.begin() + count, records);
  if (take) queue.erase(queue.begin(), queue.begin() + count);
  if (read) *read = count;
  return TRUE;
}

BOOL WINAPI QueueWrite(HANDLE input, const INPUT_RECORD* records, DWORD count, LPDWORD written) {
  if (written) *written = 0;
  if (!IsQueue(input)) return FALSE;
  State().console.input.insert(State().console.input.end(), records, records + count);
  if (written) *written = count;
  return TRUE;
}

BOOL WINAPI QueueCount(HANDLE input, LPDWORD count) {
  if (count) *count = 0;
  if (!IsQueue(input)) return FALSE;
  Feed();
  if (count) *count = static_cast<DWORD>(State().console.input.size());
  return TRUE;
}

BOOL WINAPI QueuePeek(HANDLE input, INPUT_RECORD* records, DWORD length, LPDWORD read) {
  return ReadEvents(input, records, length, read, false);
}

BOOL WINAPI QueueRead(HANDLE input, INPUT_RECORD* records, DWORD length, LPDWORD read) {
  return ReadEvents(input, records, length, read, true);
}

// ---- console output -----------------------------------------------------------------

bool IsStandardOutput(HANDLE handle) { return handle == GetStdHandle(STD_OUTPUT_HANDLE); }

// True when this write to standard output is to fail.
bool OutputFails(HANDLE handle) {
  FailingOutput& output = State().output;
  if (!IsStandardOutput(handle)) return false;
  if (++output.writes < output.failFrom) return false;
  SetLastError(output.code);
  return true;
}

BOOL WINAPI FailingWriteFile(HANDLE handle, LPCVOID data, DWORD size, LPDWORD written,
                             LPOVERLAPPED overlapped) {
  if (written) *written = 0;
  if (OutputFails(handle)) return FALSE;
  if (IsStandardOutput(handle)) {
    State().output.written.append(static_cast<const char*>(data), size);
    if (written) *written = size;
    return TRUE;
  }
  return WriteFile(handle, data, size, written, overlapped);
}

#ifdef _WIN32
BOOL WINAPI FailingWriteConsole(HANDLE handle, const VOID* text, DWORD count, LPDWORD written,
                                LPVOID reserved) {
  if (written) *written = 0;
  if (OutputFails(handle)) return FALSE;
  return WriteConsoleW(handle, text, count, written, reserved);
}
#endif

}  // namespace

void FailCreateDirectory(int nth, DWORD code, bool fromThenOn) {
  CreateDirectoryDouble& state = State().createDirectory;
  state.failAt = nth;
  state.code = code;
  state.fromThenOn = fromThenOn;
  InstallCreateDirectory();
}

void RecordCreateDirectory() {
  State().createDirectory.record = true;
  InstallCreateDirectory();
}

void OnCreateDirectory(void (*observer)(const char* name, int call)) {
  State().createDirectory.observer = observer;
  InstallCreateDirectory();
}

const std::vector<std::string>& Calls() { return State().createDirectory.calls; }
const std::vector<std::string>& Made() { return State().createDirectory.made; }

void UseFakeClock(DWORD start, DWORD stepPerCall) {
  State().clock = FakeClock{start, stepPerCall};
  os.GetTickCount = FakeTickCount;
}

DWORD ClockReading() { return State().clock.now; }

void UseRealClock() { os.GetTickCount = GetTickCount; }

std::vector<INPUT_RECORD>& UseConsoleInput() {
  os.GetStdHandle = QueueStdHandle;
  os.WriteConsoleInputA = QueueWrite;
  os.GetNumberOfConsoleInputEvents = QueueCount;
  os.PeekConsoleInputA = QueuePeek;
  os.ReadConsoleInputA = QueueRead;
  return State().console.input;
}

std::vector<INPUT_RECORD>& ConsoleInput() { return State().console.input; }

void SetConsoleInputFeeder(void (*feeder)()) { State().console.feeder = feeder; }

void FailOutputWrites(int nth, DWORD code) {
  State().output = FailingOutput{nth, code, 0, std::string()};
  os.WriteFile = FailingWriteFile;
#ifdef _WIN32
  os.WriteConsoleW = FailingWriteConsole;
#endif
}

const std::string& OutputWritten() { return State().output.written; }

void Reset() {
  State() = Doubles();
  RestoreOsCalls();
}

}  // namespace os_doubles
