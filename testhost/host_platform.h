// The platform under the host: what differs between the Windows build (Win32, the module
// loaded from dorvik.dll) and the Linux build (the POSIX stand-in, the module linked in).
// host_platform_windows.cpp and host_platform_posix.cpp each implement all of it.
#pragma once

#include <cstdio>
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
// The console's code pages: the Linux build switches its stand-in to the pair; the Windows
// build has the pair its system gives and only checks it. False when it cannot be had.
bool UseCodePages(int oem, int ansi);
// GetTickCount from the real clock, or (the Linux build) from a fake one that starts at
// `start` and advances by `step` after each reading. False where that cannot be had.
bool UseClock(bool fake, uint32_t start, uint32_t step);
// The module's console window, `columns` wide for the message boxes it fits (0: the
// system's console as it is); false when it cannot be set, as on Windows.
bool UseConsoleColumns(int columns);
// A text in the console's code page as the terminal shows it (UTF-8).
std::string TerminalText(const std::string& text);
// Writes a text in the console's code page to `display`: on a console as its characters,
// elsewhere as TerminalText gives it.
void WriteDisplay(FILE* display, const std::string& text);
// The terminal's width in columns (80 when it cannot be told).
int TerminalColumns();

DWORD LastError();
void SetLastErrorValue(DWORD code);

std::string CaseRegistryPath(const std::string& caseName);
void ClearRegistry(const std::string& caseName);
bool SetRegistryValue(const std::string& caseName, const RegistryValue& value);

bool ChangeFolder(const std::string& path);
// The Linux build: names that begin with a backslash or a drive letter are made below the
// current folder, as under Wine on the drive ./try maps to it. Nothing on Windows.
void RootDrivesAtCurrentFolder();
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
// Appends events to the console input, as if typed; false when there is no console.
bool WriteConsoleEvents(const std::vector<INPUT_RECORD>& events);

// The interactive mode's keyboard. Raw while a request runs: keys one at a time, no echo,
// each reaching the console input that the module looks at, so that Esc can stop it.
// Not raw while a line is typed into the dialog. Ctrl+C ends the host in either.
void SetKeyboardRaw(bool raw);
void RestoreKeyboard();  // as it was at the start; safe to call at any time
// Waits for the next key-down (see KeyOf in keys.h); -1 when no key can be read.
int ReadKey();
// The system's text for a Win32 error code, in the OEM code page as the host's lines are.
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
