#include "folders.h"

#include <cstring>

#include "folder_names.h"
#include "os_calls.h"
#include "utf8.h"

namespace {

// The most UTF-16 units of a path in its long form, the terminator included.
const size_t longPathUnits = 32768;
const size_t longPrefixUnits = 4;  // "\\?\"

// Where a text's path starts from.
enum StartKind {
  StartRelative,   // the current folder: "a", or "X:a" on the current drive
  StartRooted,     // the current drive's root: "\a"
  StartDrive,      // a drive's root: "X:\a"
  StartOtherDrive, // another drive's current folder: "X:a"
  StartNetwork,    // a share: "\\server\share\a"
};

// A folder the reading starts from, as the system gives it: "C:\work", "\\server\share\in"
// or, on the POSIX build without a drive, "/tmp/x".
struct BaseFolder {
  WCHAR units[longPathUnits];
  size_t length;
  size_t root;   // "C:\", "\\server\share", "/"
  size_t depth;  // its names below the root, which a leading ".." may climb
};

BaseFolder current;
DWORD currentFault = ERROR_SUCCESS;  // why the current folder could not be read
BaseFolder drive;  // another drive's current folder
WCHAR fullPath[longPathUnits + longPrefixUnits];
char readScratch[3 * longPathUnits + 8];
const char* lastReason = nullptr;

bool IsSeparator(WCHAR unit) { return unit == '\\' || unit == '/'; }
bool IsSeparatorByte(char c) { return c == '\\' || c == '/'; }
bool IsDriveLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
WCHAR UpperAscii(WCHAR unit) { return unit >= 'a' && unit <= 'z' ? unit - 'a' + 'A' : unit; }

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

// Takes `length` units of a full path as the base: the long form's prefix gone ("\\?\UNC\"
// as the "\\" it stands for), the separator at its end too, and its names counted.
bool SetBase(BaseFolder* base, const WCHAR* path, size_t length) {
  if (length >= 4 && path[0] == '\\' && path[1] == '\\' && path[2] == '?' && path[3] == '\\') {
    path += 4;
    length -= 4;
    if (length >= 4 && path[0] == 'U' && path[1] == 'N' && path[2] == 'C' && path[3] == '\\') {
      base->units[0] = '\\';
      std::memcpy(base->units + 1, path + 3, (length - 3) * sizeof(WCHAR));
      length -= 2;
      path = base->units;
    }
  }
  if (length == 0 || length >= longPathUnits) return false;
  std::memmove(base->units, path, length * sizeof(WCHAR));
  base->root = RootLength(base->units, length);
  while (length > base->root && IsSeparator(base->units[length - 1])) --length;
  base->length = length;
  base->depth = 0;
  for (size_t at = base->root; at < length; ++at)
    if ((at == base->root || IsSeparator(base->units[at - 1])) && !IsSeparator(base->units[at]))
      ++base->depth;
  return true;
}

// The current folder into `current`; false, with the code in currentFault, when the
// system cannot give it.
bool LoadCurrentFolder() {
  WCHAR* units = fullPath;  // free until the full path is built on it
  DWORD length = os.GetCurrentDirectoryW(longPathUnits, units);
  currentFault = length == 0 ? os.GetLastError() : ERROR_FILENAME_EXCED_RANGE;
  if (currentFault == ERROR_SUCCESS) currentFault = ERROR_PATH_NOT_FOUND;  // a failure says none
  if (length == 0 || length >= longPathUnits || !SetBase(&current, units, length)) return false;
  currentFault = ERROR_SUCCESS;
  return true;
}

// Whether the current folder is on the drive `letter`.
bool OnCurrentDrive(char letter) {
  return current.length >= 2 && current.units[1] == ':' &&
         UpperAscii(current.units[0]) == UpperAscii(static_cast<WCHAR>(letter));
}

// Another drive's current folder: the system's "=X:" entry of the environment when it
// names a folder of that drive, else its root.
void LoadDriveFolder(char letter) {
  WCHAR root[4] = {static_cast<WCHAR>(UpperAscii(static_cast<WCHAR>(letter))), ':', '\\', 0};
#ifdef _WIN32
  WCHAR name[4] = {'=', root[0], ':', 0};
  WCHAR* units = fullPath;
  DWORD length = os.GetEnvironmentVariableW(name, units, longPathUnits);
  if (length >= 3 && length < longPathUnits && UpperAscii(units[0]) == root[0] &&
      units[1] == ':' && IsSeparator(units[2]) && SetBase(&drive, units, length))
    return;
#endif
  SetBase(&drive, root, 3);
}

// The text read into `out` and where its names begin there (`*names`); false when it does
// not fit. See ReadTextPath.
struct ReadOut {
  char* text;
  size_t size;
  size_t used;
  bool overflow;
};

void Put(ReadOut* out, const char* bytes, size_t length) {
  if (out->used + length + 1 > out->size) {
    out->overflow = true;
    return;
  }
  std::memcpy(out->text + out->used, bytes, length);
  out->used += length;
  out->text[out->used] = 0;
}

// The length of one component at `text`.
size_t ComponentLength(const char* text) {
  size_t length = 0;
  while (text[length] != 0 && !IsSeparatorByte(text[length])) ++length;
  return length;
}

bool ReadPath(const char* path, ReadOut* out, StartKind* kind, char* letter) {
  out->used = 0;
  out->overflow = false;
  if (out->size > 0) out->text[0] = 0;
  const char* rest = path;
  size_t climbable = 0;  // the leading ".." that may stay
  bool haveCurrent = LoadCurrentFolder();
  if (!haveCurrent) current.length = 0;
  *letter = 0;
  if (IsSeparatorByte(path[0]) && IsSeparatorByte(path[1])) {
    *kind = StartNetwork;
    Put(out, "\\\\", 2);
    rest = path + 2;
    for (int part = 0; part < 2; ++part) {
      size_t length = ComponentLength(rest);
      if (part == 1) Put(out, "\\", 1);
      Put(out, rest, length);
      rest += length;
      if (IsSeparatorByte(*rest)) ++rest;
    }
  } else if (IsDriveLetter(path[0]) && path[1] == ':') {
    *letter = path[0];
    rest = path + 2;
    if (IsSeparatorByte(path[2])) {
      *kind = StartDrive;
      Put(out, path, 2);
      Put(out, "\\", 1);
    } else if (haveCurrent && OnCurrentDrive(path[0])) {
      *kind = StartRelative;
      climbable = current.depth;
    } else {
      *kind = StartOtherDrive;
      Put(out, path, 2);
      LoadDriveFolder(path[0]);
      climbable = drive.depth;
    }
  } else if (IsSeparatorByte(path[0])) {
    *kind = StartRooted;
    Put(out, "\\", 1);
  } else {
    *kind = StartRelative;
    climbable = haveCurrent ? current.depth : 0;
  }
  size_t names = out->used;
  size_t kept = 0;  // names kept, leading ".." not among them
  while (*rest != 0) {
    while (IsSeparatorByte(*rest)) ++rest;
    size_t length = ComponentLength(rest);
    if (length == 0) break;
    const char* name = rest;
    rest += length;
    if (length == 1 && name[0] == '.') continue;
    if (length == 2 && name[0] == '.' && name[1] == '.') {
      if (kept > 0) {
        while (out->used > names && out->text[out->used - 1] != '\\') --out->used;
        if (out->used > names) --out->used;
        out->text[out->used] = 0;
        --kept;
      } else if (climbable > 0) {
        --climbable;
        if (out->used > 0 && out->text[out->used - 1] != '\\' && out->text[out->used - 1] != ':')
          Put(out, "\\", 1);
        Put(out, "..", 2);
        names = out->used;  // never taken back by a later ".."
      }
      continue;
    }
    size_t nameLength = KeptNameLength(name, length);
    if (nameLength == 0) nameLength = length;  // blank: refused as it stands
    if (out->used > 0 && out->text[out->used - 1] != '\\' && out->text[out->used - 1] != ':')
      Put(out, "\\", 1);
    Put(out, name, nameLength);
    ++kept;
  }
  if (out->used == 0 || (*kind == StartOtherDrive && out->used == 2)) Put(out, ".", 1);
  return !out->overflow;
}

// The path being built after the long form's prefix.
struct PathBuilder {
  WCHAR* units;
  size_t used;
  size_t root;  // what ".." never climbs above
  bool overflow;
};

bool AppendUnit(PathBuilder* path, WCHAR unit) {
  if (path->used + longPrefixUnits + 1 >= longPathUnits) {
    path->overflow = true;
    return false;
  }
  path->units[path->used++] = unit;
  return true;
}

// `length` bytes of UTF-8 as UTF-16, a bad byte as U+FFFD, as the program's arguments are
// read.
void AppendUtf8(PathBuilder* path, const char* text, size_t length) {
  if (path->overflow) return;
  size_t room = longPathUnits - longPrefixUnits - path->used;
  Conversion wide = Utf8ToUtf16(text, length, path->units + path->used, room, ReplaceBadInput);
  path->used += wide.length;
  if (wide.end != ConversionDone) path->overflow = true;
}

// The base in the long form: a share's "\\" as "UNC\".
void StartFrom(PathBuilder* path, const BaseFolder* base, bool rootOnly) {
  size_t taken = rootOnly ? base->root : base->length;
  const WCHAR* units = base->units;
  path->used = 0;
  if (base->length >= 2 && IsSeparator(units[0]) && IsSeparator(units[1])) {
    const WCHAR unc[3] = {'U', 'N', 'C'};
    for (WCHAR unit : unc) AppendUnit(path, unit);
    for (size_t at = 1; at < taken; ++at) AppendUnit(path, units[at]);
    path->root = base->root + 2;
    return;
  }
  for (size_t at = 0; at < taken; ++at) AppendUnit(path, units[at]);
  // The POSIX build's root, "/", is no drive's: a rooted path there goes as the system's
  // narrow calls take it, below the stand-in's drive.
  if (rootOnly && base->root == 1) path->units[0] = '\\';
  path->root = base->root;
}

// Appends one name of a read path: ".." climbs; NameAllowed, or the rule that refuses it.
NameFault AppendName(PathBuilder* path, const char* name, size_t length) {
  if (length == 1 && name[0] == '.') return NameAllowed;
  if (length == 2 && name[0] == '.' && name[1] == '.') {
    while (path->used > path->root && !IsSeparator(path->units[path->used - 1])) --path->used;
    if (path->used > path->root) --path->used;
    return NameAllowed;
  }
  NameFault fault = JudgeFolderName(name, KeptNameLength(name, length));
  if (fault != NameAllowed) return fault;
  if (path->used > 0 && !IsSeparator(path->units[path->used - 1])) AppendUnit(path, '\\');
  AppendUtf8(path, name, length);
  return NameAllowed;
}

// The full path `path` names, in fullPath: ERROR_SUCCESS, the code of the name rule that
// refuses a name (its words in lastReason), or another code.
DWORD BuildFullPath(const char* path, FolderPath* folder) {
  lastReason = nullptr;
  ReadOut out = {readScratch, sizeof readScratch, 0, false};
  StartKind kind;
  char letter;
  if (!ReadPath(path, &out, &kind, &letter)) return ERROR_FILENAME_EXCED_RANGE;
  const char prefix[] = "\\\\?\\";
  for (size_t i = 0; i < longPrefixUnits; ++i) fullPath[i] = prefix[i];
  PathBuilder built = {fullPath + longPrefixUnits, 0, 0, false};
  const char* rest = readScratch;
  switch (kind) {
    case StartRelative:
    case StartRooted:
      if (current.length == 0) return currentFault;
      StartFrom(&built, &current, kind == StartRooted);
      rest += kind == StartRooted ? 1 : 0;
      break;
    case StartOtherDrive:
      StartFrom(&built, &drive, false);
      rest += 2;
      break;
    case StartDrive: {
      BaseFolder* root = &drive;
      WCHAR units[3] = {static_cast<WCHAR>(UpperAscii(static_cast<WCHAR>(letter))), ':', '\\'};
      SetBase(root, units, 3);
      StartFrom(&built, root, true);
      rest += 3;
      break;
    }
    case StartNetwork: {
      const WCHAR unc[4] = {'U', 'N', 'C', '\\'};
      for (WCHAR unit : unc) AppendUnit(&built, unit);
      rest += 2;
      for (int part = 0; part < 2; ++part) {
        size_t length = ComponentLength(rest);
        if (part == 1) AppendUnit(&built, '\\');
        AppendUtf8(&built, rest, length);
        rest += length;
        if (*rest == '\\') ++rest;
      }
      built.root = built.used;
      break;
    }
  }
  while (*rest != 0) {
    while (*rest == '\\') ++rest;
    size_t length = ComponentLength(rest);
    if (length == 0) break;
    NameFault fault = AppendName(&built, rest, length);
    if (fault != NameAllowed) {
      lastReason = NameFaultWords(fault);
      return NameFaultCode(fault);
    }
    rest += length;
  }
  if (built.overflow) return ERROR_FILENAME_EXCED_RANGE;
  built.units[built.used] = 0;
  folder->longForm = fullPath;
  folder->units = built.used + longPrefixUnits;
  folder->parentUnits = 0;
  if (built.used > built.root) {
    size_t parent = built.used;
    while (parent > built.root && !IsSeparator(built.units[parent - 1])) --parent;
    if (parent > built.root) --parent;
    folder->parentUnits = parent + longPrefixUnits;
  }
  return ERROR_SUCCESS;
}

}  // namespace

