// The stand-in host: plays the host's side of every record and service for the module,
// records every call in a trace, and runs either scripted (a scenario's setup in, a trace
// and a folder tree out) or interactively in a terminal.
//
// Under Windows (and Wine) it loads dorvik.dll with LoadLibraryA and resolves the three
// exports by name; under Linux the module is linked in and the Win32 calls it makes are
// the POSIX stand-in's (platform/stand_in.h).
//
//   testhost [--dll PATH] --lang FILE --case DIR [--case DIR ...]
//       Scripted: for each DIR, reads DIR/setup.txt, runs in DIR/work, and writes
//       DIR/trace.txt and DIR/tree.txt.
//   testhost [--dll PATH] --lang FILE --interactive [--setup FILE] [--text TEXT]
//            [--display FILE] [--trace FILE]
//       Interactive: the current folder is the active panel's folder; the dialog is
//       drawn in the terminal and reads one line (or takes TEXT as typed).

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform.h"
#include "stand_in.h"
#endif

#include "records.h"
#include "stdcall_call.h"

#ifndef _WIN32
// The module's exports, linked in. Declared here as the host sees them (one 32-bit
// argument each, two for OpenPlugin, __stdcall) and not from the module's headers.
extern "C" {
void __attribute__((stdcall)) SetStartupInfo(const void* record);
void __attribute__((stdcall)) GetPluginInfo(void* info);
void* __attribute__((stdcall)) OpenPlugin(int32_t openFrom, int32_t item);
}
#endif

