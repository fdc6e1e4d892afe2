// The console program's system over POSIX, for the Linux build and its tests: the
// arguments are taken as the ANSI bytes they are; the streams, the stop keys, the message
// texts and the environment are the platform's, through the `os` table.
#ifndef _WIN32

#include <cstdint>

#include "console.h"
#include "console_platform.h"
#include "os_calls.h"
#include "stand_in.h"
#include "text_buffers.h"
#include "words.h"

namespace {

bool (*stopHandler)() = nullptr;
int stopEndStatus = 0;

HANDLE HandleOf(OutputStream stream) {
  return os.GetStdHandle(stream == StandardOutput ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
}

// A later press ends the process at once, with the program's own status.
BOOL WINAPI OnControlEvent(DWORD) {
  if (stopHandler != nullptr && stopHandler()) return TRUE;
  os.TerminateProcess(os.GetCurrentProcess(), static_cast<UINT>(stopEndStatus));
  return TRUE;
}

// The bytes of one UTF-8 character at `at`, its code point in *value; 0 for a malformed
// one (a stray or missing continuation byte, an overlong form, a surrogate, beyond U+10FFFF).
int DecodeUtf8(const char* at, uint32_t* value) {
  unsigned char lead = static_cast<unsigned char>(at[0]);
  int extra = lead < 0x80 ? 0 : lead >= 0xC2 && lead < 0xE0 ? 1 : lead >= 0xE0 && lead < 0xF0 ? 2
            : lead >= 0xF0 && lead < 0xF5 ? 3 : -1;
  if (extra < 0) return 0;
  uint32_t code = extra == 0 ? lead : lead & (0x3Fu >> extra);
  for (int i = 1; i <= extra; ++i) {
    unsigned char next = static_cast<unsigned char>(at[i]);
    if ((next & 0xC0) != 0x80) return 0;
    code = (code << 6) | (next & 0x3Fu);
  }
  const uint32_t smallest[] = {0, 0x80, 0x800, 0x10000};
  if (code < smallest[extra] || code > 0x10FFFF || (code >= 0xD800 && code < 0xE000)) return 0;
  *value = code;
  return extra + 1;
}

// The ANSI byte of a code point, by the platform's own conversion of each byte.
bool AnsiByteOf(uint32_t value, char* byte) {
  if (value < 0x80) {
    *byte = static_cast<char>(value);
    return true;
  }
  for (int candidate = 0x80; candidate < 0x100; ++candidate) {
    char bytes[1] = {static_cast<char>(candidate)};
    WCHAR unit = 0;
    if (os.MultiByteToWideChar(CP_ACP, 0, bytes, 1, &unit, 1) == 1 && unit == value) {
      *byte = bytes[0];
      return true;
    }
  }
  return false;
}

}  // namespace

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

void CatchStopKeys(bool (*onStop)(), int endStatus) {
  stopHandler = onStop;
  stopEndStatus = endStatus;
  os.SetConsoleCtrlHandler(OnControlEvent, TRUE);
}

void PressStopKey() { OnControlEvent(CTRL_C_EVENT); }

// The platform's text ends in a period and CR LF, which a line of ours does not.
bool SystemMessage(DWORD code, char* text, size_t size) {
  DWORD length = os.FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                   nullptr, code, 0, text, static_cast<DWORD>(size), nullptr);
  if (length < 3) return false;
  text[length - 3] = 0;
  return true;
}

bool ReadEnvironment(const char* name, char* text, size_t size) {
  DWORD length = os.GetEnvironmentVariableA(name, text, static_cast<DWORD>(size));
  return length > 0 && length < size;
}

// POSIX hands the bytes on as they are.
bool ArgumentRefusal(const char*, char*, size_t) { return false; }

bool TextOfFileLine(const char* line, char* text, size_t size, char* reason, size_t reasonSize) {
  size_t length = 0;
  uint32_t unheld = 0;
  for (const char* at = line; *at != 0 && length + 1 < size;) {
    uint32_t value = 0;
    int taken = DecodeUtf8(at, &value);
    if (taken == 0) {
      CopyText(text, size, line);  // not UTF-8: ANSI, as the platform's file functions take it
      return true;
    }
    at += taken;
    char byte = '?';
    if (!AnsiByteOf(value, &byte) && unheld == 0) unheld = value;
    text[length++] = byte;
  }
  text[length] = 0;
  if (unheld == 0) return true;
  DescribeUnheldCharacter(unheld, os.GetACP(), reason, reasonSize);
  return false;
}

// Tests build these files into a program of their own, which runs RunConsole itself.
#ifndef DORVIK_CONSOLE_IN_TESTS
// The platform's drive C:, where full paths lie, is the folder DORVIK_POSIX_DRIVE_ROOT
// names; without it there is none, and a full path is refused (access denied), so that a
// test never touches the machine's root.
int main(int argc, char** argv) {
  char root[4096];
  if (ReadEnvironment("DORVIK_POSIX_DRIVE_ROOT", root, sizeof root)) stand_in::SetDriveRoot(root);
  return RunConsole(argc - 1, argv + 1);
}
#endif

#endif
