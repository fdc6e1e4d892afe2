// The platform under the host in the Linux build: the module linked in, and the Win32
// calls it makes are the POSIX stand-in's (platform/stand_in.h).
#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include "host_platform.h"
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

void InitPlatform() {
  signal(SIGSEGV, OnSignal);
  signal(SIGBUS, OnSignal);
  signal(SIGILL, OnSignal);
  signal(SIGFPE, OnSignal);
}

// The stand-in's pair, unless a test switches it (this host never does).
std::string CodePages() { return "oem=437 ansi=1252"; }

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

bool MakeFolder(const std::string& name) {
  return mkdir(name.c_str(), 0777) == 0 || errno == EEXIST;
}

bool MakeFile(const std::string& name) {
  FILE* file = std::fopen(name.c_str(), "wbx");
  if (!file) return false;
  std::fclose(file);
  return true;
}

std::vector<Entry> ListFolder(const std::string& folder) {
  std::vector<Entry> entries;
  std::string path = folder.empty() ? "." : folder;
  DIR* directory = opendir(path.c_str());
  if (!directory) return entries;
  while (dirent* item = readdir(directory)) {
    std::string name = item->d_name;
    if (name == "." || name == "..") continue;
    struct stat status;
    bool isFolder = stat((path + "/" + name).c_str(), &status) == 0 && S_ISDIR(status.st_mode);
    entries.push_back({name, isFolder});
  }
  closedir(directory);
  return entries;
}

std::string CurrentFolder() {
  char path[4096] = {};
  return getcwd(path, sizeof path) ? path : "?";
}

void FlushConsoleInput() { stand_in::ConsoleInput().clear(); }

int SettleConsoleInput() { return 0; }

std::vector<INPUT_RECORD> ReadConsoleEvents(bool& available) {
  available = true;
  std::vector<INPUT_RECORD> events = stand_in::ConsoleInput();
  stand_in::ConsoleInput().clear();
  return events;
}

std::string ErrorDescription(DWORD code) {
  switch (code) {
    case 3: return "The system cannot find the path specified.";
    case 5: return "Access is denied.";
    case 123: return "The filename, directory name, or volume label syntax is incorrect.";
    case 183: return "Cannot create a file when that file already exists.";
    case 206: return "The filename or extension is too long.";
    default: return Format("error %u", code);
  }
}

bool LoadModule(const std::string&, Module& module) {
  module.setStartupInfo = reinterpret_cast<const void*>(&SetStartupInfo);
  module.getPluginInfo = reinterpret_cast<const void*>(&GetPluginInfo);
  module.openPlugin = reinterpret_cast<const void*>(&OpenPlugin);
  return true;
}

void UnloadModule(Module&) {}

}  // namespace testhost
