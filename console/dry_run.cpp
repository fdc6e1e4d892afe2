#include "dry_run.h"

#include <cstring>
#include <string>
#include <unordered_set>

#include "create_path.h"
#include "folder_names.h"
#include "named_files.h"
#include "os_calls.h"
#include "text_buffers.h"

namespace {

// The folders this run would make, by their full paths in capitals, as the file system
// compares names: about 40 bytes and the path's length for each.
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
