#include "os_doubles.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "os_calls.h"
#include "utf8.h"

namespace os_doubles {
namespace {

// failAt counts from 1, and 0 means no failure. `calls` gets every name asked for, `made` only
// those that succeeded; with `record` on, success is reported without touching the disk.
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
  bool inUse = false;
  std::vector<INPUT_RECORD> input;
  void (*feeder)() = nullptr;
};

struct ConsoleOutput {
  bool inUse = false;
  bool console[3] = {false, false, false};  // by stream number
  int failFrom = 0;
  DWORD code = 0;
  int outputWrites = 0;
  int failFilesFrom = 0;  // and the writes to files
  DWORD fileCode = 0;
  int shortFilesFrom = 0;
  int fileWrites = 0;
  std::vector<StreamWrite> writes;
  PHANDLER_ROUTINE handler = nullptr;
  void (*observer)(int stream, int write) = nullptr;
};

// Standard input as a pipe of known bytes, and the reads of files.
struct FileInput {
  bool standardInUse = false;
  std::string standardBytes;
  size_t standardAt = 0;
  DWORD standardEndCode = 0;
  int failFrom = 0;
  DWORD failCode = 0;
  int reads = 0;
  void (*observer)(int call) = nullptr;
};

// An entry set to fail by name, and the function it held.
struct FailingEntry {
  int nth = 0;
  DWORD code = 0;
  bool fromThenOn = false;
  int calls = 0;
};

struct FailingCalls {
  FailingEntry entries[osCallCount];
  OsCalls beneath = {};
};

struct Doubles {
  FailingCalls failing;
  CreateDirectoryDouble createDirectory;
  FileInput input;
  FakeClock clock;
  ConsoleQueue console;
  ConsoleOutput output;
  std::vector<std::pair<std::string, std::string>> environment;
  SHORT consoleColumns = 0;
  LANGID uiLanguage = 0;
  std::vector<std::pair<DWORD, std::string>> systemTexts;
};

// One object for the whole program, built on first use. Reset assigns to it and doesn't replace
// it, so the reference stays good.
Doubles& State() {
  static Doubles state;
  return state;
}

// ---- any entry, failed by name -------------------------------------------------------

bool EntryFails(OsCallNumber number, DWORD* code) {
  FailingEntry& entry = State().failing.entries[number];
  int call = ++entry.calls;
  *code = entry.code;
  return call == entry.nth || (entry.fromThenOn && call > entry.nth);
}

#define DORVIK_FAILING(library, result, name, parameters, arguments, failure) \
  result WINAPI Failing##name parameters {                                     \
    const OsCalls& beneath = State().failing.beneath;                          \
    DWORD code = 0;                                                            \
    if (EntryFails(osCall##name, &code)) {                                     \
      beneath.SetLastError(code);                                              \
      return failure;                                                          \
    }                                                                          \
    return beneath.name arguments;                                             \
  }
DORVIK_OS_CALLS(DORVIK_FAILING)
#undef DORVIK_FAILING

// Puts the failing function in the entry's place, over what it holds; false for none.
bool InstallFailing(OsCallNumber number) {
  OsCalls& beneath = State().failing.beneath;
#define DORVIK_INSTALL(library, result, name, parameters, arguments, failure) \
  if (number == osCall##name) {                                                \
    if (os.name != Failing##name) beneath.name = os.name;                      \
    if (os.SetLastError != FailingSetLastError) beneath.SetLastError = os.SetLastError; \
    os.name = Failing##name;                                                   \
    return true;                                                               \
  }
  DORVIK_OS_CALLS(DORVIK_INSTALL)
#undef DORVIK_INSTALL
  return false;
}

int NumberOf(const char* name) {
  for (int number = 0; number < osCallCount; ++number)
    if (std::strcmp(osCallNames[number], name) == 0) return number;
  return -1;
}

// ---- CreateDirectoryA ---------------------------------------------------------------

// Counts the call and tells the observer; true when it is to fail, its code set.
bool CallFails(const char* name) {
  CreateDirectoryDouble& state = State().createDirectory;
  state.calls.push_back(name);
  // The name is already in the list, so the first call is number 1.
  int call = static_cast<int>(state.calls.size());
  if (state.observer) state.observer(name, call);
  // With failAt 3 only the third call fails; with fromThenOn the third and all later ones do.
  bool failing = state.failAt > 0 && (call == state.failAt || (state.fromThenOn && call > state.failAt));
  // Set after the observer has run, so that a system call made by the observer can't overwrite the
  // code.
  if (failing) SetLastError(state.code);
  return failing;
}

BOOL WINAPI DoubleCreateDirectory(LPCSTR name, LPSECURITY_ATTRIBUTES security) {
  CreateDirectoryDouble& state = State().createDirectory;
  if (CallFails(name)) return FALSE;
  // While recording, the real call is skipped. Otherwise a real failure returns at once, with the
  // system's own error code still in place.
  if (!state.record && !CreateDirectoryA(name, security)) return FALSE;
  state.made.push_back(name);
  return TRUE;
}

// The wide call (the console program's) counts and fails with the narrow one; its names
// are recorded in UTF-8, in the long form of their full path.
std::string Utf8Of(LPCWSTR text, size_t count, BadInput bad) {
  std::string bytes(3 * count + 1, '\0');
  bytes.resize(Utf16ToUtf8(text, count, &bytes[0], bytes.size(), bad).length);
  return bytes;
}

// A lone half of a pair is kept, so that a name is recorded as it came.
std::string Utf8Of(LPCWSTR name) { return Utf8Of(name, Utf16Count(name), KeepBadInput); }

BOOL WINAPI DoubleCreateDirectoryW(LPCWSTR name, LPSECURITY_ATTRIBUTES security) {
  CreateDirectoryDouble& state = State().createDirectory;
  std::string recorded = Utf8Of(name);
  if (CallFails(recorded.c_str())) return FALSE;
  if (!state.record && !CreateDirectoryW(name, security)) return FALSE;
  state.made.push_back(recorded);
  return TRUE;
}

void InstallCreateDirectory() {
  os.CreateDirectoryA = DoubleCreateDirectory;
  os.CreateDirectoryW = DoubleCreateDirectoryW;
}

// ---- the clock ----------------------------------------------------------------------

DWORD WINAPI FakeTickCount() {
  FakeClock& clock = State().clock;
  // The reading is taken before the step: start 100 and step 10 give 100, 110, 120.
  DWORD reading = clock.now;
  clock.now += clock.step;
  return reading;
}

// ---- the console input --------------------------------------------------------------

HANDLE const queueHandle = reinterpret_cast<HANDLE>(static_cast<ULONG_PTR>(0x1C));

bool IsQueue(HANDLE input) {
  if (input == queueHandle) return true;
  SetLastError(ERROR_INVALID_HANDLE);
  return false;
}

// Runs before events are read or counted, so a test can supply input at the moment the code polls
// for it.
void Feed() {
  if (State().console.feeder) State().console.feeder();
}

// Hands out up to `length` events from the front of the queue; `take` removes them.
BOOL ReadEvents(HANDLE input, INPUT_RECORD* records, DWORD length, LPDWORD read, bool take) {
  if (read) *read = 0;
  if (!IsQueue(input)) return FALSE;
  Feed();
  std::vector<INPUT_RECORD>& queue = State().console.input;
  // An empty queue gives success with 0 events, also for a read, where the real call would wait
  // for input.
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

// ---- reading ------------------------------------------------------------------------

HANDLE const inputHandle = reinterpret_cast<HANDLE>(static_cast<ULONG_PTR>(0x34));

// Standard input's bytes, one read at most 1,000 of them, then its end as the test asked.
BOOL ReadStandardInput(LPVOID data, DWORD size, LPDWORD read) {
  FileInput& input = State().input;
  size_t count = std::min<size_t>({size, 1000, input.standardBytes.size() - input.standardAt});
  std::copy_n(input.standardBytes.data() + input.standardAt, count, static_cast<char*>(data));
  input.standardAt += count;
  if (read) *read = static_cast<DWORD>(count);
  if (count > 0 || input.standardEndCode == 0) return TRUE;
  SetLastError(input.standardEndCode);
  return FALSE;
}

BOOL WINAPI DoubleReadFile(HANDLE handle, LPVOID data, DWORD size, LPDWORD read, LPOVERLAPPED) {
  if (handle == inputHandle) return ReadStandardInput(data, size, read);
  FileInput& input = State().input;
  int call = ++input.reads;
  if (input.observer != nullptr) input.observer(call);
  if (input.failFrom > 0 && call >= input.failFrom) {
    if (read) *read = 0;
    SetLastError(input.failCode);
    return FALSE;
  }
  return ReadFile(handle, data, size, read, nullptr);
}

// ---- console output -----------------------------------------------------------------

HANDLE const outputHandle = reinterpret_cast<HANDLE>(static_cast<ULONG_PTR>(0x2C));
HANDLE const errorHandle = reinterpret_cast<HANDLE>(static_cast<ULONG_PTR>(0x30));

// The number also indexes ConsoleOutput::console; 0 stands for any handle that isn't one of the
// two doubles.
int StreamOf(HANDLE handle) { return handle == outputHandle ? 1 : handle == errorHandle ? 2 : 0; }

// The handles of the doubles in use; the system's for the others.
HANDLE WINAPI DoubleStdHandle(DWORD which) {
  bool output = State().output.inUse;
  if (which == STD_INPUT_HANDLE && State().console.inUse) return queueHandle;
  if (which == STD_INPUT_HANDLE && State().input.standardInUse) return inputHandle;
  if (which == STD_OUTPUT_HANDLE && output) return outputHandle;
  if (which == STD_ERROR_HANDLE && output) return errorHandle;
  return GetStdHandle(which);
}

BOOL WINAPI StreamConsoleMode(HANDLE handle, LPDWORD mode) {
  if (mode) *mode = 0;
  // Success alone marks a console; the mode handed back is 0 either way.
  if (State().output.console[StreamOf(handle)]) return TRUE;
  SetLastError(ERROR_INVALID_HANDLE);
  return FALSE;
}

// Keeps a write, or fails it as the test asked; false when it fails.
bool KeepWrite(HANDLE handle, bool console, std::string text) {
  ConsoleOutput& output = State().output;
  int stream = StreamOf(handle);
  if (stream == 0) {
    SetLastError(ERROR_INVALID_HANDLE);
    return false;
  }
  if (stream == 1 && output.failFrom > 0 && ++output.outputWrites >= output.failFrom) {
    SetLastError(output.code);
    return false;
  }
  output.writes.push_back(StreamWrite{stream, console, std::move(text)});
  if (output.observer != nullptr) output.observer(stream, static_cast<int>(output.writes.size()));
  return true;
}

BOOL WINAPI StreamWriteFile(HANDLE handle, LPCVOID data, DWORD size, LPDWORD written,
                            LPOVERLAPPED) {
  if (written) *written = 0;
  ConsoleOutput& output = State().output;
  if (StreamOf(handle) == 0) {  // a file: the system's, unless the test fails it
    ++output.fileWrites;
    if (output.failFilesFrom > 0 && output.fileWrites >= output.failFilesFrom) {
      SetLastError(output.fileCode);
      return FALSE;
    }
    if (output.shortFilesFrom > 0 && output.fileWrites >= output.shortFilesFrom) {
      DWORD code = GetLastError();
      DWORD part = output.fileWrites == output.shortFilesFrom ? size / 2 : 0;
      BOOL done = WriteFile(handle, data, part, written, nullptr);
      SetLastError(code);
      return done;
    }
    return WriteFile(handle, data, size, written, nullptr);
  }
  if (!KeepWrite(handle, false, std::string(static_cast<const char*>(data), size))) return FALSE;
  if (written) *written = size;
  return TRUE;
}

#ifdef _WIN32

BOOL WINAPI StreamWriteConsole(HANDLE handle, const VOID* text, DWORD count, LPDWORD written,
                               LPVOID) {
  if (written) *written = 0;
  if (!State().output.console[StreamOf(handle)]) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (!KeepWrite(handle, true, Utf8Of(static_cast<const wchar_t*>(text), count, ReplaceBadInput))) return FALSE;
  if (written) *written = count;
  return TRUE;
}
#endif

// Nothing is registered with the system: the handler is only kept, for the test to fetch through
// ControlHandler and call itself.
BOOL WINAPI KeepControlHandler(PHANDLER_ROUTINE handler, BOOL add) {
  State().output.handler = add ? handler : nullptr;
  return TRUE;
}

// ---- the environment ----------------------------------------------------------------

DWORD WINAPI DoubleEnvironment(LPCSTR name, LPSTR buffer, DWORD size) {
  for (const auto& variable : State().environment) {
    if (variable.first != name) continue;
    DWORD length = static_cast<DWORD>(variable.second.size());
    // As with the real call, a buffer too small gets nothing and the answer is the size needed
    // with the terminator: "abc" with size 3 returns 4, with size 4 it is copied and returns 3.
    if (buffer == nullptr || length >= size) return length + 1;
    variable.second.copy(buffer, length);
    buffer[length] = 0;
    return length;
  }
  SetLastError(ERROR_ENVVAR_NOT_FOUND);
  return 0;
}

}  // namespace

bool FailCall(const char* name, int nth, DWORD code, bool fromThenOn) {
  int number = NumberOf(name);
  if (number < 0) return false;
  State().failing.entries[number] = FailingEntry{nth, code, fromThenOn, 0};
  return InstallFailing(static_cast<OsCallNumber>(number));
}

int CallsOf(const char* name) {
  int number = NumberOf(name);
  return number < 0 ? 0 : State().failing.entries[number].calls;
}

// nth counts from the first call the doubles saw since Reset, so calls made before this one are
// included.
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

// The value the next call will return; looking at it doesn't advance the clock.
DWORD ClockReading() { return State().clock.now; }

void UseRealClock() { os.GetTickCount = GetTickCount; }

namespace {

BOOL WINAPI ConsoleOfColumns(HANDLE, PCONSOLE_SCREEN_BUFFER_INFO info) {
  std::memset(info, 0, sizeof *info);
  info->dwSize = {State().consoleColumns, 25};
  info->srWindow = {0, 0, static_cast<SHORT>(State().consoleColumns - 1), 24};
  info->dwMaximumWindowSize = info->dwSize;
  return TRUE;
}

BOOL WINAPI NoConsoleWindow(HANDLE, PCONSOLE_SCREEN_BUFFER_INFO) {
  SetLastError(ERROR_INVALID_HANDLE);
  return FALSE;
}

}  // namespace

void UseConsoleColumns(int columns) {
  State().consoleColumns = static_cast<SHORT>(columns);
  os.GetConsoleScreenBufferInfo = columns > 0 ? ConsoleOfColumns : NoConsoleWindow;
}

std::vector<INPUT_RECORD>& UseConsoleInput() {
  State().console.inUse = true;
  os.GetStdHandle = DoubleStdHandle;
  os.WriteConsoleInputA = QueueWrite;
  os.GetNumberOfConsoleInputEvents = QueueCount;
  os.PeekConsoleInputA = QueuePeek;
  os.ReadConsoleInputA = QueueRead;
  return State().console.input;
}

std::vector<INPUT_RECORD>& ConsoleInput() { return State().console.input; }

void SetConsoleInputFeeder(void (*feeder)()) { State().console.feeder = feeder; }

void UseConsoleOutput(bool outputIsConsole, bool errorIsConsole) {
  // Starts afresh, dropping earlier writes, the handler and any failure asked for, so
  // FailOutputWrites and FailFileWrites have to come after this call.
  State().output = ConsoleOutput();
  State().output.console[1] = outputIsConsole;
  State().output.console[2] = errorIsConsole;
  State().output.inUse = true;
  os.GetStdHandle = DoubleStdHandle;
  os.GetConsoleMode = StreamConsoleMode;
  os.WriteFile = StreamWriteFile;
#ifdef _WIN32
  os.WriteConsoleW = StreamWriteConsole;
#endif
  os.SetConsoleCtrlHandler = KeepControlHandler;
}

// Installs nothing itself: it takes effect through the doubles that UseConsoleOutput puts in
// place.
void FailOutputWrites(int nth, DWORD code) {
  State().output.failFrom = nth;
  State().output.code = code;
}

void FailFileWrites(int nth, DWORD code) {
  State().output.failFilesFrom = nth;
  State().output.fileCode = code;
}

void UseStandardInput(const std::string& bytes, DWORD endCode) {
  FileInput& input = State().input;
  input.standardInUse = true;
  input.standardBytes = bytes;
  input.standardAt = 0;
  input.standardEndCode = endCode;
  os.GetStdHandle = DoubleStdHandle;
  os.ReadFile = DoubleReadFile;
}

void FailFileReads(int nth, DWORD code) {
  State().input.failFrom = nth;
  State().input.failCode = code;
  os.ReadFile = DoubleReadFile;
}

void OnFileRead(void (*observer)(int call)) {
  State().input.observer = observer;
  os.ReadFile = DoubleReadFile;
}

void OnStreamWrite(void (*observer)(int stream, int write)) { State().output.observer = observer; }

void ShortFileWrites(int nth) { State().output.shortFilesFrom = nth; }

const std::vector<StreamWrite>& Writes() { return State().output.writes; }

PHANDLER_ROUTINE ControlHandler() { return State().output.handler; }

// From here on only these variables exist; any other name is reported as not found, even if the
// system has it.
void UseEnvironment(const std::vector<std::pair<std::string, std::string>>& variables) {
  State().environment = variables;
  os.GetEnvironmentVariableA = DoubleEnvironment;
}

// ---- the UI language and the system's texts ------------------------------------------

namespace {

const DWORD resourceLanguageNotFound = 15100;  // ERROR_RESOURCE_LANG_NOT_FOUND

LANGID WINAPI DoubleUiLanguage() { return State().uiLanguage; }

const std::string* SystemText(DWORD language) {
  for (const auto& [known, text] : State().systemTexts)
    if (known == language) return &text;
  SetLastError(resourceLanguageNotFound);
  return nullptr;
}

DWORD WINAPI DoubleFormatMessageA(DWORD, const void*, DWORD, DWORD language, LPSTR buffer, DWORD size,
                                  va_list*) {
  const std::string* text = SystemText(language);
  if (text == nullptr) return 0;
  std::string line = *text + "\r\n";
  if (line.size() >= size) return 0;
  line.copy(buffer, line.size());
  buffer[line.size()] = 0;
  return static_cast<DWORD>(line.size());
}

#ifdef _WIN32
DWORD WINAPI DoubleFormatMessageW(DWORD, LPCVOID, DWORD, DWORD language, LPWSTR buffer, DWORD size,
                                  va_list*) {
  const std::string* text = SystemText(language);
  if (text == nullptr) return 0;
  std::string line = *text + "\r\n";
  int units = MultiByteToWideChar(CP_UTF8, 0, line.c_str(), -1, buffer, static_cast<int>(size));
  return units > 0 ? static_cast<DWORD>(units - 1) : 0;
}
#endif

}  // namespace

void UseUiLanguage(LANGID language) {
  State().uiLanguage = language;
  os.GetUserDefaultUILanguage = DoubleUiLanguage;
}

void UseSystemTexts(const std::vector<std::pair<DWORD, std::string>>& texts) {
  State().systemTexts = texts;
  os.FormatMessageA = DoubleFormatMessageA;
#ifdef _WIN32
  os.FormatMessageW = DoubleFormatMessageW;
#endif
}

// ---- A kill after the Nth call on files --------------------------------------------

namespace {

struct Ending {
  int after = 0;
  int status = 0;
  int calls = 0;
};

Ending ending;

void CountFileCall() {
  if (++ending.calls == ending.after) std::_Exit(ending.status);
}

// Each entry's call as the table held it, then counted.
#define ENDING_CALL(name, Result, parameters, arguments)      \
  decltype(OsCalls::name) before##name = nullptr;             \
  Result WINAPI Ending##name parameters {                     \
    Result result = before##name arguments;                   \
    CountFileCall();                                          \
    return result;                                            \
  }

ENDING_CALL(CreateDirectoryA, BOOL, (LPCSTR n, LPSECURITY_ATTRIBUTES s), (n, s))
ENDING_CALL(GetFileAttributesA, DWORD, (LPCSTR n), (n))
ENDING_CALL(RemoveDirectoryA, BOOL, (LPCSTR n), (n))
ENDING_CALL(CreateFileA, HANDLE, (LPCSTR n, DWORD a, DWORD h, LPSECURITY_ATTRIBUTES s, DWORD c, DWORD f, HANDLE t),
            (n, a, h, s, c, f, t))
ENDING_CALL(ReadFile, BOOL, (HANDLE h, LPVOID d, DWORD z, LPDWORD r, LPOVERLAPPED o), (h, d, z, r, o))
ENDING_CALL(WriteFile, BOOL, (HANDLE h, LPCVOID d, DWORD z, LPDWORD w, LPOVERLAPPED o), (h, d, z, w, o))
ENDING_CALL(SetFilePointer, DWORD, (HANDLE h, LONG l, PLONG g, DWORD m), (h, l, g, m))
ENDING_CALL(CloseHandle, BOOL, (HANDLE h), (h))
ENDING_CALL(CreateDirectoryW, BOOL, (LPCWSTR n, LPSECURITY_ATTRIBUTES s), (n, s))
ENDING_CALL(GetFileAttributesW, DWORD, (LPCWSTR n), (n))
ENDING_CALL(GetCurrentDirectoryW, DWORD, (DWORD z, LPWSTR b), (z, b))
ENDING_CALL(FindFirstFileW, HANDLE, (LPCWSTR p, LPWIN32_FIND_DATAW e), (p, e))
ENDING_CALL(FindNextFileW, BOOL, (HANDLE f, LPWIN32_FIND_DATAW e), (f, e))
ENDING_CALL(FindClose, BOOL, (HANDLE f), (f))
#ifdef _WIN32
ENDING_CALL(CreateFileW, HANDLE, (LPCWSTR n, DWORD a, DWORD h, LPSECURITY_ATTRIBUTES s, DWORD c, DWORD f, HANDLE t),
            (n, a, h, s, c, f, t))
ENDING_CALL(RemoveDirectoryW, BOOL, (LPCWSTR n), (n))
#endif

#undef ENDING_CALL

}  // namespace

void EndAfterFileCalls(int nth, int status) {
  ending = Ending{nth, status, 0};
#define PUT(name)              \
  before##name = os.name;      \
  os.name = Ending##name;
  PUT(CreateDirectoryA) PUT(GetFileAttributesA) PUT(RemoveDirectoryA)
  PUT(CreateFileA) PUT(ReadFile) PUT(WriteFile) PUT(SetFilePointer) PUT(CloseHandle)
  PUT(CreateDirectoryW) PUT(GetFileAttributesW) PUT(GetCurrentDirectoryW)
  PUT(FindFirstFileW) PUT(FindNextFileW) PUT(FindClose)
#ifdef _WIN32
  PUT(CreateFileW) PUT(RemoveDirectoryW)
#endif
#undef PUT
}

void Reset() {
  ending = Ending{};
  State() = Doubles();
  RestoreOsCalls();
}

}  // namespace os_doubles
