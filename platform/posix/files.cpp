// Files over POSIX: CreateDirectoryA, RemoveDirectoryA, GetFileAttributesA, a folder's
// listing and the full path of a name, with each backslash taken as a path separator and names compared without
// letter case, as a Windows file system does. The one drive, C:, is the drive root.
#ifndef _WIN32

#include <dirent.h>
#include <errno.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform.h"
#include "posix_parts.h"
#include "stand_in.h"
#include "utf8.h"

namespace {

// The wide calls' names in UTF-8 and back: a unit or a byte that is no character becomes
// U+FFFD, which no name the program makes holds.
std::string Utf8Of(LPCWSTR units) {
  size_t count = Utf16Count(units);
  std::string text(3 * count + 1, '\0');
  text.resize(Utf16ToUtf8(units, count, &text[0], text.size(), ReplaceBadInput).length);
  return text;
}

std::vector<WCHAR> Utf16Of(const char* text) {
  size_t length = std::strlen(text);
  std::vector<WCHAR> units(length + 1);
  units.resize(Utf8ToUtf16(text, length, units.data(), units.size(), ReplaceBadInput).length);
  return units;
}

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

// As Windows (and Wine) do: the last component loses its trailing dots and spaces; one
// that a separator follows loses one trailing dot, and keeps its spaces.
std::string StripComponentEnds(const std::string& component, bool last) {
  if (component == "." || component == "..") return component;
  if (!last) return component.back() == '.' ? component.substr(0, component.size() - 1) : component;
  size_t end = component.find_last_not_of(". ");
  return end == std::string::npos ? std::string() : component.substr(0, end + 1);
}

bool EndsInSeparator(const std::string& name) {
  return !name.empty() && (name.back() == '\\' || name.back() == '/');
}

bool CurrentFolderBelowRoot(std::vector<std::string>& components);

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
    root = DriveRoot().back() == '/' ? DriveRoot() : DriveRoot() + "/";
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
  bool separatorLast = EndsInSeparator(rest);
  std::vector<std::string> stripped;
  for (size_t i = 0; i < components.size(); ++i) {
    std::string component =
        components[i].empty() ? std::string()
                              : StripComponentEnds(components[i], i + 1 == components.size() && !separatorLast);
    if (!component.empty()) stripped.push_back(component);
  }
  // ".." is taken by the text, as Windows takes it, never above the drive's root: a
  // relative path that climbs is read from the current folder when it lies on the drive.
  std::vector<std::string> kept;
  bool climbs = std::find(stripped.begin(), stripped.end(), "..") != stripped.end();
  if (climbs && !rooted && !DriveRoot().empty() && CurrentFolderBelowRoot(kept)) {
    rooted = true;
    root = DriveRoot().back() == '/' ? DriveRoot() : DriveRoot() + "/";
  }
  for (const std::string& component : stripped) {
    if (component == ".." && (!kept.empty() && kept.back() != "..")) {
      kept.pop_back();
    } else if (component != ".." || !rooted) {
      kept.push_back(component);
    }
  }
  std::string joined;
  for (const std::string& component : kept) {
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

// Names of the wide calls are UTF-8 on disk: compared by their UTF-16 capitals, as the
// file system compares names; the narrow calls' bytes by the code page's.
bool SameIgnoringCase(const std::string& a, const char* b, bool utf8) {
  if (utf8) {
    std::vector<WCHAR> x = Utf16Of(a.c_str());
    std::vector<WCHAR> y = Utf16Of(b);
    if (x.size() != y.size()) return false;
    for (size_t i = 0; i < x.size(); ++i)
      if (posix_parts::UpperUnit(x[i]) != posix_parts::UpperUnit(y[i])) return false;
    return true;
  }
  size_t i = 0;
  for (; i < a.size(); ++i) {
    if (b[i] == 0 || posix_parts::FoldedNameByte(static_cast<unsigned char>(a[i])) !=
                         posix_parts::FoldedNameByte(static_cast<unsigned char>(b[i])))
      return false;
  }
  return b[i] == 0;
}

// Windows names ignore letter case: an entry that differs only in case is already there.
bool ExistsIgnoringCase(const std::string& path, bool utf8) {
  size_t slash = path.find_last_of('/');
  std::string parent = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  DIR* folder = opendir(parent.c_str());
  if (folder == nullptr) return false;
  bool found = false;
  while (dirent* entry = readdir(folder)) {
    if (SameIgnoringCase(name, entry->d_name, utf8)) {
      found = true;
      break;
    }
  }
  closedir(folder);
  return found;
}

// Windows finds a folder along a path whatever its letter case: the path with each of them
// named as it is on disk.
std::string WithFoldersAsNamed(const std::string& path, bool utf8 = false) {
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
        if (match.empty() && SameIgnoringCase(name, entry->d_name, utf8)) match = entry->d_name;
      }
      closedir(folder);
      if (!match.empty()) name = match;
    }
    resolved += name + "/";
  }
  return resolved + path.substr(start);
}