namespace {

const int32_t kModuleNumber = 1097;
const uint32_t kNoPanel = 0xFFFFFFFFu;
const char* const kRegistryBase = "Software\\DorvikTestHost";

// ---- texts in the trace --------------------------------------------------------------

// Bytes outside the printable ASCII range, and '<' itself, are written as <NN> (hex).
std::string Escaped(const std::string& text) {
  std::string out;
  for (unsigned char c : text) {
    if (c < 0x20 || c >= 0x7F || c == '<') {
      char hex[8];
      std::snprintf(hex, sizeof hex, "<%02x>", c);
      out += hex;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

std::string Unescaped(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '<' && i + 3 < text.size() && text[i + 3] == '>') {
      out += static_cast<char>(std::strtol(text.substr(i + 1, 2).c_str(), nullptr, 16));
      i += 3;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::string Quoted(const std::string& text) { return "\"" + Escaped(text) + "\""; }

std::string Format(const char* format, ...) {
  char buffer[4096];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  return buffer;
}

std::string Hex(uint32_t value) { return Format("0x%x", value); }

// ---- the host's state ------------------------------------------------------------------

struct Entry {
  std::string name;
  bool folder = false;
};

struct Answer {
  int32_t index = 2;
  std::string text;
};

struct RegistryValue {
  std::string key;  // below the case's registry base
  std::string name;
  uint32_t type = 0;
  std::string bytes;
};

struct Setup {
  std::string name;
  std::string rootKey = "Plugins";  // below the case's registry base
  std::vector<RegistryValue> values;
  bool pluginPanel = false;
  int32_t cursor = 0;
  int32_t top = 0;
  std::vector<Entry> before;        // folders and files made before the module is loaded
  std::vector<std::string> calls;
  std::deque<Answer> answers;
};

struct Host {
  bool interactive = false;
  FILE* display = stdout;
  std::string presetText;  // interactive: the text typed into the dialog, when given
  bool hasPresetText = false;

  std::vector<std::string> trace;
  std::vector<std::string> messages;  // the language file's texts, by number
  std::string noMessage;              // what an unknown number gets

  Setup setup;
  std::string rootKey;  // the full path handed over in the start-up record

  // The active panel as last read: ".." first, then the folder's entries.
  std::vector<Entry> panel;
  int32_t current = 0;
  int32_t top = 0;
  std::deque<std::vector<HostPanelItemRecord>> panelRecords;  // kept for the whole run

  int screens = 0;              // handles given out by SaveScreenArea
  std::set<uint32_t> openScreens;

  std::map<const char*, int> menuLists;  // menu string lists seen, numbered from 1

  std::string tracePath;  // where the trace goes when the run ends early
} host;

void Trace(const std::string& line) { host.trace.push_back(line); }

int terminalEventsDropped = 0;  // console input of the terminal itself, dropped at the start

bool WriteFile(const std::string& path, const std::string& content) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  std::fwrite(content.data(), 1, content.size(), file);
  std::fclose(file);
  return true;
}

void WriteTrace() {
  if (host.tracePath.empty()) return;
  std::string text;
  for (const std::string& line : host.trace) text += line + "\n";
  WriteFile(host.tracePath, text);
}

// Ends the run at once, keeping the trace so far.
[[noreturn]] void Abandon(const std::string& why) {
  Trace("ABANDONED " + why);
  WriteTrace();
  std::fflush(nullptr);
  std::_Exit(3);
}

// ---- the platform under the host ---------------------------------------------------------

#ifdef _WIN32

LONG WINAPI OnCrash(EXCEPTION_POINTERS* info) {
  Abandon(Format("exception %s at %p", Hex(info->ExceptionRecord->ExceptionCode).c_str(),
                 info->ExceptionRecord->ExceptionAddress));
}

void InitPlatform() {
  // A console host's file functions take names in the console's (OEM) code page.
  SetFileApisToOEM();
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
  SetUnhandledExceptionFilter(OnCrash);
}

std::string CodePages() { return Format("oem=%u ansi=%u", GetOEMCP(), GetACP()); }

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
  HKEY key = nullptr;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                      nullptr) != ERROR_SUCCESS)
    return false;
  LONG result = ERROR_SUCCESS;
  if (!value.name.empty() || value.type != 0xFFFFFFFFu)
    result = RegSetValueExA(key, value.name.c_str(), 0, value.type,
                            reinterpret_cast<const BYTE*>(value.bytes.data()),
                            static_cast<DWORD>(value.bytes.size()));
  RegCloseKey(key);
  return result == ERROR_SUCCESS;
}

bool ChangeFolder(const std::string& path) { return SetCurrentDirectoryA(path.c_str()) != 0; }

std::string NativeName(std::string name) {
  std::replace(name.begin(), name.end(), '/', '\\');
  return name;
}

bool MakeFolder(const std::string& name) {
  return CreateDirectoryA(NativeName(name).c_str(), nullptr) ||
         GetLastError() == ERROR_ALREADY_EXISTS;
}

bool MakeFile(const std::string& name) {
  HANDLE file = CreateFileA(NativeName(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  CloseHandle(file);
  return true;
}

std::vector<Entry> ListFolder(const std::string& folder) {
  std::vector<Entry> entries;
  WIN32_FIND_DATAA data;
  std::string pattern = folder.empty() ? "*" : NativeName(folder) + "\\*";
  HANDLE search = FindFirstFileA(pattern.c_str(), &data);
  if (search == INVALID_HANDLE_VALUE) return entries;
  do {
    std::string name = data.cFileName;
    if (name == "." || name == "..") continue;
    entries.push_back({name, (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0});
  } while (FindNextFileA(search, &data));
  FindClose(search);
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

std::string ErrorDescription(DWORD code) {
  char text[512] = {};
  DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                nullptr, code, 0, text, sizeof text, nullptr);
  while (length > 0 && (text[length - 1] == '\n' || text[length - 1] == '\r')) text[--length] = 0;
  return length ? std::string(text) : Format("error %u", code);
}

struct Module {
  HMODULE library = nullptr;
  const void* setStartupInfo = nullptr;
  const void* getPluginInfo = nullptr;
  const void* openPlugin = nullptr;
};

bool LoadModule(const std::string& path, Module& module) {
  module.library = LoadLibraryA(path.c_str());
  if (!module.library) {
    Trace(Format("LoadLibraryA failed error=%u", GetLastError()));
    return false;
  }
  bool ok = true;
  auto resolve = [&](const char* name) -> const void* {
    FARPROC address = GetProcAddress(module.library, name);
    if (!address) {
      Trace(Format("GetProcAddress %s failed", name));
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

#else  // the Linux build, over the stand-in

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

struct Module {
  const void* setStartupInfo = nullptr;
  const void* getPluginInfo = nullptr;
  const void* openPlugin = nullptr;
};

bool LoadModule(const std::string&, Module& module) {
  module.setStartupInfo = reinterpret_cast<const void*>(&SetStartupInfo);
  module.getPluginInfo = reinterpret_cast<const void*>(&GetPluginInfo);
  module.openPlugin = reinterpret_cast<const void*>(&OpenPlugin);
  return true;
}

void UnloadModule(Module&) {}

#endif

// The panel order: ".." first, then folders, then files, each in byte order.
std::vector<Entry> SortedListing(std::vector<Entry> entries) {
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    if (a.folder != b.folder) return a.folder;
    return a.name < b.name;
  });
  return entries;
}

// Every folder and file below `folder`, one line each, '/' between names, folders ending
// in '/', in byte order.
void CollectTree(const std::string& folder, const std::string& prefix,
                 std::vector<std::string>& lines) {
  for (const Entry& entry : ListFolder(folder)) {
    std::string name = prefix + entry.name;
    if (entry.folder) {
      lines.push_back(name + "/");
      CollectTree(folder.empty() ? entry.name : folder + "/" + entry.name, name + "/", lines);
    } else {
      lines.push_back(name);
    }
  }
}

std::vector<std::string> Tree() {
  std::vector<std::string> lines;
  CollectTree("", "", lines);
  std::sort(lines.begin(), lines.end());
  return lines;
}

// ---- drawing (interactive mode) ------------------------------------------------------------

void Draw(const std::string& text) {
#ifdef _WIN32
  // On a console, the host's texts are in the OEM code page, whatever the console's
  // output page is set to.
  HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD mode = 0;
  if (host.display == stdout && GetConsoleMode(output, &mode)) {
    std::fflush(stdout);
    int length = MultiByteToWideChar(CP_OEMCP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::vector<wchar_t> wide(length > 0 ? length : 1);
    MultiByteToWideChar(CP_OEMCP, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
    DWORD written = 0;
    WriteConsoleW(output, wide.data(), static_cast<DWORD>(length), &written, nullptr);
    return;
  }
#endif
  std::fwrite(text.data(), 1, text.size(), host.display);
  std::fflush(host.display);
}

void DrawBox(const std::string& title, const std::vector<std::string>& lines,
             const std::string& buttons) {
  size_t width = std::max(title.size() + 4, buttons.size());
  for (const std::string& line : lines) width = std::max(width, line.size());
  width += 4;
  std::string top = "+" + std::string(width - 2, '-') + "+";
  if (!title.empty()) top.replace((width - title.size() - 2) / 2, title.size() + 2, " " + title + " ");
  std::string out = top + "\n";
  for (const std::string& line : lines)
    out += "| " + line + std::string(width - 4 - line.size(), ' ') + " |\n";
  size_t pad = (width - 2 - buttons.size()) / 2;
  out += "|" + std::string(pad, ' ') + buttons + std::string(width - 2 - pad - buttons.size(), ' ') +
         "|\n";
  out += "+" + std::string(width - 2, '-') + "+\n";
  Draw(out);
}

void DrawPanel(const std::string& why) {
  std::string out = "Active panel: " + CurrentFolder() + "  (" + why + ")\n";
  for (size_t i = 0; i < host.panel.size(); ++i) {
    const Entry& entry = host.panel[i];
    out += (static_cast<int32_t>(i) == host.current ? " > " : "   ") + entry.name;
    if (entry.folder) out += std::string(entry.name.size() < 30 ? 30 - entry.name.size() : 1, ' ') + "<DIR>";
    out += "\n";
  }
  Draw(out);
}

// Draws the dialog's items on a grid of its size: frames, texts and edit fields.
void DrawDialog(int32_t width, int32_t height, HostDialogItemRecord* items, int32_t count) {
  width = std::clamp(width, 10, 200);
  height = std::clamp(height, 3, 60);
  std::vector<std::string> grid(height, std::string(width, ' '));
  auto put = [&](int32_t x, int32_t y, const std::string& text) {
    if (y < 0 || y >= height) return;
    for (size_t i = 0; i < text.size(); ++i)
      if (x + static_cast<int32_t>(i) >= 0 && x + static_cast<int32_t>(i) < width)
        grid[y][x + i] = text[i];
  };
  for (int32_t i = 0; i < count; ++i) {
    HostDialogItemRecord& item = items[i];
    std::string text(item.text, strnlen(item.text, sizeof item.text));
    if (item.type == 3 || item.type == 2) {  // a frame, its title in the top edge
      for (int32_t x = item.x1; x <= item.x2; ++x) put(x, item.y1, "="), put(x, item.y2, "=");
      for (int32_t y = item.y1; y <= item.y2; ++y) put(item.x1, y, "|"), put(item.x2, y, "|");
      put(item.x1, item.y1, "+"), put(item.x2, item.y1, "+");
      put(item.x1, item.y2, "+"), put(item.x2, item.y2, "+");
      if (!text.empty())
        put(item.x1 + (item.x2 - item.x1 + 1 - static_cast<int32_t>(text.size()) - 2) / 2,
            item.y1, " " + text + " ");
    } else if (item.type == 4) {  // an edit field
      int32_t fieldWidth = item.x2 - item.x1 + 1;
      std::string shown = text.size() > static_cast<size_t>(fieldWidth)
                              ? text.substr(text.size() - fieldWidth)
                              : text + std::string(fieldWidth - text.size(), '_');
      put(item.x1, item.y1, shown);
    } else {
      put(item.x1, item.y1, text);
    }
  }
  std::string out;
  for (std::string row : grid) {
    row.erase(row.find_last_not_of(' ') + 1);
    out += row + "\n";
  }
  Draw(out);
}

// ---- the language file -----------------------------------------------------------------------

// The host's format: a first line .Language=..., then one double-quoted text per line in
// message-number order; lines beginning with // and empty lines are skipped.
bool LoadLanguage(const std::string& path) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) {
    std::fprintf(stderr, "testhost: cannot read the language file %s\n", path.c_str());
    return false;
  }
  std::string content;
  char buffer[4096];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) content.append(buffer, got);
  std::fclose(file);
  if (content.compare(0, 3, "\xEF\xBB\xBF") == 0) content.erase(0, 3);
  bool header = false;
  size_t start = 0;
  int lineNumber = 0;
  while (start < content.size()) {
    size_t end = content.find('\n', start);
    if (end == std::string::npos) end = content.size();
    std::string line = content.substr(start, end - start);
    start = end + 1;
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line.compare(first, 2, "//") == 0) continue;
    line = line.substr(first);
    if (!header) {
      if (line.compare(0, 10, ".Language=") != 0) {
        std::fprintf(stderr, "testhost: %s:%d: expected .Language=\n", path.c_str(), lineNumber);
        return false;
      }
      header = true;
      continue;
    }
    size_t last = line.find_last_of('"');
    if (line[0] != '"' || last == 0) {
      std::fprintf(stderr, "testhost: %s:%d: expected a quoted text\n", path.c_str(), lineNumber);
      return false;
    }
    host.messages.push_back(line.substr(1, last - 1));
  }
  if (!header) {
    std::fprintf(stderr, "testhost: %s: no .Language= line\n", path.c_str());
    return false;
  }
  return true;
}

// How a text pointer the module handed over shows in the trace: msgN when it is the text
// this host gave out for number N, otherwise the text itself.
std::string TextArgument(const char* text) {
  if (text == nullptr) return "null";
  for (size_t i = 0; i < host.messages.size(); ++i)
    if (text == host.messages[i].c_str()) return "msg" + std::to_string(i);
  return Quoted(text);
}

std::string ModuleArgument(int32_t moduleNumber) {
  return moduleNumber == kModuleNumber ? "" : Format(" module=%d!", moduleNumber);
}

// ---- the panel ---------------------------------------------------------------------------------

void ReadPanel() {
  std::string currentName =
      host.current >= 0 && host.current < static_cast<int32_t>(host.panel.size())
          ? host.panel[host.current].name
          : "";
  host.panel.clear();
  host.panel.push_back({"..", true});
  for (const Entry& entry : SortedListing(ListFolder(""))) host.panel.push_back(entry);
  // The cursor stays on the entry it was on, as a file panel's does.
  for (size_t i = 0; i < host.panel.size(); ++i)
    if (!currentName.empty() && host.panel[i].name == currentName) host.current = static_cast<int32_t>(i);
  host.current = std::clamp<int32_t>(host.current, 0, static_cast<int32_t>(host.panel.size()) - 1);
}

std::string PanelName(int32_t index) {
  if (index < 0 || index >= static_cast<int32_t>(host.panel.size())) return "(none)";
  return Quoted(host.panel[index].name);
}

// ---- the services, each __stdcall --------------------------------------------------------------

int32_t WINAPI ShowDialog(int32_t moduleNumber, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                          const char* helpTopic, void* itemsAddress, int32_t count) {
  DWORD error = LastError();
  Trace(Format("ShowDialog%s rect=%d,%d,%d,%d help=%s count=%d", ModuleArgument(moduleNumber).c_str(),
               x1, y1, x2, y2, TextArgument(helpTopic).c_str(), count));
  auto* items = static_cast<HostDialogItemRecord*>(itemsAddress);
  int32_t edit = -1;
  for (int32_t i = 0; i < count && i < 64; ++i) {
    const HostDialogItemRecord& item = items[i];
    std::string selected = Hex(item.selected);
    if ((item.flags & 0x40000) && item.selected >= 0x10000)
      selected = Quoted(reinterpret_cast<const char*>(static_cast<uintptr_t>(item.selected)));
    size_t length = strnlen(item.text, sizeof item.text);
    Trace(Format("  item%d type=%d x1=%d y1=%d x2=%d y2=%d focus=%d selected=%s flags=%s default=%d "
                 "text=%s%s",
                 i, item.type, item.x1, item.y1, item.x2, item.y2, item.focus, selected.c_str(),
                 Hex(item.flags).c_str(), item.defaultButton,
                 Quoted(std::string(item.text, length)).c_str(),
                 length == sizeof item.text ? " UNTERMINATED" : ""));
    if (item.type == 4 && edit < 0) edit = i;
  }
  Answer answer;
  if (host.interactive) {
    int32_t width = x2 > 0 ? x2 : 76, height = y2 > 0 ? y2 : 6;
    if (host.hasPresetText) {
      if (edit >= 0) {
        std::snprintf(items[edit].text, sizeof items[edit].text, "%s", host.presetText.c_str());
      }
      DrawDialog(width, height, items, count);
      Draw("(the text is typed, then Enter)\n\n");
      answer.text = host.presetText;
      host.hasPresetText = false;
    } else {
      DrawDialog(width, height, items, count);
#ifdef _WIN32
      Draw("Type the folder name and press Enter (Enter alone closes it with nothing typed):\n> ");
#else
      Draw("Type the folder name and press Enter (Ctrl-D closes the dialog as Escape does):\n> ");
#endif
      char line[1024];
      bool got = std::fgets(line, sizeof line, stdin) != nullptr;
      SettleConsoleInput();  // the rest of the keys that typed the line
      if (!got) {
        answer.index = -1;
      } else {
        std::string text = line;
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
        if (!text.empty() && text[0] == '\x1b') answer.index = -1;
        answer.text = text;
      }
      Draw(answer.index < 0 ? "\n(the dialog is closed as by Escape)\n\n" : "\n");
    }
  } else if (!host.setup.answers.empty()) {
    answer = host.setup.answers.front();
    host.setup.answers.pop_front();
  } else {
    Trace("  NO ANSWER LEFT: closed with Escape");
    answer.index = -1;
  }
  if (answer.index >= 0 && edit >= 0) {
    std::snprintf(items[edit].text, sizeof items[edit].text, "%s", answer.text.c_str());
    Trace(Format("  -> %d typed=%s", answer.index, Quoted(items[edit].text).c_str()));
  } else {
    Trace(Format("  -> %d", answer.index));
  }
  SetLastErrorValue(error);
  return answer.index;
}

int32_t WINAPI ShowMessage(int32_t moduleNumber, uint32_t flags, const char* helpTopic,
                           const char* const* items, int32_t count, int32_t buttons) {
  DWORD error = LastError();  // first of all: the code the host describes
  std::string line = Format("ShowMessage%s flags=%u help=%s items=", ModuleArgument(moduleNumber).c_str(),
                            flags, TextArgument(helpTopic).c_str());
  for (int32_t i = 0; i < count && i < 64; ++i) line += (i ? "," : "") + TextArgument(items[i]);
  line += Format(" count=%d buttons=%d", count, buttons);
  if (flags & 2) line += Format(" lasterror=%u", error);
  Trace(line);
  if (host.interactive && count > 0 && items) {
    std::vector<std::string> lines;
    int32_t textCount = count - std::max(buttons, 0);
    for (int32_t i = 1; i < textCount; ++i) lines.push_back(items[i] ? items[i] : "");
    if (flags & 2) lines.push_back(ErrorDescription(error) + Format(" (%u)", error));
    std::string buttonRow;
    for (int32_t i = std::max(textCount, 1); i < count; ++i)
      buttonRow += std::string(buttonRow.empty() ? "" : " ") + "[ " + (items[i] ? items[i] : "") + " ]";
    DrawBox(items[0] ? items[0] : "", lines, buttonRow);
    Draw("\n");
  }
  SetLastErrorValue(error);
  return 0;
}

const char* WINAPI LookupMessage(int32_t moduleNumber, int32_t number) {
  DWORD error = LastError();
  Trace(Format("LookupMessage%s %d", ModuleArgument(moduleNumber).c_str(), number));
  const char* text = host.noMessage.c_str();
  if (number >= 0 && number < static_cast<int32_t>(host.messages.size()))
    text = host.messages[number].c_str();
  else
    Trace("  -> no such message");
  SetLastErrorValue(error);  // a lookup leaves the last-error value alone
  return text;
}

int32_t WINAPI PanelControl(void* panel, int32_t command, void* parameter) {
  DWORD error = LastError();
  uint32_t handle = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(panel));
  std::string prefix = "PanelControl" + (handle == kNoPanel ? std::string() : " panel=" + Hex(handle) + "!");
  uint32_t value = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(parameter));
  switch (command) {
    case 1: {  // GetActivePanelInfo
      auto* info = static_cast<HostPanelInfoRecord*>(parameter);
      std::memset(info, 0, sizeof *info);
      host.panelRecords.emplace_back(host.panel.size());
      std::vector<HostPanelItemRecord>& records = host.panelRecords.back();
      for (size_t i = 0; i < host.panel.size(); ++i) {
        std::memset(&records[i], 0, sizeof records[i]);
        records[i].fileAttributes = host.panel[i].folder ? 0x10 : 0x20;
        std::snprintf(records[i].fileName, sizeof records[i].fileName, "%s",
                      host.panel[i].name.c_str());
      }
      info->structSize = sizeof *info;
      info->plugin = host.setup.pluginPanel ? 1 : 0;
      info->visible = 1;
      info->focus = 1;
      info->items = records.data();
      info->itemCount = static_cast<int32_t>(records.size());
      info->currentItem = host.current;
      info->topItem = host.top;
      Trace(Format("%s GetActivePanelInfo -> plugin=%d count=%d current=%d top=%d", prefix.c_str(),
                   info->plugin, info->itemCount, info->currentItem, info->topItem));
      break;
    }
    case 3:
    case 4:
      Trace(Format("%s %s %s", prefix.c_str(), command == 3 ? "UpdateActivePanel" : "UpdateOtherPanel",
                   value <= 0xFFFF ? std::to_string(value).c_str() : Hex(value).c_str()));
      if (command == 3) ReadPanel();
      break;
    case 5: {
      if (parameter == nullptr) {
        Trace(prefix + " RedrawActivePanel null");
        break;
      }
      auto* redraw = static_cast<HostPanelRedrawRecord*>(parameter);
      host.current = redraw->currentItem;
      host.top = redraw->topItem;
      Trace(Format("%s RedrawActivePanel current=%d top=%d %s", prefix.c_str(), redraw->currentItem,
                   redraw->topItem, PanelName(redraw->currentItem).c_str()));
      if (host.interactive) DrawPanel("redrawn");
      break;
    }
    case 6:
      Trace(prefix + " RedrawOtherPanel " + (parameter ? Hex(value) : "null"));
      break;
    default:
      Trace(Format("%s command=%d parameter=%s", prefix.c_str(), command, Hex(value).c_str()));
  }
  SetLastErrorValue(error);
  return 1;
}

void* WINAPI SaveScreenArea(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  DWORD error = LastError();
  uint32_t handle = 0x5C000000u + static_cast<uint32_t>(++host.screens);
  host.openScreens.insert(handle);
  Trace(Format("SaveScreenArea %d,%d,%d,%d -> h%d", x1, y1, x2, y2, host.screens));
  SetLastErrorValue(error);
  return reinterpret_cast<void*>(static_cast<uintptr_t>(handle));
}

void WINAPI RestoreScreenArea(void* screen) {
  DWORD error = LastError();
  uint32_t handle = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(screen));
  if (host.openScreens.erase(handle))
    Trace(Format("RestoreScreenArea h%u", handle - 0x5C000000u));
  else
    Trace("RestoreScreenArea unknown " + Hex(handle) + "!");
  SetLastErrorValue(error);
}

