// The console program's system over POSIX, for the Linux build and its tests: the
// arguments are taken as the UTF-8 they are meant to be, and refused when they are not;
// output is UTF-8 throughout; the streams, the stop keys, the message texts and the
// environment are the platform's, through the `os` table.
#ifndef _WIN32

#include <signal.h>

#include <cstdint>
#include <cstring>

#include "console.h"
#include "console_platform.h"

#include "os_calls.h"
#include "stand_in.h"
#include "program_text.h"
#include "text_buffers.h"
#include "words.h"

const char lineEnd[] = "\n";

bool StreamIsConsole(OutputStream stream) {
  DWORD mode = 0;
  return os.GetConsoleMode(HandleOf(stream), &mode) != 0;
}

bool WriteStream(OutputStream stream, const char* text, size_t length) {
  DWORD written = 0;
  for (; length > 0; text += written, length -= written)
    if (!os.WriteFile(HandleOf(stream), text, static_cast<DWORD>(length), &written, nullptr) ||
        written == 0)
      return false;
  return true;
}

UINT OutputCodePage() { return os.GetConsoleOutputCP(); }

// This side writes UTF-8 only.
size_t EncodeInCodePage(UINT page, const char* text, size_t length, char* bytes, size_t size) {
  if (page != CP_UTF8 || length > size) return 0;
  std::memcpy(bytes, text, length);
  return length;
}

// The platform's text ends in a period and CR LF, which a line of ours does not.
bool SystemMessage(DWORD code, char* text, size_t size) {
  DWORD length = os.FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                   nullptr, code, 0, text, static_cast<DWORD>(size), nullptr);
  if (length < 3) return false;
  text[length - 3] = 0;
  return true;
}

// The bytes are checked where they stand.
bool ArgumentRefusal(const char* argument, char* reason, size_t size) {
  TextFault fault = CheckUtf8Text(argument, std::strlen(argument));
  if (fault.reading == TextRead) return false;
  DescribeTextFault(fault, reason, size);
  return true;
}


// The platform's drive C:, where full paths lie, is the folder DORVIK_POSIX_DRIVE_ROOT
// names; without it there is none, and a full path is refused (access denied), so that a
// test never touches the machine's root. A closed output is a write that fails, as on
// Windows, never a signal that ends the program without its word.
int StartConsole(int argc, char** argv) {
  signal(SIGPIPE, SIG_IGN);
  char root[4096];
  if (ReadEnvironment("DORVIK_POSIX_DRIVE_ROOT", root, sizeof root)) stand_in::SetDriveRoot(root);
  return RunConsole(argc - 1, argv + 1);
}

#endif
