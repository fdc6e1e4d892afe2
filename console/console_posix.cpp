// The console program's system over POSIX, for the Linux build and its tests: the
// arguments are taken as the ANSI bytes they are, a terminal is the console, SIGINT is
// Ctrl+C, and the message texts are those of the codes the platform stand-in gives.
#ifndef _WIN32

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "console.h"
#include "console_platform.h"
#include "text_buffers.h"

namespace {

struct SystemText {
  DWORD code;
  const char* text;
};

const SystemText systemTexts[] = {
    {ERROR_FILE_NOT_FOUND, "File not found"},
    {ERROR_PATH_NOT_FOUND, "Path not found"},
    {ERROR_ACCESS_DENIED, "Access denied"},
    {ERROR_WRITE_PROTECT, "Write protected"},
    {ERROR_DISK_FULL, "Disk full"},
    {ERROR_INVALID_NAME, "Invalid name"},
    {ERROR_ALREADY_EXISTS, "File already exists"},
    {ERROR_FILENAME_EXCED_RANGE, "File name is too long"},
};

bool (*stopHandler)() = nullptr;
int stopEndStatus = 0;

int DescriptorOf(OutputStream stream) { return stream == StandardOutput ? 1 : 2; }

void OnInterrupt(int) {
  if (stopHandler != nullptr && stopHandler()) return;
  _exit(stopEndStatus);
}

}  // namespace

const char lineEnd[] = "\n";

bool StreamIsConsole(OutputStream stream) { return isatty(DescriptorOf(stream)) != 0; }

bool WriteStream(OutputStream stream, const char* text, size_t length) {
  while (length > 0) {
    ssize_t written = write(DescriptorOf(stream), text, length);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    text += written;
    length -= static_cast<size_t>(written);
  }
  return true;
}

void CatchStopKeys(bool (*onStop)(), int endStatus) {
  stopHandler = onStop;
  stopEndStatus = endStatus;
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
}

void PressStopKey() { OnInterrupt(SIGINT); }

bool SystemMessage(DWORD code, char* text, size_t size) {
  for (const SystemText& known : systemTexts)
    if (known.code == code) return CopyText(text, size, known.text);
  return false;
}

bool ReadEnvironment(const char* name, char* text, size_t size) {
  const char* value = std::getenv(name);
  return value != nullptr && CopyText(text, size, value);
}

// POSIX hands the bytes on as they are.
bool ArgumentRefusal(const char*, char*, size_t) { return false; }

int main(int argc, char** argv) { return RunConsole(argc - 1, argv + 1); }

#endif