// Services of the record the module has no business calling.
template <int Offset>
void WINAPI UnexpectedService() {
  Abandon(Format("the module called the service at offset %d", Offset));
}

// ---- scripted mode -----------------------------------------------------------------------------

std::vector<std::string> Words(const std::string& line, size_t limit) {
  std::vector<std::string> words;
  size_t start = 0;
  while (start < line.size() && words.size() + 1 < limit) {
    size_t end = line.find(' ', start);
    if (end == std::string::npos) end = line.size();
    words.push_back(line.substr(start, end - start));
    start = end + 1;
  }
  if (start <= line.size() && words.size() + 1 == limit) words.push_back(line.substr(std::min(start, line.size())));
  return words;
}

std::string HexBytes(const std::string& hex) {
  std::string bytes;
  if (hex == "-") return bytes;
  for (size_t i = 0; i + 1 < hex.size(); i += 2)
    bytes += static_cast<char>(std::strtol(hex.substr(i, 2).c_str(), nullptr, 16));
  return bytes;
}

// setup.txt, one statement a line (names and texts with <NN> escapes):
//   name CASE                 the case's name, which keys its registry
//   rootkey PATH              rootKey below the case's registry key (default Plugins)
//   reg KEY NAME TYPE HEX     a registry value below the case's key; HEX is - for none
//   panel files|plugin        the kind of the active panel
//   cursor N / top N          the panel's current and top items before the first request
//   dir NAME / file NAME      made before the module is loaded ('/' separates folders)
//   call SetStartupInfo|GetPluginInfo|OpenPlugin
//   answer INDEX TEXT         what the next ShowDialog returns and leaves in the edit item
bool ReadSetup(const std::string& path, Setup& setup) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  char buffer[8192];
  while (std::fgets(buffer, sizeof buffer, file)) {
    std::string line = buffer;
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> words = Words(line, 2);
    const std::string& verb = words[0];
    std::string rest = words.size() > 1 ? words[1] : "";
    if (verb == "name") {
      setup.name = rest;
    } else if (verb == "rootkey") {
      setup.rootKey = Unescaped(rest);
    } else if (verb == "reg") {
      std::vector<std::string> parts = Words(rest, 4);
      if (parts.size() != 4) {
        std::fclose(file);
        return false;
      }
      setup.values.push_back({Unescaped(parts[0]), Unescaped(parts[1]),
                              static_cast<uint32_t>(std::strtoul(parts[2].c_str(), nullptr, 0)),
                              HexBytes(parts[3])});
    } else if (verb == "panel") {
      setup.pluginPanel = rest == "plugin";
    } else if (verb == "cursor") {
      setup.cursor = std::atoi(rest.c_str());
    } else if (verb == "top") {
      setup.top = std::atoi(rest.c_str());
    } else if (verb == "dir" || verb == "file") {
      setup.before.push_back({Unescaped(rest), verb == "dir"});
    } else if (verb == "call") {
      setup.calls.push_back(rest);
    } else if (verb == "answer" && !rest.empty()) {
      std::vector<std::string> parts = Words(rest, 2);
      setup.answers.push_back({std::atoi(parts[0].c_str()), parts.size() > 1 ? Unescaped(parts[1]) : ""});
    } else {
      std::fprintf(stderr, "testhost: %s: unknown or incomplete statement: %s\n", path.c_str(),
                   line.c_str());
      std::fclose(file);
      return false;
    }
  }
  std::fclose(file);
  if (setup.calls.empty()) setup.calls = {"SetStartupInfo", "OpenPlugin"};
  return true;
}