DWORD MakePosixDirectory(std::string path, bool utf8) {
  path = WithFoldersAsNamed(path, utf8);
  if (ExistsIgnoringCase(path, utf8)) return ERROR_ALREADY_EXISTS;
  if (mkdir(path.c_str(), 0777) == 0) return ERROR_SUCCESS;
  return WindowsCodeOf(errno);
}

DWORD MakeDirectory(const std::string& name) {
  if (name.empty()) return ERROR_PATH_NOT_FOUND;
  if (HasReservedCharacter(name)) return ERROR_INVALID_NAME;
  if (name.size() >= MAX_PATH) return ERROR_FILENAME_EXCED_RANGE;
  std::string path;
  DWORD refused = ToPosixPath(name, path);
  if (refused != ERROR_SUCCESS) return refused;
  // As MakePosixDirectory does, written out: the stack test measures this call's depth.
  path = WithFoldersAsNamed(path);
  if (ExistsIgnoringCase(path, false)) return ERROR_ALREADY_EXISTS;
  if (mkdir(path.c_str(), 0777) == 0) return ERROR_SUCCESS;
  return WindowsCodeOf(errno);
}

// A wide call's path as a POSIX one: after the long form's prefix, a path that begins
// with a slash stands as it is, with backslashes as slashes; any other goes as the
// narrow calls take it.
DWORD ToPosixPathOfWide(LPCWSTR name, std::string& path) {
  std::string text = name ? Utf8Of(name) : std::string();
  if (text.compare(0, 4, "\\\\?\\") == 0) text = text.substr(4);
  if (text.empty() || text[0] != '/') return ToPosixPath(text, path);
  for (char& c : text)
    if (c == '\\') c = '/';
  path = text;
  return ERROR_SUCCESS;
}

// Names are found as CreateDirectoryA finds them: whatever the letter case of each.
DWORD AttributesOf(DWORD refused, std::string path, bool utf8) {
  if (refused == ERROR_SUCCESS) {
    path = WithFoldersAsNamed(path + "/", utf8);  // the last name too
    path.pop_back();
  }
  struct stat status;
  if (refused != ERROR_SUCCESS || stat(path.c_str(), &status) != 0) {
    SetLastError(refused != ERROR_SUCCESS ? refused : ERROR_FILE_NOT_FOUND);
    return INVALID_FILE_ATTRIBUTES;
  }
  DWORD attributes = S_ISDIR(status.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
  // A symbolic link is told as Windows tells its links, a reparse point.
  if (lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode)) attributes |= FILE_ATTRIBUTE_REPARSE_POINT;
  return attributes;
}

// The folders of a path from the drive root, split at its separators.
std::vector<std::string> ComponentsOf(const std::string& path) {
  std::vector<std::string> components;
  size_t start = 0;
  while (start <= path.size()) {
    size_t stop = path.find_first_of("\\/", start);
    if (stop == std::string::npos) stop = path.size();
    if (stop > start) components.push_back(path.substr(start, stop - start));
    start = stop + 1;
  }
  return components;
}

// The current folder's folders below the drive root; false when it lies outside it.
bool CurrentFolderBelowRoot(std::vector<std::string>& components) {
  char buffer[4096];
  if (DriveRoot().empty() || getcwd(buffer, sizeof buffer) == nullptr) return false;
  std::string current = buffer;
  std::string root = DriveRoot();
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  if (root == "/") root.clear();
  if (current != root && current.compare(0, root.size() + 1, root + "/") != 0) return false;
  components = ComponentsOf(current.substr(root.size()));
  return true;
}

