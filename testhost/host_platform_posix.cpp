// The platform under the host in the Linux build: the module linked in, and the Win32
// calls it makes are the POSIX platform's, but for the console input, which the host
// plays itself through the queue of os_doubles (and the clock, when a case fakes it).
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <dirent.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <signal.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include "code_pages.h"
#include "error_codes.h"
#include "host_platform.h"
#include "keys.h"
#include "sandbox.h"
#include "os_doubles.h"
#include "platform.h"
#include "stand_in.h"

// The module's exports, linked in. Declared here as the host sees them (one 32-bit
// argument each, two for OpenPlugin, __stdcall) and not from the module's headers.
extern "C" {
void __attribute__((stdcall)) SetStartupInfo(const void* record);
void __attribute__((stdcall)) GetPluginInfo(void* info);
void* __attribute__((stdcall)) OpenPlugin(int32_t openFrom, int32_t item);
}

namespace testhost {

void OnSignal(int number) { Abandon(Format("signal %d", number)); }

// Ctrl+C and the like: the terminal as it was, then the signal's own ending, so that the
// caller sees the host stopped by it.
void OnStopSignal(int number) {
  RestoreKeyboard();
  signal(number, SIG_DFL);
  raise(number);
}

void InitPlatform() {
  signal(SIGSEGV, OnSignal);
  signal(SIGBUS, OnSignal);
  signal(SIGILL, OnSignal);
  signal(SIGFPE, OnSignal);
  signal(SIGINT, OnStopSignal);
  signal(SIGTERM, OnStopSignal);
  signal(SIGHUP, OnStopSignal);
  os_doubles::UseConsoleInput();
}

int oemPage = 437, ansiPage = 1252;

std::string CodePages() { return Format("oem=%d ansi=%d", oemPage, ansiPage); }

bool UseCodePages(int oem, int ansi) {
  if (!stand_in::SetCodePages(oem, ansi)) return false;
  oemPage = oem;
  ansiPage = ansi;
  return true;
}

bool UseClock(bool fake, uint32_t start, uint32_t step) {
  fake ? os_doubles::UseFakeClock(start, step) : os_doubles::UseRealClock();
  return true;
}

bool UseConsoleColumns(int columns) {
  if (columns > 0) os_doubles::UseConsoleColumns(columns);
  return true;
}

std::string TerminalText(const std::string& text) {
  std::optional<std::string> shown =
      host_files::ConvertCodePage(text, oemPage == 866 ? "IBM866" : "IBM437", "UTF-8");
  return shown ? *shown : text;
}

DWORD LastError() { return GetLastError(); }
void SetLastErrorValue(DWORD code) { SetLastError(code); }

std::string CaseRegistryPath(const std::string& caseName) {
  return std::string(kRegistryBase) + "\\" + caseName;
}

void ClearRegistry(const std::string&) { stand_in::ClearRegistry(); }

bool SetRegistryValue(const std::string& caseName, const RegistryValue& value) {
  std::vector<unsigned char> bytes(value.bytes.begin(), value.bytes.end());
  stand_in::SetRegistryValue(CaseRegistryPath(caseName) + "\\" + value.key, value.name,
                             value.type, bytes);
  return true;
}

bool ChangeFolder(const std::string& path) { return chdir(path.c_str()) == 0; }

void RootDrivesAtCurrentFolder() { stand_in::SetDriveRoot(CurrentFolder()); }

bool MakeFolder(const std::string& name) {
  return mkdir(name.c_str(), 0777) == 0 || errno == EEXIST;
}

bool MakeFile(const std::string& name) {
  return OpenFile(name, "wbx") != nullptr;
}

std::vector<Entry> ListFolder(const std::string& folder) {
  std::vector<Entry> entries;
  std::string path = folder.empty() ? "." : folder;
  std::unique_ptr<DIR, int (*)(DIR*)> directory(opendir(path.c_str()), closedir);
  if (!directory) return entries;
  while (dirent* item = readdir(directory.get())) {
    std::string name = item->d_name;
    if (name == "." || name == "..") continue;
    struct stat status;
    bool isFolder = stat((path + "/" + name).c_str(), &status) == 0 && S_ISDIR(status.st_mode);
    entries.push_back({name, isFolder});
  }
  return entries;
}

std::string CurrentFolder() {
  char path[4096] = {};
  return getcwd(path, sizeof path) ? path : "?";
}

void FlushConsoleInput() { os_doubles::ConsoleInput().clear(); }

int SettleConsoleInput() { return 0; }

std::vector<INPUT_RECORD> ReadConsoleEvents(bool& available) {
  available = true;
  std::vector<INPUT_RECORD> events = os_doubles::ConsoleInput();
  os_doubles::ConsoleInput().clear();
  return events;
}

void WriteDisplay(FILE* display, const std::string& text) {
  std::string shown = TerminalText(text);
  std::fwrite(shown.data(), 1, shown.size(), display);
  std::fflush(display);
}

int TerminalColumns() {
  winsize size{};
  for (int fd : {STDOUT_FILENO, STDIN_FILENO})
    if (ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
  return 80;
}

bool WriteConsoleEvents(const std::vector<INPUT_RECORD>& events) {
  std::vector<INPUT_RECORD>& input = os_doubles::ConsoleInput();
  input.insert(input.end(), events.begin(), events.end());
  return true;
}

// ---- the keyboard: the terminal on standard input --------------------------------------

struct Keyboard {
  bool saved = false;  // `cooked` holds the terminal's settings from before the first change
  termios cooked{};
  bool raw = false;
};

Keyboard keyboard;

// What was typed since the last look goes into the console input. False once the terminal
// has gone.
bool TakeTypedKeys() {
  std::string bytes;
  bool open = true;
  pollfd ready{STDIN_FILENO, POLLIN, 0};
  while (open && poll(&ready, 1, 0) > 0) {
    char buffer[256];
    ssize_t got = (ready.revents & POLLIN) ? read(STDIN_FILENO, buffer, sizeof buffer) : 0;
    if (got > 0) bytes.append(buffer, static_cast<size_t>(got));
    else open = got < 0 && errno == EINTR;
  }
  if (!bytes.empty()) WriteConsoleEvents(TypedKeyEvents(bytes));
  return open;
}

// The stand-in calls it before each look at the console input.
void FeedTypedKeys() { TakeTypedKeys(); }

void SetKeyboardRaw(bool raw) {
  if (!isatty(STDIN_FILENO) || raw == keyboard.raw) return;
  if (!keyboard.saved) {
    if (tcgetattr(STDIN_FILENO, &keyboard.cooked) != 0) return;
    keyboard.saved = true;
  }
  termios settings = keyboard.cooked;
  if (raw) {
    settings.c_lflag &= ~(ICANON | ECHO);
    settings.c_cc[VMIN] = 1;
    settings.c_cc[VTIME] = 0;
  }
  tcsetattr(STDIN_FILENO, TCSANOW, &settings);
  keyboard.raw = raw;
  os_doubles::SetConsoleInputFeeder(raw ? FeedTypedKeys : nullptr);
}

void RestoreKeyboard() {
  if (keyboard.saved) tcsetattr(STDIN_FILENO, TCSANOW, &keyboard.cooked);
  keyboard.raw = false;
}

int ReadKey() {
  if (!isatty(STDIN_FILENO)) return -1;
  bool wasRaw = keyboard.raw;
  SetKeyboardRaw(true);
  int key = 0;
  std::vector<INPUT_RECORD>& input = os_doubles::ConsoleInput();
  while (key == 0) {
    bool open = TakeTypedKeys();
    while (key == 0 && !input.empty()) {
      key = KeyOf(input.front());
      input.erase(input.begin());
    }
    if (key == 0 && !open) key = -1;
    pollfd ready{STDIN_FILENO, POLLIN, 0};
    if (key == 0) poll(&ready, 1, -1);
  }
  SetKeyboardRaw(wasRaw);
  return key;
}

std::string ErrorDescription(DWORD code) {
  const ErrorCode* known = FindErrorCode(code);
  return known ? known->text : Format("error %u", code);
}

bool LoadModule(const std::string&, Module& module) {
  if (!host.module.sandboxRoots.empty()) PrepareSandbox(host.module.sandboxRoots);
  module.setStartupInfo = reinterpret_cast<const void*>(&SetStartupInfo);
  module.getPluginInfo = reinterpret_cast<const void*>(&GetPluginInfo);
  module.openPlugin = reinterpret_cast<const void*>(&OpenPlugin);
  return true;
}

void UnloadModule(Module&) {}

}  // namespace testhost