bool PrepareFolders(const Setup& setup) {
  for (const Entry& entry : setup.before) {
    // Parents first.
    for (size_t slash = entry.name.find('/'); slash != std::string::npos;
         slash = entry.name.find('/', slash + 1))
      if (!MakeFolder(entry.name.substr(0, slash))) return false;
    if (!(entry.folder ? MakeFolder(entry.name) : MakeFile(entry.name))) return false;
  }
  return true;
}

std::string StackResult(int32_t delta) {
  return delta == 0 ? "stack=ok" : Format("STACK MISMATCH delta=%d", delta);
}

HostStartupRecord startupRecord;

void FillStartupRecord(const std::string& modulePath) {
  std::memset(&startupRecord, 0, sizeof startupRecord);
  startupRecord.structSize = sizeof startupRecord;
  std::snprintf(startupRecord.moduleName, sizeof startupRecord.moduleName, "%s", modulePath.c_str());
  startupRecord.moduleNumber = kModuleNumber;
  startupRecord.rootKey = host.rootKey.c_str();
  startupRecord.menu = reinterpret_cast<void*>(&UnexpectedService<272>);
  startupRecord.showDialog = reinterpret_cast<void*>(&ShowDialog);
  startupRecord.showMessage = reinterpret_cast<void*>(&ShowMessage);
  startupRecord.lookupMessage = reinterpret_cast<void*>(&LookupMessage);
  startupRecord.panelControl = reinterpret_cast<void*>(&PanelControl);
  startupRecord.saveScreenArea = reinterpret_cast<void*>(&SaveScreenArea);
  startupRecord.restoreScreenArea = reinterpret_cast<void*>(&RestoreScreenArea);
  void* traps[] = {
      reinterpret_cast<void*>(&UnexpectedService<300>), reinterpret_cast<void*>(&UnexpectedService<304>),
      reinterpret_cast<void*>(&UnexpectedService<308>), reinterpret_cast<void*>(&UnexpectedService<312>),
      reinterpret_cast<void*>(&UnexpectedService<316>), reinterpret_cast<void*>(&UnexpectedService<320>),
      reinterpret_cast<void*>(&UnexpectedService<324>), reinterpret_cast<void*>(&UnexpectedService<328>),
      reinterpret_cast<void*>(&UnexpectedService<332>)};
  for (size_t i = 0; i < sizeof traps / sizeof traps[0]; ++i) startupRecord.moreServices[i] = traps[i];
}

