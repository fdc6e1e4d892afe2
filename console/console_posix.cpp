// The console program's system over POSIX, for the Linux build and its tests: the
// arguments are taken as the ANSI bytes they are, a terminal is the console, SIGINT is
// Ctrl+C, and the message texts are those of the codes the platform stand-in gives.
#ifndef _WIN32

#include <dirent.h>
#include <signal.h>
#include <strings.h>
#include <sys/stat.h>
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

// Writes over the last component of `path`, which begins at `component`, the name of the
// entry of its folder that it matches ignoring case, when there is no exact one.
void MatchEntry(char* path, char* component) {
  struct stat status;
  if (stat(path, &status) == 0) return;
  char folder[MAX_PATH];
  size_t folderLength = static_cast<size_t>(component - path);
  CopyChars(folder, sizeof folder, path, folderLength);
  DIR* entries = opendir(folderLength == 0 ? "." : folder);
  if (entries == nullptr) return;
  while (dirent* entry = readdir(entries)) {
    if (strcasecmp(entry->d_name, component) == 0) {
      std::memcpy(component, entry->d_name, std::strlen(component));
      break;
    }
  }
  closedir(entries);
}

int DescriptorOf(OutputStream stream) { return stream == StandardOutput ? 1 : 2; }

void OnInterrupt(int) {
  if (stopHandler != nullptr && stopHandler()) return;
  signal(SIGINT, SIG_DFL);
  raise(SIGINT);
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

void CatchStopKeys(bool (*onStop)()) {
  stopHandler = onStop;
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
}

// As the stand-in does: a backslash separates, and a name matches an entry whose letters
// differ only in case (ASCII letters here).
bool IsFolder(const char* name) {
  char path[MAX_PATH];
  if (!CopyText(path, sizeof path, name)) return false;
  for (char* c = path; *c != 0; ++c)
    if (*c == '\\') *c = '/';
  char* component = path;
  while (*component != 0) {
    char* end = std::strchr(component, '/');
    char held = end != nullptr ? *end : 0;
    if (end != nullptr) *end = 0;
    MatchEntry(path, component);
    if (end == nullptr) break;
    *end = held;
    component = end + 1;
  }
  struct stat status;
  return stat(path, &status) == 0 && S_ISDIR(status.st_mode);
}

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
