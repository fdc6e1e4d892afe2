// POSIX stand-in for the Win32 calls the module makes (Linux build only). It behaves as a
// Windows system does where the module can tell the difference, and no further.
#ifndef _WIN32

#include <dirent.h>
#include <errno.h>
#include <iconv.h>
#include <locale.h>
#include <sys/stat.h>
#include <time.h>
#include <wctype.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform.h"
#include "stand_in.h"

namespace {

// ---- last error --------------------------------------------------------------------

thread_local DWORD lastError = 0;

// ---- file system -------------------------------------------------------------------

// The folder that paths from the drive root resolve under; empty for none.
std::string& DriveRoot() {
  static std::string folder;
  return folder;
}

DWORD WindowsCodeOf(int error) {
  switch (error) {
    case EEXIST: return ERROR_ALREADY_EXISTS;
    case ENOENT:
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EROFS: return ERROR_ACCESS_DENIED;
    case ENAMETOOLONG: return ERROR_FILENAME_EXCED_RANGE;
    case ENOSPC:
    case EDQUOT: return ERROR_DISK_FULL;
    default: return ERROR_INVALID_NAME;
  }
}

// The characters a Windows name may not hold, the control characters 1 to 31 among them.
bool HasReservedCharacter(const std::string& name) {
  for (unsigned char c : name)
    if (c < 0x20) return true;
  return name.find_first_of("<>\"|?*") != std::string::npos;
}

// As Wine does: a folder along the path loses its trailing dots, the last component its
// trailing dots and spaces.
std::string StripComponentEnds(const std::string& component, bool last) {
  if (component == "." || component == "..") return component;
  size_t end = component.find_last_not_of(last ? ". " : ".");
  return end == std::string::npos ? std::string() : component.substr(0, end + 1);
}

// Turns a Windows name into a POSIX path, or gives the Windows error that refuses it.
DWORD ToPosixPath(const std::string& name, std::string& path) {
  std::string rest = name;
  std::string root;
  bool rooted = false;
  if (rest.size() >= 2 && rest[1] == ':' && std::isalpha(static_cast<unsigned char>(rest[0]))) {
    rest = rest.substr(2);
    rooted = true;
  } else if (!rest.empty() && (rest[0] == '\\' || rest[0] == '/')) {
    rooted = true;
  }
  if (rest.find(':') != std::string::npos) return ERROR_INVALID_NAME;
  if (rooted) {
    if (DriveRoot().empty()) return ERROR_ACCESS_DENIED;
    root = DriveRoot() + "/";
  }
  std::vector<std::string> components;
  size_t start = 0;
  while (start <= rest.size()) {
    size_t stop = rest.find_first_of("\\/", start);
    if (stop == std::string::npos) stop = rest.size();
    components.push_back(rest.substr(start, stop - start));
    start = stop + 1;
  }
  while (components.size() > 1 && components.back().empty()) components.pop_back();
  std::string joined;
  for (size_t i = 0; i < components.size(); ++i) {
    std::string component = StripComponentEnds(components[i], i + 1 == components.size());
    if (component.empty()) continue;
    if (!joined.empty()) joined += '/';
    joined += component;
  }
  if (joined.empty()) {
    // Nothing but dots and spaces: the name is the current folder (or the root) itself.
    if (!rooted && components.size() == 1 && components[0].empty()) return ERROR_PATH_NOT_FOUND;
    joined = ".";
  }
  path = root + joined;
  return ERROR_SUCCESS;
}

unsigned char FoldedNameByte(unsigned char c);

bool SameIgnoringCase(const std::string& a, const char* b) {
  size_t i = 0;
  for (; i < a.size(); ++i) {
    if (b[i] == 0 || FoldedNameByte(static_cast<unsigned char>(a[i])) !=
                         FoldedNameByte(static_cast<unsigned char>(b[i])))
      return false;
  }
  return b[i] == 0;
}

// Windows names ignore letter case: an entry that differs only in case is already there.
bool ExistsIgnoringCase(const std::string& path) {
  size_t slash = path.find_last_of('/');
  std::string parent = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  DIR* folder = opendir(parent.c_str());
  if (folder == nullptr) return false;
  bool found = false;
  while (dirent* entry = readdir(folder)) {
    if (SameIgnoringCase(name, entry->d_name)) {
      found = true;
      break;
    }
  }
  closedir(folder);
  return found;
}

// Windows finds a folder along a path whatever its letter case: the path with each of them
// named as it is on disk.
std::string WithFoldersAsNamed(const std::string& path) {
  std::string resolved = path.compare(0, 1, "/") == 0 ? "/" : "";
  size_t start = resolved.size();
  for (size_t slash; (slash = path.find('/', start)) != std::string::npos; start = slash + 1) {
    std::string name = path.substr(start, slash - start);
    if (DIR* folder = opendir(resolved.empty() ? "." : resolved.c_str())) {
      std::string match;
      while (dirent* entry = readdir(folder)) {
        if (name == entry->d_name) {
          match = name;
          break;
        }
        if (match.empty() && SameIgnoringCase(name, entry->d_name)) match = entry->d_name;
      }
      closedir(folder);
      if (!match.empty()) name = match;
    }
    resolved += name + "/";
  }
  return resolved + path.substr(start);
}

DWORD MakeDirectory(const std::string& name) {
  if (name.empty()) return ERROR_PATH_NOT_FOUND;
  if (HasReservedCharacter(name)) return ERROR_INVALID_NAME;
  if (name.size() >= MAX_PATH) return ERROR_FILENAME_EXCED_RANGE;
  std::string path;
  DWORD refused = ToPosixPath(name, path);
  if (refused != ERROR_SUCCESS) return refused;
  path = WithFoldersAsNamed(path);
  if (ExistsIgnoringCase(path)) return ERROR_ALREADY_EXISTS;
  if (mkdir(path.c_str(), 0777) == 0) return ERROR_SUCCESS;
  return WindowsCodeOf(errno);
}

// ---- registry ----------------------------------------------------------------------

struct RegistryValue {
  DWORD type;
  std::vector<unsigned char> bytes;
};

std::string Folded(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

struct Registry {
  std::map<std::string, std::map<std::string, RegistryValue>> keys;  // folded paths and names
  int opened = 0;
  int closed = 0;
  struct Handle {
    std::string key;  // folded path
    bool open;
  };
  std::vector<Handle> handles;  // the key handle n+1 is handles[n]
};

Registry& Store() {
  static Registry registry;
  return registry;
}

bool KeyExists(const std::string& folded) {
  if (folded.empty()) return true;
  for (const auto& entry : Store().keys) {
    const std::string& key = entry.first;
    if (key == folded) return true;
    if (key.size() > folded.size() && key.compare(0, folded.size(), folded) == 0 &&
        key[folded.size()] == '\\')
      return true;
  }
  return false;
}

const std::string* KeyOfHandle(HKEY key) {
  ULONG_PTR index = reinterpret_cast<ULONG_PTR>(key);
  if (index == 0 || index > Store().handles.size()) return nullptr;
  const Registry::Handle& handle = Store().handles[index - 1];
  return handle.open ? &handle.key : nullptr;
}

// ---- code pages --------------------------------------------------------------------

struct CodePages {
  unsigned char oemToAnsi[256];
  unsigned char ansiToOem[256];
  unsigned char upper[256];  // in the ANSI page
  unsigned char lower[256];
  WCHAR oemPoints[256];  // each byte's character, in UTF-16
  WCHAR ansiPoints[256];
};

// Maps each byte of page `from` to page `to` through iconv; a byte without a counterpart
// becomes '?', the fixed replacement of this stand-in.
void BuildMapping(const char* from, const char* to, unsigned char* table) {
  iconv_t conversion = iconv_open(to, from);
  for (int code = 0; code < 256; ++code) {
    table[code] = code < 0x80 ? static_cast<unsigned char>(code) : '?';
    if (code < 0x80 || conversion == reinterpret_cast<iconv_t>(-1)) continue;
    char in = static_cast<char>(code);
    char out[8];
    char* inPtr = &in;
    char* outPtr = out;
    size_t inLeft = 1, outLeft = sizeof out;
    iconv(conversion, nullptr, nullptr, nullptr, nullptr);
    if (iconv(conversion, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<size_t>(-1) &&
        outLeft == sizeof out - 1)
      table[code] = static_cast<unsigned char>(out[0]);
  }
  if (conversion != reinterpret_cast<iconv_t>(-1)) iconv_close(conversion);
}

// Decodes each byte of `page` into a code point; 0 where the page defines none.
void DecodePage(const char* page, wchar_t* points) {
  iconv_t conversion = iconv_open("UTF-32LE", page);
  for (int code = 0; code < 256; ++code) {
    points[code] = 0;
    if (conversion == reinterpret_cast<iconv_t>(-1)) continue;
    char in = static_cast<char>(code);
    uint32_t out = 0;
    char* inPtr = &in;
    char* outPtr = reinterpret_cast<char*>(&out);
    size_t inLeft = 1, outLeft = sizeof out;
    iconv(conversion, nullptr, nullptr, nullptr, nullptr);
    if (iconv(conversion, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<size_t>(-1))
      points[code] = static_cast<wchar_t>(out);
  }
  if (conversion != reinterpret_cast<iconv_t>(-1)) iconv_close(conversion);
}

// Case mappings of an ANSI page: a character whose other case the page cannot hold
// keeps its byte.
void BuildCase(const char* page, unsigned char* upper, unsigned char* lower) {
  wchar_t points[256];
  DecodePage(page, points);
  locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
  for (int code = 0; code < 256; ++code) {
    upper[code] = lower[code] = static_cast<unsigned char>(code);
    if (points[code] == 0 || utf8 == static_cast<locale_t>(nullptr)) continue;
    wint_t up = towupper_l(static_cast<wint_t>(points[code]), utf8);
    wint_t down = towlower_l(static_cast<wint_t>(points[code]), utf8);
    for (int other = 0; other < 256; ++other) {
      if (points[other] == 0) continue;
      if (static_cast<wint_t>(points[other]) == up && up != static_cast<wint_t>(points[code]))
        upper[code] = static_cast<unsigned char>(other);
      if (static_cast<wint_t>(points[other]) == down && down != static_cast<wint_t>(points[code]))
        lower[code] = static_cast<unsigned char>(other);
    }
  }
  if (utf8 != static_cast<locale_t>(nullptr)) freelocale(utf8);
}

// Each byte of `page` as one UTF-16 unit (the pages here have no character beyond them);
// a byte the page leaves undefined stands for the code of the same value, as on Windows.
void DecodeToUnits(const char* page, WCHAR* units) {
  wchar_t points[256];
  DecodePage(page, points);
  for (int code = 0; code < 256; ++code)
    units[code] = static_cast<WCHAR>(points[code] != 0 ? points[code] : code);
}

// A UTF-16 unit in capitals, as Windows compares names without letter case.
WCHAR UpperUnit(WCHAR unit) {
  static locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
  if (unit >= 0xD800 && unit < 0xE000) return unit;  // half of a pair: no case of its own
  wint_t upper = towupper_l(static_cast<wint_t>(unit), utf8);
  return upper <= 0xFFFF ? static_cast<WCHAR>(upper) : unit;
}

size_t UnitCount(LPCWSTR text, int length) {
  if (length >= 0) return static_cast<size_t>(length);
  size_t count = 0;
  while (text[count] != 0) ++count;
  return count;
}

CodePages& Pages();

void LoadPages(CodePages& pages, int oem, int ansi) {
  std::string oemName = "CP" + std::to_string(oem);
  std::string ansiName = "CP" + std::to_string(ansi);
  BuildMapping(oemName.c_str(), ansiName.c_str(), pages.oemToAnsi);
  BuildMapping(ansiName.c_str(), oemName.c_str(), pages.ansiToOem);
  BuildCase(ansiName.c_str(), pages.upper, pages.lower);
  DecodeToUnits(oemName.c_str(), pages.oemPoints);
  DecodeToUnits(ansiName.c_str(), pages.ansiPoints);
}

CodePages& Pages() {
  static CodePages pages = [] {
    CodePages initial;
    LoadPages(initial, 437, 1252);
    return initial;
  }();
  return pages;
}

// A byte of a name (in the console code page) as Windows compares names, letter case
// ignored: a letter is folded through the ANSI page where it converts both ways.
unsigned char FoldedNameByte(unsigned char c) {
  if (c < 0x80) return static_cast<unsigned char>(std::tolower(c));
  const CodePages& pages = Pages();
  unsigned char ansi = pages.oemToAnsi[c];
  if (pages.ansiToOem[ansi] != c) return c;
  unsigned char lower = pages.lower[ansi];
  unsigned char back = pages.ansiToOem[lower];
  return pages.oemToAnsi[back] == lower ? back : c;
}

void MapInPlace(LPCSTR source, LPSTR destination, const unsigned char* table) {
  size_t i = 0;
  for (; source[i] != 0; ++i)
    destination[i] = static_cast<char>(table[static_cast<unsigned char>(source[i])]);
  destination[i] = 0;
}

// A pointer-sized argument whose high word is zero carries one character, not a text.
bool IsSingleCharacter(LPSTR argument) {
  return (reinterpret_cast<ULONG_PTR>(argument) >> 16) == 0;
}

LPSTR ChangeCase(LPSTR argument, const unsigned char* table) {
  if (IsSingleCharacter(argument)) {
    ULONG_PTR code = reinterpret_cast<ULONG_PTR>(argument) & 0xFF;
    return reinterpret_cast<LPSTR>(static_cast<ULONG_PTR>(table[code]));
  }
  for (char* c = argument; *c != 0; ++c)
    *c = static_cast<char>(table[static_cast<unsigned char>(*c)]);
  return argument;
}

// ---- console -----------------------------------------------------------------------

// One input buffer, as a console has: WriteConsoleInputA appends to it, the reading
// calls take from its front.
struct Console {
  std::vector<INPUT_RECORD> input;
  bool attached = true;
  void (*feeder)() = nullptr;
};

Console& TheConsole() {
  static Console console;
  return console;
}

HANDLE const consoleInputHandle = reinterpret_cast<HANDLE>(static_cast<ULONG_PTR>(0x1C));

bool IsConsoleInput(HANDLE input) {
  if (input == consoleInputHandle && TheConsole().attached) return true;
  lastError = 6;  // ERROR_INVALID_HANDLE
  return false;
}

// Hands out up to `length` events from the front of the buffer; `take` removes them.
BOOL ReadEvents(HANDLE input, INPUT_RECORD* records, DWORD length, LPDWORD read, bool take) {
  if (read) *read = 0;
  if (!IsConsoleInput(input)) return FALSE;
  Console& console = TheConsole();
  if (console.feeder) console.feeder();
  DWORD count = std::min<DWORD>(length, static_cast<DWORD>(console.input.size()));
  std::copy(console.input.begin(), console.input.begin() + count, records);
  if (take) console.input.erase(console.input.begin(), console.input.begin() + count);
  if (read) *read = count;
  return TRUE;
}

// ---- clock -------------------------------------------------------------------------

struct Clock {
  bool fake = false;
  DWORD now = 0;
  DWORD step = 0;
};

Clock& TheClock() {
  static Clock clock;
  return clock;
}

}  // namespace

// ---- the Win32 calls ---------------------------------------------------------------

extern "C" {

DWORD WINAPI GetLastError() { return lastError; }

void WINAPI SetLastError(DWORD code) { lastError = code; }

BOOL WINAPI CreateDirectoryA(LPCSTR name, LPSECURITY_ATTRIBUTES) {
  DWORD code = MakeDirectory(name ? name : "");
  if (code == ERROR_SUCCESS) return TRUE;
  lastError = code;
  return FALSE;
}

// Names are found as CreateDirectoryA finds them: whatever the letter case of each.
DWORD WINAPI GetFileAttributesA(LPCSTR name) {
  std::string path;
  DWORD refused = ToPosixPath(name ? name : "", path);
  if (refused == ERROR_SUCCESS) {
    path = WithFoldersAsNamed(path + "/");  // the last name too
    path.pop_back();
  }
  struct stat status;
  if (refused != ERROR_SUCCESS || stat(path.c_str(), &status) != 0) {
    lastError = refused != ERROR_SUCCESS ? refused : ERROR_FILE_NOT_FOUND;
    return INVALID_FILE_ATTRIBUTES;
  }
  return S_ISDIR(status.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
}

LONG WINAPI RegOpenKeyExA(HKEY root, LPCSTR path, DWORD, REGSAM, PHKEY result) {
  Registry& registry = Store();
  *result = nullptr;
  if (root != HKEY_CURRENT_USER) return ERROR_FILE_NOT_FOUND;
  std::string folded = Folded(path ? path : "");
  while (!folded.empty() && folded.back() == '\\') folded.pop_back();
  if (!KeyExists(folded)) return ERROR_FILE_NOT_FOUND;
  registry.handles.push_back({folded, true});
  ++registry.opened;
  *result = reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(registry.handles.size()));
  return ERROR_SUCCESS;
}

LONG WINAPI RegQueryValueExA(HKEY key, LPCSTR name, LPDWORD, LPDWORD type, LPBYTE data,
                             LPDWORD size) {
  const std::string* keyName = KeyOfHandle(key);
  if (keyName == nullptr) return 6;  // ERROR_INVALID_HANDLE
  auto found = Store().keys.find(*keyName);
  if (found == Store().keys.end()) return ERROR_FILE_NOT_FOUND;
  auto value = found->second.find(Folded(name ? name : ""));
  if (value == found->second.end()) return ERROR_FILE_NOT_FOUND;
  const RegistryValue& stored = value->second;
  if (type) *type = stored.type;
  DWORD needed = static_cast<DWORD>(stored.bytes.size());
  if (data == nullptr) {
    if (size) *size = needed;
    return ERROR_SUCCESS;
  }
  if (size == nullptr) return 998;  // ERROR_NOACCESS
  if (*size < needed) {
    *size = needed;
    return ERROR_MORE_DATA;
  }
  if (needed > 0) std::memcpy(data, stored.bytes.data(), needed);
  *size = needed;
  return ERROR_SUCCESS;
}

LONG WINAPI RegCloseKey(HKEY key) {
  ULONG_PTR index = reinterpret_cast<ULONG_PTR>(key);
  if (KeyOfHandle(key) == nullptr) return 6;
  Store().handles[index - 1].open = false;
  ++Store().closed;
  return ERROR_SUCCESS;
}

BOOL WINAPI OemToCharA(LPCSTR source, LPSTR destination) {
  MapInPlace(source, destination, Pages().oemToAnsi);
  return TRUE;
}

BOOL WINAPI CharToOemA(LPCSTR source, LPSTR destination) {
  MapInPlace(source, destination, Pages().ansiToOem);
  return TRUE;
}

LPSTR WINAPI CharUpperA(LPSTR textOrChar) { return ChangeCase(textOrChar, Pages().upper); }

LPSTR WINAPI CharLowerA(LPSTR textOrChar) { return ChangeCase(textOrChar, Pages().lower); }

int WINAPI MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR text, int length, LPWSTR wide,
                               int wideLength) {
  if ((codePage != CP_OEMCP && codePage != CP_ACP) || flags != 0 || text == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // With a length of -1 the terminator is converted too.
  size_t count = length >= 0 ? static_cast<size_t>(length) : std::strlen(text) + 1;
  if (wideLength == 0) return static_cast<int>(count);
  if (count > static_cast<size_t>(wideLength)) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  const WCHAR* points = codePage == CP_OEMCP ? Pages().oemPoints : Pages().ansiPoints;
  for (size_t i = 0; i < count; ++i) wide[i] = points[static_cast<unsigned char>(text[i])];
  return static_cast<int>(count);
}

int WINAPI CompareStringOrdinal(LPCWSTR a, int aLength, LPCWSTR b, int bLength, BOOL ignoreCase) {
  size_t aCount = UnitCount(a, aLength);
  size_t bCount = UnitCount(b, bLength);
  for (size_t i = 0; i < aCount && i < bCount; ++i) {
    WCHAR x = ignoreCase ? UpperUnit(a[i]) : a[i];
    WCHAR y = ignoreCase ? UpperUnit(b[i]) : b[i];
    if (x != y) return x < y ? CSTR_LESS_THAN : CSTR_GREATER_THAN;
  }
  if (aCount == bCount) return CSTR_EQUAL;
  return aCount < bCount ? CSTR_LESS_THAN : CSTR_GREATER_THAN;
}

HANDLE WINAPI GetStdHandle(DWORD which) {
  if (which != STD_INPUT_HANDLE || !TheConsole().attached)
    return reinterpret_cast<HANDLE>(static_cast<ULONG_PTR>(-1));
  return consoleInputHandle;
}

BOOL WINAPI WriteConsoleInputA(HANDLE input, const INPUT_RECORD* records, DWORD count,
                               LPDWORD written) {
  if (written) *written = 0;
  if (!IsConsoleInput(input)) return FALSE;
  for (DWORD i = 0; i < count; ++i) TheConsole().input.push_back(records[i]);
  if (written) *written = count;
  return TRUE;
}

BOOL WINAPI GetNumberOfConsoleInputEvents(HANDLE input, LPDWORD count) {
  if (count) *count = 0;
  if (!IsConsoleInput(input)) return FALSE;
  if (TheConsole().feeder) TheConsole().feeder();
  if (count) *count = static_cast<DWORD>(TheConsole().input.size());
  return TRUE;
}

BOOL WINAPI PeekConsoleInputA(HANDLE input, INPUT_RECORD* records, DWORD length, LPDWORD read) {
  return ReadEvents(input, records, length, read, false);
}

BOOL WINAPI ReadConsoleInputA(HANDLE input, INPUT_RECORD* records, DWORD length, LPDWORD read) {
  return ReadEvents(input, records, length, read, true);
}

DWORD WINAPI GetTickCount() {
  Clock& clock = TheClock();
  if (!clock.fake) {
    // As coarse as the tick count it stands for, and as cheap: a read of the kernel's
    // last tick, in 32-bit arithmetic that wraps as the tick count does.
    timespec now;
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    return static_cast<DWORD>(now.tv_sec) * 1000u + static_cast<DWORD>(now.tv_nsec) / 1000000u;
  }
  DWORD reading = clock.now;
  clock.now += clock.step;
  return reading;
}

}  // extern "C"

// ---- test controls -----------------------------------------------------------------

namespace stand_in {

void ClearRegistry() { Store() = Registry(); }

void SetRegistryValue(const std::string& keyPath, const std::string& name, DWORD type,
                      const std::vector<unsigned char>& bytes) {
  Store().keys[Folded(keyPath)][Folded(name)] = RegistryValue{type, bytes};
}

int OpenedKeyCount() { return Store().opened; }
int ClosedKeyCount() { return Store().closed; }

bool SetCodePages(int oem, int ansi) {
  if (!((oem == 437 && ansi == 1252) || (oem == 866 && ansi == 1251))) return false;
  LoadPages(Pages(), oem, ansi);
  return true;
}

std::vector<INPUT_RECORD>& ConsoleInput() { return TheConsole().input; }
void SetConsoleAttached(bool attached) { TheConsole().attached = attached; }
void SetConsoleInputFeeder(void (*feeder)()) { TheConsole().feeder = feeder; }

void SetFakeClock(DWORD start, DWORD stepPerCall) { TheClock() = Clock{true, start, stepPerCall}; }
void UseRealClock() { TheClock() = Clock(); }
DWORD ClockReading() { return TheClock().now; }

void SetDriveRoot(const std::string& folder) { DriveRoot() = folder; }

}  // namespace stand_in

#endif