void CallSetStartupInfo(const Module& module) {
  Trace("> SetStartupInfo");
  HostStartupRecord before = startupRecord;
  uint32_t arguments[] = {static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&startupRecord))};
  int32_t delta = 0;
  CallStdcall(module.setStartupInfo, arguments, 1, &delta);
  bool unchanged = std::memcmp(&before, &startupRecord, sizeof before) == 0;
  Trace("< SetStartupInfo " + StackResult(delta) + (unchanged ? "" : " RECORD CHANGED"));
}

void CallGetPluginInfo(const Module& module) {
  Trace("> GetPluginInfo");
  HostPluginInfoRecord info;
  std::memset(&info, 0xA5, sizeof info);
  uint32_t arguments[] = {static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&info))};
  int32_t delta = 0;
  CallStdcall(module.getPluginInfo, arguments, 1, &delta);
  auto word = [](uint32_t value) { return value == 0xA5A5A5A5u ? std::string("kept") : std::to_string(value); };
  std::string list = "null";
  std::string entries;
  if (info.menuStringList != nullptr && info.menuStringList != reinterpret_cast<const char* const*>(0xA5A5A5A5u)) {
    const char* key = reinterpret_cast<const char*>(info.menuStringList);
    if (!host.menuLists.count(key)) host.menuLists[key] = static_cast<int>(host.menuLists.size()) + 1;
    list = "L" + std::to_string(host.menuLists[key]);
    for (int32_t i = 0; i < info.menuStringCount && i < 16; ++i)
      entries += (i ? "," : "") + TextArgument(info.menuStringList[i]);
    list += "[" + entries + "]";
  }
  Trace(Format("< GetPluginInfo size=%s w4=%s w8=%s w12=%s n16=%s list=%s n24=%s w28=%s n32=%s w36=%s %s",
               word(info.structSize).c_str(), word(info.word4).c_str(), word(info.word8).c_str(),
               word(info.list12).c_str(), word(info.count16).c_str(), list.c_str(),
               word(static_cast<uint32_t>(info.menuStringCount)).c_str(), word(info.list28).c_str(),
               word(info.count32).c_str(), word(info.word36).c_str(), StackResult(delta).c_str()));
}

