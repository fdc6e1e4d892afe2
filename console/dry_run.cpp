#include "dry_run.h"

#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

#include "create_path.h"
#include "folder_names.h"
#include "named_files.h"
#include "os_calls.h"
#include "text_buffers.h"
#include "utf8.h"

namespace {

// The folders this run would make, by KeyOf: about 40 bytes and twice the path's length in
// characters for each.
std::unordered_set<std::string> planned;

const char* const fateWords[] = {"new", "exists", "blocked", "invalid"};
static_assert(sizeof fateWords / sizeof fateWords[0] == FateCount, "a word for each fate");

// Whether the system refuses the name (one component), by the rules the program applies
// when it makes a folder; "." and ".." are the system's own.
bool IsRefusedName(const char* name, size_t length) {
  if ((length == 1 && name[0] == '.') || (length == 2 && name[0] == '.' && name[1] == '.'))
    return false;
  return JudgeFolderName(name, KeptNameLength(name, length)) != NameAllowed;
}

// The full path of the folder looked at, in UTF-8: as long as the system allows.
char fullPath[3 * 32768];

// The folder `prefix` as the file system compares names: its full path in UTF-16, in
// capitals by the system's own table, so that names that differ only in the case of a
// letter of any script are one folder, and no two others are.
std::string KeyOf(const char* prefix) {
  const char* full = FullPathOf(prefix, fullPath, sizeof fullPath) != 0 ? fullPath : prefix;
  size_t length = std::strlen(full);
  std::vector<WCHAR> units;
  for (size_t at = 0; at < length;) {
    uint32_t point = 0;
    size_t size = DecodeUtf8(full + at, length - at, &point);
    if (size == 0) {  // not UTF-8, which the texts are: the byte stands for itself
      point = static_cast<unsigned char>(full[at]);
      size = 1;
    }
    uint16_t pair[2];
    units.insert(units.end(), pair, pair + EncodeUtf16(point, pair));
    at += size;
  }
  units.push_back(0);
  os.CharUpperW(units.data());
  return std::string(reinterpret_cast<const char*>(units.data()),
                     (units.size() - 1) * sizeof(WCHAR));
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
  char walked[workTextSize];
  if (!CopyText(walked, sizeof walked, path)) return FateInvalid;  // longer than a text names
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
