#include "dry_run.h"

#include <cstring>
#include <string>
#include <unordered_set>

#include "create_path.h"
#include "named_files.h"
#include "os_calls.h"
#include "text_buffers.h"

namespace {

// The folders this run would make, by their full paths in capitals, as the file system
// compares names: about 40 bytes and the path's length for each.
std::unordered_set<std::string> planned;

const char* const fateWords[] = {"new", "exists", "blocked", "invalid"};
static_assert(sizeof fateWords / sizeof fateWords[0] == FateCount, "a word for each fate");

bool IsForbidden(unsigned char c) {
  return c < 0x20 || std::strchr("<>:\"|?*", c) != nullptr;
}

bool IsDigitFrom1(char c) { return c >= '1' && c <= '9'; }

bool SameLetters(const char* a, const char* b, size_t length) {
  for (size_t i = 0; i < length; ++i) {
    char upper = a[i] >= 'a' && a[i] <= 'z' ? static_cast<char>(a[i] - 'a' + 'A') : a[i];
    if (upper != b[i]) return false;
  }
  return true;
}

// CON, PRN, AUX, NUL, COM1-COM9 or LPT1-LPT9, in any case, with any extension: the part
// before the first dot, the spaces at its end dropped.
bool IsDeviceName(const char* name, size_t length) {
  size_t base = 0;
  while (base < length && name[base] != '.') ++base;
  while (base > 0 && name[base - 1] == ' ') --base;
  if (base == 3)
    return SameLetters(name, "CON", 3) || SameLetters(name, "PRN", 3) ||
           SameLetters(name, "AUX", 3) || SameLetters(name, "NUL", 3);
  return base == 4 && (SameLetters(name, "COM", 3) || SameLetters(name, "LPT", 3)) &&
         IsDigitFrom1(name[3]);
}

// Whether the system refuses the name (one component, its trailing dots and spaces
// dropped as the system drops them): a device's, a forbidden character, over 255.
bool IsRefusedName(const char* name, size_t length) {
  while (length > 0 && (name[length - 1] == '.' || name[length - 1] == ' ')) --length;
  if (length == 0) return false;  // "." and "..": the system's own
  if (length > 255 || IsDeviceName(name, length)) return true;
  for (size_t i = 0; i < length; ++i)
    if (IsForbidden(static_cast<unsigned char>(name[i]))) return true;
  return false;
}

// The folder `prefix` as the run would name it: its full path, in capitals.
std::string KeyOf(const char* prefix) {
  char full[MAX_PATH * 2];
  if (FullPathOf(prefix, full, sizeof full) == 0) CopyText(full, sizeof full, prefix);
  os.CharUpperA(full);
  return full;
}

enum Found { FoundNothing, FoundFolder, FoundFile, FoundRefused };

Found Look(const char* prefix, const std::string& key) {
  if (planned.count(key) != 0) return FoundFolder;
  DWORD attributes = AttributesOf(prefix);
  if (attributes != INVALID_FILE_ATTRIBUTES)
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? FoundFolder : FoundFile;
  // The system refuses the name itself; any other answer (not found, or a folder the user
  // may not look into) is taken for nothing there.
  DWORD code = os.GetLastError();
  bool refused = code == ERROR_INVALID_NAME || code == ERROR_FILENAME_EXCED_RANGE ||
                 code == ERROR_BAD_PATHNAME;
  return refused ? FoundRefused : FoundNothing;
}

}  // namespace

const char* FateWord(PathFate fate) { return fateWords[fate]; }

// Each folder along the path, parent first, as CreatePath asks for them.
PathFate FateOfPath(const char* path) {
  char walked[MAX_PATH];
  CopyText(walked, sizeof walked, path);
  size_t length = std::strlen(walked);
  bool blank = true;
  for (size_t i = 0; i < length; ++i)
    if (walked[i] != ' ') blank = false;
  while (length > 0 && IsPathSeparator(walked[length - 1])) --length;
  if (blank || length == 0) return FateNone;
  walked[length] = 0;
  bool beyondDisk = false;  // a folder along it would be new: nothing below it is there
  size_t start = 0;
  for (size_t at = 0;; ++at) {
    while (at < length && !IsPathSeparator(walked[at])) ++at;
    bool final = at == length;
    if (IsRootPrefix(walked, at)) {
      if (final) return FateExists;
      start = at + 1;
      continue;
    }
    if (IsRefusedName(walked + start, at - start)) return FateInvalid;
    char held = walked[at];
    walked[at] = 0;
    std::string key = KeyOf(walked);
    Found found = beyondDisk ? FoundNothing : Look(walked, key);
    if (found == FoundNothing) {
      planned.insert(key);
      beyondDisk = true;
    }
    walked[at] = held;
    if (found == FoundFile) return FateBlocked;
    if (found == FoundRefused) return FateInvalid;
    if (final) return found == FoundFolder ? FateExists : FateNew;
    start = at + 1;
  }
}

void EndPlan() { std::unordered_set<std::string>().swap(planned); }