std::string EventText(const INPUT_RECORD& event) {
  if (host.interactive && event.EventType == KEY_EVENT) {
    const KEY_EVENT_RECORD& key = event.Event.KeyEvent;
    std::string name = key.wVirtualKeyCode == 0xBE   ? "."
                       : key.wVirtualKeyCode == 0x76 ? "F7"
                       : key.wVirtualKeyCode == 0x1B ? "Esc"
                                                     : Hex(key.wVirtualKeyCode);
    std::string event_text = Format("ConsoleInput %s%s %s", key.dwControlKeyState & 0x8 ? "Ctrl+" : "",
                                    name.c_str(), key.bKeyDown ? "down" : "up");
    return event_text;
  }
  if (event.EventType != KEY_EVENT) return Format("ConsoleInput event type=%u", event.EventType);
  const KEY_EVENT_RECORD& key = event.Event.KeyEvent;
  return Format("ConsoleInput key down=%d vk=%s scan=%s char=%d ctrl=%s", key.bKeyDown,
                Hex(key.wVirtualKeyCode).c_str(), Hex(key.wVirtualScanCode).c_str(),
                static_cast<unsigned char>(key.uChar.AsciiChar), Hex(key.dwControlKeyState).c_str());
}

void CallOpenPlugin(const Module& module) {
  FlushConsoleInput();
  Trace("> OpenPlugin 1 0");
  uint32_t arguments[] = {1, 0};
  int32_t delta = 0;
  uint32_t result = CallStdcall(module.openPlugin, arguments, 2, &delta);
  Trace(Format("< OpenPlugin -> %d %s", static_cast<int32_t>(result), StackResult(delta).c_str()));
  // What the module queued into the console input, as the host reads it next.
  bool available = false;
  std::vector<INPUT_RECORD> events = ReadConsoleEvents(available);
  if (!available) Trace("# no console: the input events cannot be read back");
  for (const INPUT_RECORD& event : events) Trace(EventText(event));
  if (!host.openScreens.empty()) Trace(Format("SCREEN NOT RESTORED (%zu)", host.openScreens.size()));
  host.openScreens.clear();
}

