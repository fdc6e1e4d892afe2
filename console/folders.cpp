#include "folders.h"

#include <cstring>

#include "folder_names.h"
#include "os_calls.h"
#include "utf8.h"

namespace {

// The most UTF-16 units of a path in its long form, the terminator included.
const size_t longPathUnits = 32768;

WCHAR currentFolder[longPathUnits];
WCHAR fullPath[longPathUnits];
const char* lastReason = nullptr;

bool IsSeparator(WCHAR unit) { return unit == '\\' || unit == '/'; }
bool IsSeparatorByte(char c) { return c == '\\' || c == '/'; }
bool IsDriveLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The path being built, after the long form's prefix.
struct PathBuilder {
  WCHAR* units;
  size_t size;  // the units it has room for, after the prefix, the terminator included
  size_t used;
  size_t root;  // what ".." never climbs above
  bool overflow;  // longer than the system's longest path
};

bool AppendUnit(PathBuilder* path, WCHAR unit) {
  if (path->used + 1 >= path->size) {
    path->overflow = true;
    return false;
  }
  path->units[path->used++] = unit;
  return true;
}

// `length` bytes of UTF-8 as UTF-16.
bool AppendUtf8(PathBuilder* path, const char* text, size_t length) {
  for (size_t at = 0; at < length;) {
    uint32_t point;
    size_t taken = DecodeUtf8(text + at, length - at, &point);
    if (taken == 0) return false;
    at += taken;
    uint16_t units[2];
    size_t count = EncodeUtf16(point, units);
    for (size_t i = 0; i < count; ++i)
      if (!AppendUnit(path, units[i])) return false;
  }
  return true;
}

// The root of a full path: "C:\", "\\server\share" or, on the POSIX build, "/".
size_t RootLength(const WCHAR* path, size_t length) {
  if (length >= 2 && path[1] == ':') return length >= 3 && IsSeparator(path[2]) ? 3 : 2;
  if (length >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) {
    size_t at = 2;
    for (int part = 0; part < 2; ++part) {
      while (at < length && !IsSeparator(path[at])) ++at;
      if (part == 0 && at < length) ++at;
    }
    return at;
  }
  return length > 0 && IsSeparator(path[0]) ? 1 : 0;
}

// The current folder, to build on; false when the system gives none.
bool StartFromCurrentFolder(PathBuilder* path, bool rootOnly) {
  DWORD length = os.GetCurrentDirectoryW(longPathUnits, currentFolder);
  if (length == 0 || length >= longPathUnits) return false;
  const WCHAR* folder = currentFolder;
  // A current folder given in the long form already: "\\?\C:\..." or "\\?\UNC\...".
  if (length >= 4 && folder[0] == '\\' && folder[1] == '\\' && folder[2] == '?' && folder[3] == '\\') {
    folder += 4;
    length -= 4;
    if (length >= 4 && folder[0] == 'U' && folder[1] == 'N' && folder[2] == 'C' && folder[3] == '\\') {
      // As the network path it stands for: "\\server\share\...", its second
      // backslash the one before "server".
      folder += 2;
      length -= 2;
      currentFolder[6] = '\\';
    }
  }
  size_t root = RootLength(folder, length);
  size_t taken = rootOnly ? root : length;
  if (taken + 2 >= path->size) {  // "UNC" may stand for one backslash
    path->overflow = true;
    return false;
  }
  if (length >= 2 && IsSeparator(folder[0]) && IsSeparator(folder[1])) {
    // A network folder: "UNC" after the long form's prefix, in place of one backslash.
    const WCHAR unc[3] = {'U', 'N', 'C'};
    std::memcpy(path->units, unc, sizeof unc);
    std::memcpy(path->units + 3, folder + 1, (taken - 1) * sizeof(WCHAR));
    path->used = taken + 2;
    path->root = root + 2;
    return true;
  }
  std::memcpy(path->units, folder, taken * sizeof(WCHAR));
  // The POSIX build's root, "/", is no drive's: there the path stays rooted as the
  // system's narrow calls take it, below the stand-in's drive.
  if (rootOnly && root == 1) path->units[0] = '\\';
  path->used = taken;
  path->root = root;
  return true;
}

// Appends one component, as the system would take it: "." stays, ".." climbs, and
// trailing dots and spaces go; NameAllowed, or the rule that refuses it.
NameFault AppendComponent(PathBuilder* path, const char* name, size_t length) {
  if (length == 1 && name[0] == '.') return NameAllowed;
  if (length == 2 && name[0] == '.' && name[1] == '.') {
    while (path->used > path->root && !IsSeparator(path->units[path->used - 1])) --path->used;
    if (path->used > path->root) --path->used;
    return NameAllowed;
  }
  size_t kept = KeptNameLength(name, length);
  NameFault fault = JudgeFolderName(name, kept);
  if (fault != NameAllowed) return fault;
  bool needsSeparator = path->used > 0 && !IsSeparator(path->units[path->used - 1]);
  if (needsSeparator) AppendUnit(path, '\\');
  AppendUtf8(path, name, kept);
  return NameAllowed;
}

// The long form of the full path of `path` in fullPath: ERROR_SUCCESS, the code of the
// name rule that refuses a component (its words in lastReason), or another code.
DWORD BuildFullPath(const char* path) {
  lastReason = nullptr;
  const char prefix[] = "\\\\?\\";
  bool network = IsSeparatorByte(path[0]) && IsSeparatorByte(path[1]);
  size_t prefixUnits = 0;
  for (const char* c = network ? "\\\\?\\UNC\\" : prefix; *c != 0; ++c) fullPath[prefixUnits++] = *c;
  PathBuilder built = {fullPath + prefixUnits, longPathUnits - prefixUnits, 0, 0, false};
  const char* rest = path;
  if (IsDriveLetter(path[0]) && path[1] == ':') {
    // A drive's own path; "C:name" is taken from the root of its drive.
    AppendUtf8(&built, path, 2);
    AppendUnit(&built, '\\');
    built.root = built.used;
    rest = path + 2;
  } else if (network) {
    rest = path + 2;
  } else if (!StartFromCurrentFolder(&built, IsSeparatorByte(path[0]))) {
    return built.overflow ? ERROR_FILENAME_EXCED_RANGE : ERROR_PATH_NOT_FOUND;
  }
  int networkParts = network ? 2 : 0;  // \\server\share is the root
  while (*rest != 0) {
    while (IsSeparatorByte(*rest)) ++rest;
    size_t length = 0;
    while (rest[length] != 0 && !IsSeparatorByte(rest[length])) ++length;
    if (length == 0) break;
    if (networkParts > 0) {
      if (built.used > 0) AppendUnit(&built, '\\');
      AppendUtf8(&built, rest, length);
      if (--networkParts == 0) built.root = built.used;
    } else {
      NameFault fault = AppendComponent(&built, rest, length);
      if (fault != NameAllowed) {
        lastReason = NameFaultWords(fault);
        return NameFaultCode(fault);
      }
    }
    rest += length;
  }
  if (built.overflow) return ERROR_FILENAME_EXCED_RANGE;
  built.units[built.used] = 0;
  return ERROR_SUCCESS;
}

}  // namespace

DWORD CreateConsoleFolder(const char* path) {
  DWORD code = BuildFullPath(path);
  if (code != ERROR_SUCCESS) return code;
  return os.CreateDirectoryW(fullPath, nullptr) ? ERROR_SUCCESS : os.GetLastError();
}

bool IsExistingFolder(const char* path) {
  if (BuildFullPath(path) != ERROR_SUCCESS) return false;
  DWORD attributes = os.GetFileAttributesW(fullPath);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

const char* NameRuleReason() { return lastReason; }