// The long form's full path in UTF-8, without its prefix ("\\?\UNC\" as "\\"), into
// `full`; its length, or 0 when it does not fit.
size_t FolderFullPath(const FolderPath* folder, char* full, size_t size) {
  const WCHAR* units = folder->longForm + longPrefixUnits;
  size_t length = folder->units - longPrefixUnits;
  size_t used = 0;
  if (size == 0) return 0;
  if (length >= 4 && units[0] == 'U' && units[1] == 'N' && units[2] == 'C' && units[3] == '\\') {
    full[used++] = '\\';
    units += 3;
    length -= 3;
  }
  Conversion conversion = Utf16ToUtf8(units, length, full + used, size - used, ReplaceBadInput);
  return conversion.end == ConversionDone ? used + conversion.length : 0;
}


bool ReadTextPath(const char* path, char* read, size_t size) {
  ReadOut out = {read, size, 0, false};
  StartKind kind;
  char letter;
  return ReadPath(path, &out, &kind, &letter);
}

DWORD ReadFolderPath(const char* path, FolderPath* folder) { return BuildFullPath(path, folder); }

DWORD CreateConsoleFolder(const char* path) {
  FolderPath folder;
  DWORD code = BuildFullPath(path, &folder);
  if (code != ERROR_SUCCESS) return code;
  if (folder.parentUnits == 0) {
    // A root: the system's answer to making one differs from one system to the next.
    if (os.GetFileAttributesW(folder.longForm) != INVALID_FILE_ATTRIBUTES) return ERROR_ALREADY_EXISTS;
    return os.GetLastError();
  }
  if (!os.CreateDirectoryW(folder.longForm, nullptr)) return os.GetLastError();
  return ERROR_SUCCESS;
}