void ResetHost() {
  host.trace.clear();
  host.panel.clear();
  host.panelRecords.clear();
  host.current = 0;
  host.top = 0;
  host.screens = 0;
  host.openScreens.clear();
  host.menuLists.clear();
}

// Applies the setup's registry values and folders, reads the panel, loads the module and
// makes the calls. False when the setup itself failed.
bool RunCalls(const std::string& modulePath) {
  const Setup& setup = host.setup;
  Trace("# host codepages " + CodePages());
  if (terminalEventsDropped)
    Trace(Format("# %d console input events of the terminal dropped at the start", terminalEventsDropped));
  ClearRegistry(setup.name);
  host.rootKey = CaseRegistryPath(setup.name) + "\\" + setup.rootKey;
  for (const RegistryValue& value : setup.values)
    if (!SetRegistryValue(setup.name, value)) {
      Trace("SETUP FAILED: registry value " + Escaped(value.key + "\\" + value.name));
      return false;
    }
  if (!PrepareFolders(setup)) {
    Trace("SETUP FAILED: folders");
    return false;
  }
  ReadPanel();
  host.current = std::clamp<int32_t>(setup.cursor, 0, static_cast<int32_t>(host.panel.size()) - 1);
  host.top = setup.top;
  Module module;
  if (!LoadModule(modulePath, module)) return true;
  FillStartupRecord(modulePath);
  for (const std::string& call : setup.calls) {
    if (call == "SetStartupInfo")
      CallSetStartupInfo(module);
    else if (call == "GetPluginInfo")
      CallGetPluginInfo(module);
    else if (call == "OpenPlugin")
      CallOpenPlugin(module);
    else
      Trace("UNKNOWN CALL " + call);
  }
  UnloadModule(module);
  ClearRegistry(setup.name);
  return true;
}

int RunCase(const std::string& caseFolder, const std::string& modulePath) {
  ResetHost();
#ifdef _WIN32
  const std::string separator = "\\";
#else
  const std::string separator = "/";
#endif
  host.tracePath = caseFolder + separator + "trace.txt";
  host.setup = Setup();
  if (!ReadSetup(caseFolder + separator + "setup.txt", host.setup)) {
    Trace("SETUP FAILED: cannot read setup.txt");
    WriteTrace();
    return 1;
  }
  if (host.setup.name.empty()) host.setup.name = "case";
  std::string work = caseFolder + separator + "work";
  MakeFolder(work);
  if (!ChangeFolder(work)) {
    Trace("SETUP FAILED: cannot enter " + work);
    WriteTrace();
    return 1;
  }
  bool ok = RunCalls(modulePath);
  std::string tree;
  for (const std::string& line : Tree()) tree += Escaped(line) + "\n";
  ChangeFolder(caseFolder);
  WriteFile(caseFolder + separator + "tree.txt", tree);
  WriteTrace();
  return ok ? 0 : 1;
}

