// Test doubles of the system calls, put into the `os` table so that they work alike in
// both builds (the win32 tests run the same under Wine): any entry failed by name; a
// CreateDirectoryA (and W) that fails on purpose, records names instead of making them or
// lets an observer see every call; a fake clock; a console input queue; console output
// that fails on purpose; standard input as a pipe, and reads of files that fail on purpose.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform.h"

namespace os_doubles {

// The entry of the table named `name` (as osCallNames gives it) fails with `code` on its
// `nth` call (1-based, counted from now) and, with `fromThenOn`, on every later one; the
// other calls go to what the entry held when this was said, so it goes over any other
// double. A call fails as the system's does: it returns its failure value, and the code
// is the last error (or the result, for the registry's). False for a name not in the table.
bool FailCall(const char* name, int nth, DWORD code, bool fromThenOn = false);
// The calls of the entry since it was set to fail.
int CallsOf(const char* name);

// The call numbered `nth` (1-based, counted from the last Reset) fails with `code`; with
// `fromThenOn`, every later call too.
void FailCreateDirectory(int nth, DWORD code, bool fromThenOn);
// Names are recorded and not made; a recorded call succeeds.
void RecordCreateDirectory();
// Called at the start of every call with its name and number.
void OnCreateDirectory(void (*observer)(const char* name, int call));

// The names of every call so far, and of those that succeeded.
const std::vector<std::string>& Calls();
const std::vector<std::string>& Made();

// GetTickCount: starts at `start` and advances by `stepPerCall` after each reading.
void UseFakeClock(DWORD start, DWORD stepPerCall);
// The fake clock's time, without advancing it.
DWORD ClockReading();
// The system's clock back.
void UseRealClock();

// GetConsoleScreenBufferInfo: a console window `columns` wide, on any handle; 0 for none
// (the call fails, as for output that is no console).
void UseConsoleColumns(int columns);

// The console input: one queue, as a console has. WriteConsoleInputA appends to it,
// ReadConsoleInputA takes from its front, PeekConsoleInputA and
// GetNumberOfConsoleInputEvents look at it; GetStdHandle(STD_INPUT_HANDLE) is its handle.
std::vector<INPUT_RECORD>& UseConsoleInput();
std::vector<INPUT_RECORD>& ConsoleInput();
// Called before each reading call looks at the queue, so that a host in a terminal can
// put the keys typed meanwhile into it; null for none.
void SetConsoleInputFeeder(void (*feeder)());

// Standard output and standard error, each a console or not (GetConsoleMode), written
// into memory in the order of the writes (WriteFile, and WriteConsoleW on Windows,
// whose UTF-16 is kept as UTF-8); SetConsoleCtrlHandler keeps the handler for a test to
// call. Nothing reaches the real streams; a write to any other handle is the system's.
struct StreamWrite {
  int stream;    // 1 standard output, 2 standard error
  bool console;  // through WriteConsoleW
  std::string text;
};
void UseConsoleOutput(bool outputIsConsole, bool errorIsConsole);
// From the `nth` (1-based) write to standard output on, each fails with `code`.
void FailOutputWrites(int nth, DWORD code);
// From the `nth` write to a file (a handle not of the streams) on, each fails with `code`.
void FailFileWrites(int nth, DWORD code);
// The `nth` write to a file takes half its bytes and every later one none, each saying it
// succeeded, as on a disk that fills; the last error is left as it was.
void ShortFileWrites(int nth);

// The process ends at once, with `status` and nothing flushed, as a kill ends it, right
// after the `nth` call on files and folders (those that make, look at, open, read, write
// or close them, and the full path and current folder) returns.
void EndAfterFileCalls(int nth, int status);
const std::vector<StreamWrite>& Writes();
// Called after each write kept, with its stream and its number among all kept so far.
void OnStreamWrite(void (*observer)(int stream, int write));
// Standard input (GetStdHandle, ReadFile) as a pipe that gives `bytes`, then ends: with a
// read of nothing when `endCode` is 0, else with a read that fails with `endCode`.
void UseStandardInput(const std::string& bytes, DWORD endCode);
// From the `nth` (1-based) read of a file (a handle not of standard input's double) on,
// each fails with `code`.
void FailFileReads(int nth, DWORD code);
// Called at the start of every read of a file with its number.
void OnFileRead(void (*observer)(int call));
PHANDLER_ROUTINE ControlHandler();

// GetEnvironmentVariableA: only these variables are set.
void UseEnvironment(const std::vector<std::pair<std::string, std::string>>& variables);

// The system's own calls back in the table; counts, names and queues forgotten.
void Reset();

}  // namespace os_doubles
