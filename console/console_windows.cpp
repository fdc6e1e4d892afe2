// The console program's system on Windows, and its entry point: the arguments come as
// UTF-16 and go to RunConsole in the ANSI code page, which the file functions take.
#include <windows.h>

#include <cstring>

#include "console.h"
#include "console_platform.h"
#include "numbers.h"
#include "os_calls.h"
#include "output.h"
#include "text_buffers.h"
#include "words.h"

namespace {

// A command line holds at most 32,767 UTF-16 units: in ANSI at most two bytes each, and
// never more arguments than half of it.
const size_t argumentBytesSize = 2 * 32768 + 16384;
const size_t maxArguments = 16384;
const size_t wideBufferSize = 65536;

char argumentBytes[argumentBytesSize];
const char* arguments[maxArguments];  // in argumentBytes, in their order
const wchar_t* wideArguments[maxArguments];
bool refusedArguments[maxArguments];  // not in the ANSI code page
int argumentCount = 0;
wchar_t wideText[wideBufferSize];
wchar_t wideBack[32768];

bool (*stopHandler)() = nullptr;
UINT stopEndStatus = 0;

HANDLE HandleOf(OutputStream stream) {
  return os.GetStdHandle(stream == StandardOutput ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
}

bool WriteToConsole(HANDLE handle, const char* text, size_t length) {
  while (length > 0) {
    // At most half the buffer of bytes at a time, cut after a line end where it can be,
    // so that a character of two bytes is never split.
    size_t taken = length;
    if (taken > wideBufferSize / 2) {
      taken = wideBufferSize / 2;
      while (taken > 1 && text[taken - 1] != '\n') --taken;
    }
    int units = os.MultiByteToWideChar(CP_ACP, 0, text, static_cast<int>(taken), wideText,
                                    static_cast<int>(wideBufferSize));
    DWORD written = 0;
    if (units <= 0 || !os.WriteConsoleW(handle, wideText, static_cast<DWORD>(units), &written, nullptr))
      return false;
    text += taken;
    length -= taken;
  }
  return true;
}

bool WriteToFile(HANDLE handle, const char* text, size_t length) {
  while (length > 0) {
    DWORD written = 0;
    if (!os.WriteFile(handle, text, static_cast<DWORD>(length), &written, nullptr) || written == 0)
      return false;
    text += written;
    length -= written;
  }
  return true;
}

// A later press ends the process at once, with the program's own status rather than the
// system's for an interrupt.
BOOL WINAPI OnControlEvent(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
  if (stopHandler != nullptr && stopHandler()) return TRUE;
  os.TerminateProcess(os.GetCurrentProcess(), stopEndStatus);
  return TRUE;
}

void TrimMessage(char* text) {
  size_t length = std::strlen(text);
  while (length > 0 && (text[length - 1] == '\r' || text[length - 1] == '\n' ||
                        text[length - 1] == ' ' || text[length - 1] == '.'))
    --length;
  text[length] = 0;
}

bool IsHighSurrogate(wchar_t unit) { return unit >= 0xD800 && unit < 0xDC00; }
bool IsLowSurrogate(wchar_t unit) { return unit >= 0xDC00 && unit < 0xE000; }

// The units of the first character at `at` that does not convert to ANSI and back
// unchanged (a surrogate pair is one character), and where it starts.
const wchar_t* FirstBadCharacter(const wchar_t* at, int* units) {
  for (; *at != 0; at += *units) {
    *units = IsHighSurrogate(at[0]) && IsLowSurrogate(at[1]) ? 2 : 1;
    char bytes[8];
    wchar_t back[4];
    int length = os.WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, at, *units, bytes,
                                     sizeof bytes, nullptr, nullptr);
    int backUnits = length > 0 ? os.MultiByteToWideChar(CP_ACP, 0, bytes, length, back, 4) : 0;
    if (backUnits != *units || std::memcmp(back, at, sizeof(wchar_t) * *units) != 0) return at;
  }
  return at;
}

// The reason an argument is refused, naming the first character the ANSI code page cannot
// hold.
void DescribeRefusal(const wchar_t* argument, char* reason, size_t size) {
  int units = 1;
  const wchar_t* bad = FirstBadCharacter(argument, &units);
  uint32_t value = bad[0];
  if (units == 2) value = 0x10000 + ((value - 0xD800) << 10) + (bad[1] - 0xDC00u);
  DescribeUnheldCharacter(value, os.GetACP(), reason, size);
}

// The index of an argument by its bytes, or -1.
int ArgumentIndex(const char* argument) {
  int low = 0;
  int high = argumentCount;
  while (low < high) {
    int middle = low + (high - low) / 2;
    if (arguments[middle] < argument)
      low = middle + 1;
    else
      high = middle;
  }
  return low < argumentCount && arguments[low] == argument ? low : -1;
}

// The argument in the ANSI code page, only when it converts there and back unchanged.
bool ConvertArgument(const wchar_t* argument, char* bytes, size_t size) {
  int length = os.WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, argument, -1, bytes,
                                   static_cast<int>(size), nullptr, nullptr);
  if (length <= 0) {
    bytes[0] = 0;
    return false;
  }
  int units = os.MultiByteToWideChar(CP_ACP, 0, bytes, -1, wideBack, 32768);
  return units > 0 && wcscmp(wideBack, argument) == 0;
}

