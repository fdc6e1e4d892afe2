// The console program's system on Windows, and its entry point: the arguments come as
// UTF-16 and go to RunConsole in UTF-8; names reach a console through its UTF-16 call.
#include <windows.h>

#include <cstring>

#include "console.h"
#include "console_platform.h"
#include "os_calls.h"
#include "output.h"
#include "program_text.h"
#include "text_buffers.h"
#include "words.h"
#include "utf8.h"

namespace {

// A command line holds at most 32,767 UTF-16 units: in UTF-8 at most three bytes each
// (a pair of two takes four), and never more arguments than half of it.
const size_t argumentBytesSize = 3 * 32768 + 16384;
const size_t maxArguments = 16384;
const size_t wideBufferSize = 65536;

char argumentBytes[argumentBytesSize];
const char* arguments[maxArguments];  // in argumentBytes, in their order
TextFault argumentFaults[maxArguments];
int argumentCount = 0;
wchar_t wideText[wideBufferSize];

bool WriteToConsole(HANDLE handle, const char* text, size_t length) {
  while (length > 0) {
    // At most half the buffer of bytes at a time, cut after a line end where it can be,
    // and never inside a character.
    size_t taken = length;
    if (taken > wideBufferSize / 2) {
      taken = wideBufferSize / 2;
      size_t cut = taken;
      while (cut > 1 && text[cut - 1] != '\n') --cut;
      if (cut > 1) taken = cut;
      while (taken > 1 && IsContinuationByte(text[taken])) --taken;
    }
    Conversion wide = Utf8ToUtf16(text, taken, wideText, wideBufferSize, ReplaceBadInput);
    DWORD written = 0;
    if (wide.end != ConversionDone ||
        !os.WriteConsoleW(handle, wideText, static_cast<DWORD>(wide.length), &written, nullptr))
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

void TrimMessage(char* text) {
  size_t length = std::strlen(text);
  while (length > 0 && (text[length - 1] == '\r' || text[length - 1] == '\n' ||
                        text[length - 1] == ' ' || text[length - 1] == '.'))
    --length;
  text[length] = 0;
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

// An argument that cannot be read exactly is still shown in its refusal: each lone half
// of a pair as U+FFFD there.
void ShowUnreadable(const wchar_t* argument, char* bytes, size_t size) {
  if (Utf16ToUtf8(argument, Utf16Count(argument), bytes, size, ReplaceBadInput).end != ConversionDone)
    bytes[0] = 0;
}

}  // namespace

const char lineEnd[] = "\r\n";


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

UINT OutputCodePage() {
  UINT page = os.GetConsoleOutputCP();
  return page != 0 ? page : os.GetOEMCP();
}

size_t EncodeInCodePage(UINT page, const char* text, size_t length, char* bytes, size_t size) {
  wchar_t units[3];
  wchar_t back[3];
  Conversion wide = Utf8ToUtf16(text, length, units, 3, RefuseBadInput);
  if (wide.end != ConversionDone || wide.length == 0) return 0;
  int count = static_cast<int>(wide.length);
  BOOL replaced = FALSE;
  bool utf8 = page == CP_UTF8;
  int written = os.WideCharToMultiByte(page, utf8 ? 0 : WC_NO_BEST_FIT_CHARS, units, count, bytes,
                                       static_cast<int>(size), nullptr, utf8 ? nullptr : &replaced);
  if (written <= 0 || replaced) return 0;
  // What comes back must be the character itself, not a look-alike.
  int backCount = os.MultiByteToWideChar(page, 0, bytes, written, back, 3);
  if (backCount != count || std::memcmp(back, units, sizeof(wchar_t) * count) != 0) return 0;
  return static_cast<size_t>(written);
}

bool SystemMessage(DWORD code, char* text, size_t size) {
  char ansi[512];
  DWORD length = os.FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                   nullptr, code, 0, ansi, sizeof ansi, nullptr);
  if (length == 0) return false;
  int units = os.MultiByteToWideChar(CP_ACP, 0, ansi, -1, wideText, static_cast<int>(wideBufferSize));
  if (units <= 0 ||
      Utf16ToUtf8(wideText, Utf16Count(wideText), text, size, ReplaceBadInput).end != ConversionDone)
    return false;
  TrimMessage(text);
  return text[0] != 0;
}

bool ArgumentRefusal(const char* argument, char* reason, size_t size) {
  int index = ArgumentIndex(argument);
  if (index < 0 || argumentFaults[index].reading == TextRead) return false;
  DescribeTextFault(argumentFaults[index], reason, size);
  return true;
}

// An argument that cannot be read exactly is still handed on, so that the options are
// read as usual; as a text it is refused with the others.
int StartConsole(int argc, wchar_t** argv) {
  size_t used = 0;
  for (int i = 1; i < argc && static_cast<size_t>(argumentCount) < maxArguments; ++i) {
    char* bytes = argumentBytes + used;
    size_t room = argumentBytesSize - used;
    TextFault fault = ReadUtf16Text(reinterpret_cast<const WCHAR*>(argv[i]), wcslen(argv[i]), bytes, room);
    if (fault.reading != TextRead) ShowUnreadable(argv[i], bytes, room);
    argumentFaults[argumentCount] = fault;
    arguments[argumentCount++] = bytes;
    used += std::strlen(bytes) + 1;
  }
  return RunConsole(argumentCount, arguments);
}