// The name's full path on the drive C:, as the system resolves it: below the current
// folder unless it begins at the root, "." and ".." taken, the ends of its folders as
// Wine strips them.
DWORD FullPathOf(const std::string& name, std::string& full) {
  std::string rest = name;
  std::vector<std::string> components;
  if (rest.size() >= 2 && rest[1] == ':' && std::isalpha(static_cast<unsigned char>(rest[0]))) {
    rest = rest.substr(2);
    if (rest.empty() || (rest[0] != '\\' && rest[0] != '/')) rest = "\\" + rest;
  }
  bool rooted = !rest.empty() && (rest[0] == '\\' || rest[0] == '/');
  if (!rooted && !CurrentFolderBelowRoot(components)) return ERROR_ACCESS_DENIED;
  if (rooted && DriveRoot().empty()) return ERROR_ACCESS_DENIED;
  std::vector<std::string> named = ComponentsOf(rest);
  for (size_t i = 0; i < named.size(); ++i) {
    std::string component =
        StripComponentEnds(named[i], i + 1 == named.size() && !EndsInSeparator(rest));
    if (component == "..") {
      if (!components.empty()) components.pop_back();
    } else if (!component.empty() && component != ".") {
      components.push_back(component);
    }
  }
  full = "C:";
  for (const std::string& component : components) full += "\\" + component;
  if (components.empty()) full += "\\";
  return ERROR_SUCCESS;
}

DWORD RemoveFolder(const std::string& name) {
  std::string path;
  DWORD refused = posix_parts::PosixPathOf(name.c_str(), path);
  if (refused != ERROR_SUCCESS) return refused;
  struct stat status;
  if (lstat(path.c_str(), &status) != 0) return ERROR_FILE_NOT_FOUND;
  if (!S_ISDIR(status.st_mode)) return ERROR_DIRECTORY;
  if (rmdir(path.c_str()) == 0) return ERROR_SUCCESS;
  if (errno == ENOTEMPTY || errno == EEXIST) return ERROR_DIR_NOT_EMPTY;
  return WindowsCodeOf(errno);
}

// A text into a caller's buffer as the system's calls return one: its length, or the size
// it needs when it does not fit.
DWORD ReturnText(const std::string& text, DWORD size, LPSTR buffer) {
  if (buffer == nullptr || text.size() >= size) return static_cast<DWORD>(text.size() + 1);
  text.copy(buffer, text.size());
  buffer[text.size()] = 0;
  return static_cast<DWORD>(text.size());
}

}  // namespace

DWORD posix_parts::PosixPathOf(const char* name, std::string& path) {
  DWORD refused = ToPosixPath(name ? name : "", path);
  if (refused != ERROR_SUCCESS) return refused;
  path = WithFoldersAsNamed(path + "/");  // the last name too
  path.pop_back();
  return ERROR_SUCCESS;
}

