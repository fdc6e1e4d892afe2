// The console over POSIX: standard input, output and error are the descriptors 0, 1 and 2
// (their reads and writes are file_io.cpp's), a terminal is a console, and SIGINT and SIGQUIT are Ctrl+C and Ctrl+Break. There is no
// console input buffer: its calls fail as they do for a program without a console (a
// host or a test puts its own in their places through the `os` table).
#ifndef _WIN32

#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform.h"
#include "posix_parts.h"

namespace {

const ULONG_PTR firstStreamHandle = 0x10;  // and the descriptor after it

// Standard output and standard error, the streams a console may be.
int DescriptorOf(HANDLE handle) {
  ULONG_PTR value = reinterpret_cast<ULONG_PTR>(handle);
  if (value != firstStreamHandle + 1 && value != firstStreamHandle + 2) return -1;
  return static_cast<int>(value - firstStreamHandle);
}

PHANDLER_ROUTINE controlHandler = nullptr;

DWORD ControlEventOf(int signalNumber) {
  return signalNumber == SIGQUIT ? CTRL_BREAK_EVENT : CTRL_C_EVENT;
}

// The handler's FALSE lets the signal end the process, as the system's own handler would.
void OnStopSignal(int signalNumber) {
  if (controlHandler != nullptr && controlHandler(ControlEventOf(signalNumber))) return;
  signal(signalNumber, SIG_DFL);
  raise(signalNumber);
}

void Catch(int signalNumber, bool catching) {
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = catching ? OnStopSignal : SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(signalNumber, &action, nullptr);
}

BOOL NoConsoleInput(LPDWORD count) {
  if (count) *count = 0;
  SetLastError(ERROR_INVALID_HANDLE);
  return FALSE;
}

}  // namespace

int posix_parts::StreamDescriptor(HANDLE handle) {
  ULONG_PTR value = reinterpret_cast<ULONG_PTR>(handle);
  return value == firstStreamHandle ? 0 : DescriptorOf(handle);
}

extern "C" {

HANDLE WINAPI GetStdHandle(DWORD which) {
  if (which == STD_OUTPUT_HANDLE) return reinterpret_cast<HANDLE>(firstStreamHandle + 1);
  if (which == STD_ERROR_HANDLE) return reinterpret_cast<HANDLE>(firstStreamHandle + 2);
  if (which == STD_INPUT_HANDLE) return reinterpret_cast<HANDLE>(firstStreamHandle);
  return INVALID_HANDLE_VALUE;
}

UINT WINAPI GetConsoleOutputCP() { return CP_UTF8; }

BOOL WINAPI GetConsoleMode(HANDLE handle, LPDWORD mode) {
  int descriptor = DescriptorOf(handle);
  if (descriptor < 0 || isatty(descriptor) == 0) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (mode) *mode = 0;
  return TRUE;
}

BOOL WINAPI GetConsoleScreenBufferInfo(HANDLE output, PCONSOLE_SCREEN_BUFFER_INFO info) {
  int descriptor = DescriptorOf(output);
  struct winsize size;
  if (descriptor < 0 || ioctl(descriptor, TIOCGWINSZ, &size) != 0 || size.ws_col == 0) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  std::memset(info, 0, sizeof *info);
  info->dwSize.X = static_cast<SHORT>(size.ws_col);
  info->dwSize.Y = static_cast<SHORT>(size.ws_row);
  info->srWindow.Right = static_cast<SHORT>(size.ws_col - 1);
  info->srWindow.Bottom = static_cast<SHORT>(size.ws_row > 0 ? size.ws_row - 1 : 0);
  info->dwMaximumWindowSize = info->dwSize;
  return TRUE;
}

BOOL WINAPI SetConsoleCtrlHandler(PHANDLER_ROUTINE handler, BOOL add) {
  controlHandler = add ? handler : nullptr;
  Catch(SIGINT, controlHandler != nullptr);
  Catch(SIGQUIT, controlHandler != nullptr);
  return TRUE;
}

BOOL WINAPI WriteConsoleInputA(HANDLE, const INPUT_RECORD*, DWORD, LPDWORD written) {
  return NoConsoleInput(written);
}

BOOL WINAPI GetNumberOfConsoleInputEvents(HANDLE, LPDWORD count) { return NoConsoleInput(count); }

BOOL WINAPI PeekConsoleInputA(HANDLE, INPUT_RECORD*, DWORD, LPDWORD read) {
  return NoConsoleInput(read);
}

BOOL WINAPI ReadConsoleInputA(HANDLE, INPUT_RECORD*, DWORD, LPDWORD read) {
  return NoConsoleInput(read);
}

}  // extern "C"

#endif
