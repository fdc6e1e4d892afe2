// The platform under the host: what differs between the Windows build (Win32, the module
// loaded from dorvik.dll) and the Linux build (the POSIX stand-in, the module linked in).
// host_platform_windows.cpp and host_platform_posix.cpp each implement all of it.
#pragma once

#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include "platform.h"
#endif

#include "host_state.h"

namespace testhost {

// Crash handling, and what else the process needs before the first call.
void InitPlatform();
std::string CodePages();

DWORD LastError();
void SetLastErrorValue(DWORD code);

std::string CaseRegistryPath(const std::string& caseName);
void ClearRegistry(const std::string& caseName);
bool SetRegistryValue(const std::string& caseName, const RegistryValue& value);

bool ChangeFolder(const std::string& path);
bool MakeFolder(const std::string& name);
bool MakeFile(const std::string& name);
std::vector<Entry> ListFolder(const std::string& folder);  // "" is the current folder
std::string CurrentFolder();

void FlushConsoleInput();
// Drops the console input the terminal made itself; returns the number of events dropped.
int SettleConsoleInput();
// The console input queued so far, taken out of the queue; `available` is false when
// there is no console to read.
std::vector<INPUT_RECORD> ReadConsoleEvents(bool& available);
std::string ErrorDescription(DWORD code);

// The module's three exports.
struct Module {
#ifdef _WIN32
  HMODULE library = nullptr;
#endif
  const void* setStartupInfo = nullptr;
  const void* getPluginInfo = nullptr;
  const void* openPlugin = nullptr;
};

bool LoadModule(const std::string& path, Module& module);
void UnloadModule(Module& module);

}  // namespace testhost