wchar_t wideLine[4097];

}  // namespace

const char lineEnd[] = "\r\n";

bool TextOfFileLine(const char* line, char* text, size_t size, char* reason, size_t reasonSize) {
  int units = os.MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, line, -1, wideLine,
                                     static_cast<int>(sizeof wideLine / sizeof wideLine[0]));
  if (units <= 0) {
    CopyText(text, size, line);  // not UTF-8: ANSI, as the file functions take it
    return true;
  }
  if (ConvertArgument(wideLine, text, size)) return true;
  DescribeRefusal(wideLine, reason, reasonSize);
  return false;
}

// Whether each stream is a console, as StreamIsConsole last found it (the program asks
// at its start): a stream stays what it is while the program runs, and under Wine each
// question is a call to its server, which every block written would pay again.
namespace {
bool streamIsConsole[2] = {false, false};
}  // namespace

bool StreamIsConsole(OutputStream stream) {
  DWORD mode = 0;
  bool console = os.GetConsoleMode(HandleOf(stream), &mode) != 0;
  streamIsConsole[stream == StandardOutput ? 0 : 1] = console;
  return console;
}

bool WriteStream(OutputStream stream, const char* text, size_t length) {
  HANDLE handle = HandleOf(stream);
  if (streamIsConsole[stream == StandardOutput ? 0 : 1]) return WriteToConsole(handle, text, length);
  return WriteToFile(handle, text, length);
}

void CatchStopKeys(bool (*onStop)(), int endStatus) {
  stopHandler = onStop;
  stopEndStatus = static_cast<UINT>(endStatus);
  os.SetConsoleCtrlHandler(OnControlEvent, TRUE);
}

void PressStopKey() { OnControlEvent(CTRL_C_EVENT); }

bool SystemMessage(DWORD code, char* text, size_t size) {
  DWORD length = os.FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                nullptr, code, 0, text, static_cast<DWORD>(size), nullptr);
  if (length == 0) return false;
  TrimMessage(text);
  return text[0] != 0;
}

bool ReadEnvironment(const char* name, char* text, size_t size) {
  DWORD length = os.GetEnvironmentVariableA(name, text, static_cast<DWORD>(size));
  return length > 0 && length < size;
}

bool ArgumentRefusal(const char* argument, char* reason, size_t size) {
  int index = ArgumentIndex(argument);
  if (index < 0 || !refusedArguments[index]) return false;
  DescribeRefusal(wideArguments[index], reason, size);
  return true;
}

// Tests build these files into a program of their own, which runs RunConsole itself.
#ifndef DORVIK_CONSOLE_IN_TESTS
// An argument that does not convert unchanged is still handed on, so that the options
// are read as usual; as a text it is refused with the others.
extern "C" int wmain(int argc, wchar_t** argv) {
  size_t used = 0;
  for (int i = 1; i < argc && static_cast<size_t>(argumentCount) < maxArguments; ++i) {
    char* bytes = argumentBytes + used;
    refusedArguments[argumentCount] = !ConvertArgument(argv[i], bytes, argumentBytesSize - used);
    wideArguments[argumentCount] = argv[i];
    arguments[argumentCount++] = bytes;
    used += std::strlen(bytes) + 1;
  }
  return RunConsole(argumentCount, arguments);
}
#endif
