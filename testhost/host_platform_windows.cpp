// The platform under the host in the Windows build: Win32, with dorvik.dll loaded at run
// time.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <windows.h>

#include "host_platform.h"
#include "keys.h"
#include "sandbox.h"
#include "utf8.h"

namespace testhost {

LONG WINAPI OnCrash(EXCEPTION_POINTERS* info) {
  Abandon(Format("exception %s at %p", Hex(info->ExceptionRecord->ExceptionCode).c_str(),
                 info->ExceptionRecord->ExceptionAddress));
}

// Ctrl+C (or the console closed): the run ends with the trace so far and the status a
// shell gives a program stopped by Ctrl+C.
BOOL WINAPI OnConsoleStop(DWORD) { Abandon("Ctrl+C", 130); }

void InitPlatform() {
  // A console host's file functions take names in the console's (OEM) code page.
  SetFileApisToOEM();
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
  SetUnhandledExceptionFilter(OnCrash);
  SetConsoleCtrlHandler(OnConsoleStop, TRUE);
}

std::string CodePages() { return Format("oem=%u ansi=%u", GetOEMCP(), GetACP()); }

// Under Wine the pair follows the locale (LC_ALL=ru_RU.UTF-8 gives 866/1251).
bool UseCodePages(int oem, int ansi) {
  return GetOEMCP() == static_cast<UINT>(oem) && GetACP() == static_cast<UINT>(ansi);
}

bool UseClock(bool fake, uint32_t, uint32_t) { return !fake; }
// The DLL calls the system's console directly.
bool UseConsoleColumns(int columns) { return columns == 0; }

// The host's texts are in the OEM code page, whatever the console's output page is set to.
std::wstring FromOem(const std::string& text) {
  int length = MultiByteToWideChar(CP_OEMCP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(std::max(length, 0)), L'\0');
  MultiByteToWideChar(CP_OEMCP, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
  return wide;
}

std::string TerminalText(const std::string& text) {
  std::wstring wide = FromOem(text);
  if (wide.empty()) return text;
  std::string out(3 * wide.size() + 1, '\0');
  out.resize(Utf16ToUtf8(wide.data(), wide.size(), out.data(), out.size(), ReplaceBadInput).length);
  return out;
}

void WriteDisplay(FILE* display, const std::string& text) {
  HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD mode = 0;
  if (display == stdout && GetConsoleMode(output, &mode)) {
    std::fflush(stdout);
    std::wstring wide = FromOem(text);
    DWORD written = 0;
    WriteConsoleW(output, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
    return;
  }
  std::string shown = TerminalText(text);
  std::fwrite(shown.data(), 1, shown.size(), display);
  std::fflush(display);
}

DWORD LastError() { return GetLastError(); }
void SetLastErrorValue(DWORD code) { SetLastError(code); }

std::string CaseRegistryPath(const std::string& caseName) {
  return std::string(kRegistryBase) + "\\" + caseName;
}

void ClearRegistry(const std::string& caseName) {
  RegDeleteTreeA(HKEY_CURRENT_USER, CaseRegistryPath(caseName).c_str());
  RegDeleteKeyA(HKEY_CURRENT_USER, CaseRegistryPath(caseName).c_str());
}

bool SetRegistryValue(const std::string& caseName, const RegistryValue& value) {
  std::string path = CaseRegistryPath(caseName) + "\\" + value.key;
  HKEY opened = nullptr;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                      &opened, nullptr) != ERROR_SUCCESS)
    return false;
  std::unique_ptr<HKEY__, LONG(WINAPI*)(HKEY)> key(opened, RegCloseKey);
  if (value.name.empty() && value.type == kKeyOnly) return true;
  return RegSetValueExA(key.get(), value.name.c_str(), 0, value.type,
                        reinterpret_cast<const BYTE*>(value.bytes.data()),
                        static_cast<DWORD>(value.bytes.size())) == ERROR_SUCCESS;
}

bool ChangeFolder(const std::string& path) { return SetCurrentDirectoryA(path.c_str()) != 0; }

void RootDrivesAtCurrentFolder() {}

// A handle closed by its owner with the function that closes its kind (an invalid
// handle is closed too, which the system refuses harmlessly).
using Handle = std::unique_ptr<void, BOOL(WINAPI*)(HANDLE)>;

std::string NativeName(std::string name) {
  std::replace(name.begin(), name.end(), '/', '\\');
  return name;
}

bool MakeFolder(const std::string& name) {
  return CreateDirectoryA(NativeName(name).c_str(), nullptr) ||
         GetLastError() == ERROR_ALREADY_EXISTS;
}

bool MakeFile(const std::string& name) {
  Handle file(CreateFileA(NativeName(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                          FILE_ATTRIBUTE_NORMAL, nullptr),
              CloseHandle);
  return file.get() != INVALID_HANDLE_VALUE;
}

std::vector<Entry> ListFolder(const std::string& folder) {
  std::vector<Entry> entries;
  WIN32_FIND_DATAA data;
  std::string pattern = folder.empty() ? "*" : NativeName(folder) + "\\*";
  Handle search(FindFirstFileA(pattern.c_str(), &data), FindClose);
  if (search.get() == INVALID_HANDLE_VALUE) return entries;
  do {
    std::string name = data.cFileName;
    if (name == "." || name == "..") continue;
    entries.push_back({name, (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0});
  } while (FindNextFileA(search.get(), &data));
  return entries;
}

std::string CurrentFolder() {
  char path[MAX_PATH * 2] = {};
  GetCurrentDirectoryA(sizeof path, path);
  return path;
}

HANDLE ConsoleInput() {
  HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  DWORD mode = 0;
  return GetConsoleMode(input, &mode) ? input : nullptr;
}

void FlushConsoleInput() {
  if (HANDLE input = ConsoleInput()) FlushConsoleInputBuffer(input);
}

// A pseudo-terminal hands the console some input of its own soon after the start (under
// Wine a NUL byte, read as Ctrl+Shift+2). Waits until the input has been quiet for a
// while and drops it, so that what is read back after OpenPlugin is the module's alone.
// Returns the number of events dropped.
int SettleConsoleInput() {
  HANDLE input = ConsoleInput();
  if (!input) return 0;
  int dropped = 0;
  DWORD start = GetTickCount();
  while (GetTickCount() - start < 3000) {
    if (WaitForSingleObject(input, 300) != WAIT_OBJECT_0) break;
    DWORD waiting = 0;
    GetNumberOfConsoleInputEvents(input, &waiting);
    dropped += static_cast<int>(waiting);
    FlushConsoleInputBuffer(input);
  }
  return dropped;
}

std::vector<INPUT_RECORD> ReadConsoleEvents(bool& available) {
  std::vector<INPUT_RECORD> events;
  HANDLE input = ConsoleInput();
  available = input != nullptr;
  if (!input) return events;
  for (;;) {
    DWORD waiting = 0;
    if (!GetNumberOfConsoleInputEvents(input, &waiting) || waiting == 0) break;
    INPUT_RECORD record;
    DWORD read = 0;
    if (!ReadConsoleInputA(input, &record, 1, &read) || read != 1) break;
    events.push_back(record);
  }
  return events;
}

// Under Wine on a pseudo-terminal, the terminal's own width.
int TerminalColumns() {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (GetConsoleScreenBufferInfo(GetStdHandle(STD_OUTPUT_HANDLE), &info) && info.srWindow.Right > info.srWindow.Left)
    return info.srWindow.Right - info.srWindow.Left + 1;
  return 80;
}

bool WriteConsoleEvents(const std::vector<INPUT_RECORD>& events) {
  HANDLE input = ConsoleInput();
  if (!input) return false;
  DWORD written = 0;
  return events.empty() ||
         (WriteConsoleInputA(input, events.data(), static_cast<DWORD>(events.size()), &written) &&
          written == events.size());
}

// ---- the keyboard: the console's input ---------------------------------------------------

struct Keyboard {
  bool saved = false;  // `cooked` holds the console's mode from before the first change
  DWORD cooked = 0;
  bool raw = false;
};

Keyboard keyboard;

void SetKeyboardRaw(bool raw) {
  HANDLE input = ConsoleInput();
  if (!input || raw == keyboard.raw) return;
  if (!keyboard.saved) {
    if (!GetConsoleMode(input, &keyboard.cooked)) return;
    keyboard.saved = true;
  }
  // Ctrl+C stays a signal (ENABLE_PROCESSED_INPUT); no line editing, no echo.
  SetConsoleMode(input, raw ? keyboard.cooked & ~(ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT) : keyboard.cooked);
  keyboard.raw = raw;
  // Wine's console on a terminal reads what is typed only once something has waited on its
  // input; peeking alone (all that the module does) never starts it.
  if (raw) WaitForSingleObject(input, 0);
}

void RestoreKeyboard() {
  HANDLE input = ConsoleInput();
  if (input && keyboard.saved) SetConsoleMode(input, keyboard.cooked);
  keyboard.raw = false;
}

int ReadKey() {
  HANDLE input = ConsoleInput();
  if (!input) return -1;
  for (;;) {
    INPUT_RECORD event;
    DWORD read = 0;
    if (!ReadConsoleInputA(input, &event, 1, &read)) return -1;
    if (read == 1 && KeyOf(event) != 0) return KeyOf(event);
  }
}

std::string ErrorDescription(DWORD code) {
  char text[512] = {};
  DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                nullptr, code, 0, text, sizeof text, nullptr);
  while (length > 0 && (text[length - 1] == '\n' || text[length - 1] == '\r')) text[--length] = 0;
  if (length == 0) return Format("error %u", code);
  CharToOemA(text, text);  // the system's text is ANSI; the host's lines are OEM
  return text;
}

bool LoadModule(const std::string& path, Module& module) {
  bool sandboxed = !host.module.sandboxRoots.empty();
  if (sandboxed && !PrepareSandbox(host.module.sandboxRoots)) {
    Flag("SANDBOX CANNOT BE SET UP: the module is not loaded");
    return false;
  }
  module.library = LoadLibraryA(path.c_str());
  if (!module.library) {
    Flag(Format("LoadLibraryA failed error=%u", GetLastError()));
    return false;
  }
  if (sandboxed && !ModuleIsSandboxed(module.library)) {
    Flag("SANDBOX NOT IN PLACE: the module's CreateDirectoryA is not the guard's; not called");
    UnloadModule(module);
    return false;
  }
  bool ok = true;
  auto resolve = [&](const char* name) -> const void* {
    FARPROC address = GetProcAddress(module.library, name);
    if (!address) {
      Flag(Format("GetProcAddress %s failed", name));
      ok = false;
    }
    return reinterpret_cast<const void*>(address);
  };
  module.setStartupInfo = resolve("SetStartupInfo");
  module.getPluginInfo = resolve("GetPluginInfo");
  module.openPlugin = resolve("OpenPlugin");
  return ok;
}

void UnloadModule(Module& module) {
  if (module.library) FreeLibrary(module.library);
  module.library = nullptr;
}

}  // namespace testhost