extern "C" {

BOOL WINAPI RemoveDirectoryA(LPCSTR name) {
  DWORD code = RemoveFolder(name ? name : "");
  if (code == ERROR_SUCCESS) return TRUE;
  SetLastError(code);
  return FALSE;
}

DWORD WINAPI GetFullPathNameA(LPCSTR name, DWORD size, LPSTR buffer, LPSTR* namePart) {
  std::string full;
  DWORD refused = FullPathOf(name ? name : "", full);
  if (namePart) *namePart = nullptr;
  if (refused != ERROR_SUCCESS) {
    SetLastError(refused);
    return 0;
  }
  return ReturnText(full, size, buffer);
}

// TMPDIR, or /tmp, as a folder of the drive C: with its final backslash.
DWORD WINAPI GetTempPathA(DWORD size, LPSTR buffer) {
  const char* folder = std::getenv("TMPDIR");
  std::string temp = folder != nullptr && folder[0] == '/' ? folder : "/tmp";
  std::string root = DriveRoot();
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  if (root == "/") root.clear();
  while (temp.size() > 1 && temp.back() == '/') temp.pop_back();
  if (DriveRoot().empty() || (temp != root && temp.compare(0, root.size() + 1, root + "/") != 0)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return 0;
  }
  std::string windows = "C:";
  for (const std::string& component : ComponentsOf(temp.substr(root.size()))) windows += "\\" + component;
  return ReturnText(windows + "\\", size, buffer);
}

BOOL WINAPI CreateDirectoryA(LPCSTR name, LPSECURITY_ATTRIBUTES) {
  DWORD code = MakeDirectory(name ? name : "");
  if (code == ERROR_SUCCESS) return TRUE;
  SetLastError(code);
  return FALSE;
}

BOOL WINAPI CreateDirectoryW(LPCWSTR name, LPSECURITY_ATTRIBUTES) {
  std::string path;
  DWORD code = ToPosixPathOfWide(name, path);
  if (code == ERROR_SUCCESS) code = HasReservedCharacter(path) ? ERROR_INVALID_NAME : MakePosixDirectory(path, true);
  if (code == ERROR_SUCCESS) return TRUE;
  SetLastError(code);
  return FALSE;
}

DWORD WINAPI GetFileAttributesA(LPCSTR name) {
  std::string path;
  DWORD refused = ToPosixPath(name ? name : "", path);
  return AttributesOf(refused, path, false);
}

DWORD WINAPI GetFileAttributesW(LPCWSTR name) {
  std::string path;
  DWORD refused = ToPosixPathOfWide(name, path);
  return AttributesOf(refused, path, true);
}

// A listing's handle is its open folder; each entry is read as it is asked for.
HANDLE WINAPI FindFirstFileW(LPCWSTR pattern, LPWIN32_FIND_DATAW entry) {
  size_t count = pattern ? Utf16Count(pattern) : 0;
  if (count < 2 || pattern[count - 2] != '\\' || pattern[count - 1] != '*') {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  std::vector<WCHAR> folder(pattern, pattern + count - 2);
  folder.push_back(0);
  std::string path;
  DWORD code = ToPosixPathOfWide(folder.data(), path);
  DIR* listing = code == ERROR_SUCCESS ? opendir(WithFoldersAsNamed(path + "/", true).c_str()) : nullptr;
  if (listing == nullptr) {
    SetLastError(code != ERROR_SUCCESS ? code : WindowsCodeOf(errno));
    return INVALID_HANDLE_VALUE;
  }
  HANDLE find = reinterpret_cast<HANDLE>(listing);
  if (FindNextFileW(find, entry)) return find;
  closedir(listing);
  return INVALID_HANDLE_VALUE;
}

BOOL WINAPI FindNextFileW(HANDLE find, LPWIN32_FIND_DATAW entry) {
  DIR* listing = reinterpret_cast<DIR*>(find);
  errno = 0;
  dirent* read = readdir(listing);
  if (read == nullptr) {
    SetLastError(errno == 0 ? ERROR_NO_MORE_FILES : WindowsCodeOf(errno));
    return FALSE;
  }
  *entry = WIN32_FIND_DATAW();
  struct stat status;
  bool folder = read->d_type == DT_DIR ||
                (read->d_type == DT_UNKNOWN && fstatat(dirfd(listing), read->d_name, &status, 0) == 0 &&
                 S_ISDIR(status.st_mode));
  entry->dwFileAttributes = folder ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
  std::vector<WCHAR> name = Utf16Of(read->d_name);  // at most 255 bytes, so units
  std::copy(name.begin(), name.end(), entry->cFileName);
  return TRUE;
}

BOOL WINAPI FindClose(HANDLE find) {
  if (find == nullptr || find == INVALID_HANDLE_VALUE || closedir(reinterpret_cast<DIR*>(find)) != 0) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return TRUE;
}

// A folder of the drive as "C:\...", as GetFullPathNameA names it; outside the drive, the
// POSIX path.
DWORD WINAPI GetCurrentDirectoryW(DWORD size, LPWSTR buffer) {
  char* folder = getcwd(nullptr, 0);
  if (folder == nullptr) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return 0;
  }
  std::string current = folder;
  free(folder);
  std::vector<std::string> components;
  if (CurrentFolderBelowRoot(components)) {
    current = "C:";
    for (const std::string& component : components) current += "\\" + component;
    if (components.empty()) current += "\\";
  }
  std::vector<WCHAR> units = Utf16Of(current.c_str());
  if (units.size() + 1 > size) return static_cast<DWORD>(units.size() + 1);
  std::copy(units.begin(), units.end(), buffer);
  buffer[units.size()] = 0;
  return static_cast<DWORD>(units.size());
}

}  // extern "C"

namespace stand_in {

void SetDriveRoot(const std::string& folder) { DriveRoot() = folder; }

}  // namespace stand_in

#endif