size_t ReadFullPath(const char* path, char* full, size_t size) {
  FolderPath folder;
  DWORD code = BuildFullPath(path, &folder);
  size_t length = code == ERROR_SUCCESS ? FolderFullPath(&folder, full, size) : 0;
  if (code == ERROR_SUCCESS && length == 0) code = ERROR_FILENAME_EXCED_RANGE;
  if (length == 0) os.SetLastError(code);
  return length;
}


bool IsExistingFolder(const char* path) {
  DWORD attributes = FolderAttributes(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

DWORD FolderAttributes(const char* path) {
  FolderPath folder;
  DWORD code = BuildFullPath(path, &folder);
  if (code == ERROR_SUCCESS) return os.GetFileAttributesW(folder.longForm);
  os.SetLastError(code);
  return INVALID_FILE_ATTRIBUTES;
}

bool RemoveConsoleFolder(const char* path) {
  FolderPath folder;
  DWORD code = BuildFullPath(path, &folder);
  if (code != ERROR_SUCCESS) {
    os.SetLastError(code);
    return false;
  }
#ifdef _WIN32
  return os.RemoveDirectoryW(folder.longForm) != FALSE;
#else
  if (FolderFullPath(&folder, readScratch, sizeof readScratch) == 0) {
    os.SetLastError(ERROR_FILENAME_EXCED_RANGE);
    return false;
  }
  return os.RemoveDirectoryA(readScratch) != FALSE;
#endif
}

const char* NameRuleReason() { return lastReason; }