// ---- interactive mode --------------------------------------------------------------------------

int RunInteractive(const std::string& modulePath, const std::string& setupPath, const std::string& tracePath) {
  ResetHost();
  host.interactive = true;
  host.tracePath = tracePath;
  host.setup = Setup();
  if (!setupPath.empty() && !ReadSetup(setupPath, host.setup)) {
    std::fprintf(stderr, "testhost: cannot read %s\n", setupPath.c_str());
    return 2;
  }
  if (host.setup.name.empty()) host.setup.name = "interactive";
  if (host.setup.calls.empty()) host.setup.calls = {"SetStartupInfo", "OpenPlugin"};
  std::vector<std::string> before = Tree();
  if (!RunCalls(modulePath)) {
    std::fprintf(stderr, "testhost: the setup failed\n");
    WriteTrace();
    return 1;
  }
  for (const std::string& line : host.trace)
    if (line.find("STACK MISMATCH") != std::string::npos || line.find("CHANGED") != std::string::npos ||
        line.find("failed") != std::string::npos)
      Draw("host: " + line + "\n");
  bool handOff = false;
  for (const std::string& line : host.trace) {
    if (line.compare(0, 12, "ConsoleInput") != 0) continue;
    if (!handOff) Draw("The panel is another plug-in's: the module queued keys, which the host reads next:\n");
    handOff = true;
    Draw("  " + line.substr(13) + "\n");
  }
  Draw("\n");
  // The folders made: what is in the folder now and was not before.
  std::set<std::string> old(before.begin(), before.end());
  std::string made;
  for (const std::string& line : Tree()) {
    if (old.count(line)) continue;
    std::string name = line.back() == '/' ? line.substr(0, line.size() - 1) : line;
    size_t depth = std::count(name.begin(), name.end(), '/');
    size_t slash = name.rfind('/');
    made += std::string(2 * depth + 2, ' ') + (slash == std::string::npos ? name : name.substr(slash + 1)) + "\n";
  }
  Draw(made.empty() ? "No folder was made.\n" : "Folders made:\n" + made);
  WriteTrace();
  return 0;
}

// ---- the stack check's own check ---------------------------------------------------------------

uint32_t WINAPI SumStdcall(uint32_t a, uint32_t b) { return a + b; }
extern "C" __attribute__((cdecl, noinline)) uint32_t SumCdecl(uint32_t a, uint32_t b) { return a * b; }

// The helper must report a callee that leaves its arguments on the stack, and only that.
int CheckStackCheck() {
  uint32_t arguments[] = {6, 7};
  int32_t stdcallDelta = 1, cdeclDelta = 1;
  uint32_t sum = CallStdcall(reinterpret_cast<const void*>(&SumStdcall), arguments, 2, &stdcallDelta);
  uint32_t product = CallStdcall(reinterpret_cast<const void*>(&SumCdecl), arguments, 2, &cdeclDelta);
  bool ok = sum == 13 && stdcallDelta == 0 && product == 42 && cdeclDelta == -8;
  std::printf("__stdcall callee: result %u, stack delta %d; __cdecl callee: result %u, stack delta %d: %s\n",
              sum, stdcallDelta, product, cdeclDelta, ok ? "as expected" : "WRONG");
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string(argv[1]) == "--check-stack-check") return CheckStackCheck();
  std::string modulePath, languagePath, setupPath, tracePath, displayPath;
  std::vector<std::string> cases;
  bool interactive = false;
  for (int i = 1; i < argc; ++i) {
    std::string argument = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "testhost: %s needs a value\n", argument.c_str());
        std::exit(2);
      }
      return argv[++i];
    };
    if (argument == "--dll") modulePath = value();
    else if (argument == "--lang") languagePath = value();
    else if (argument == "--case") cases.push_back(value());
    else if (argument == "--interactive") interactive = true;
    else if (argument == "--setup") setupPath = value();
    else if (argument == "--trace") tracePath = value();
    else if (argument == "--display") displayPath = value();
    else if (argument == "--text") host.presetText = value(), host.hasPresetText = true;
    else {
      std::fprintf(stderr, "testhost: unknown argument %s\n", argument.c_str());
      return 2;
    }
  }
#ifdef _WIN32
  if (modulePath.empty()) {
    std::fprintf(stderr, "testhost: --dll PATH is needed\n");
    return 2;
  }
#endif
  if (languagePath.empty() || (!interactive && cases.empty())) {
    std::fprintf(stderr, "usage: testhost [--dll PATH] --lang FILE (--case DIR... | --interactive ...)\n");
    return 2;
  }
  InitPlatform();
  if (!LoadLanguage(languagePath)) return 2;
  terminalEventsDropped = SettleConsoleInput();
#ifdef _WIN32
  // The command line comes in the ANSI code page; what a user types into a console host's
  // dialog is in the console's (OEM) one.
  if (host.hasPresetText) {
    std::vector<char> oem(host.presetText.size() + 1);
    CharToOemA(host.presetText.c_str(), oem.data());
    host.presetText = oem.data();
  }
#endif
  if (!displayPath.empty()) {
    host.display = std::fopen(displayPath.c_str(), "wb");
    if (!host.display) return 2;
  }
  if (interactive) return RunInteractive(modulePath, setupPath, tracePath);
  int status = 0;
  for (const std::string& folder : cases) status |= RunCase(folder, modulePath);
  return status;
}
