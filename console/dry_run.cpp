#include "dry_run.h"

#include <cstring>

#include "folder_keys.h"
#include "folders.h"
#include "os_calls.h"

namespace {

// The folders planned, by the key of their full path (at most 24 bytes a folder,
// docs/console.md).
KeySet table = {{}, 0};

const char* const fateWords[] = {"new", "exists", "blocked", "invalid"};
static_assert(sizeof fateWords / sizeof fateWords[0] == FateCount, "a word for each fate");

// The answer to the last folder asked for in this path's walk.
bool asked = false;
DWORD lastCode = ERROR_SUCCESS;
bool lastWasFile = false;

WCHAR prefix[32768];  // the part of a long form looked at, terminated

bool IsRefusedName(DWORD code) {
  return code == ERROR_INVALID_NAME || code == ERROR_FILENAME_EXCED_RANGE || code == ERROR_BAD_PATHNAME;
}

enum Found { FoundNothing, FoundFolder, FoundFile, FoundRefused };

// What is at the first `units` units of the long form: planned, on disk, or nothing. A
// folder the user may not look into is taken for nothing there.
Found Look(const WCHAR* longForm, size_t units, DWORD* code) {
  if (HasKey(&table, KeyOfName(longForm, units))) return FoundFolder;
  std::memcpy(prefix, longForm, units * sizeof(WCHAR));
  prefix[units] = 0;
  DWORD attributes = os.GetFileAttributesW(prefix);
  if (attributes != INVALID_FILE_ATTRIBUTES)
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? FoundFolder : FoundFile;
  *code = os.GetLastError();
  return IsRefusedName(*code) ? FoundRefused : FoundNothing;
}

DWORD Answer(DWORD code, bool file) {
  asked = true;
  lastCode = code;
  lastWasFile = file;
  return code;
}

}  // namespace

const char* FateWord(PathFate fate) { return fateWords[fate]; }

DWORD PlanFolder(const char* path) {
  FolderPath folder;
  DWORD code = ReadFolderPath(path, &folder);
  if (code != ERROR_SUCCESS) return Answer(code, false);
  DWORD looked = ERROR_SUCCESS;
  Found found = Look(folder.longForm, folder.units, &looked);
  if (found == FoundFolder || found == FoundFile) return Answer(ERROR_ALREADY_EXISTS, found == FoundFile);
  if (found == FoundRefused) return Answer(looked, false);
  if (folder.parentUnits == 0) return Answer(looked, false);  // a root the system lacks
  // Nothing there: made when its parent is a folder, there or planned.
  DWORD parentCode = ERROR_SUCCESS;
  Found parent = Look(folder.longForm, folder.parentUnits, &parentCode);
  bool parentMissing = parent == FoundNothing && (parentCode == ERROR_FILE_NOT_FOUND ||
                                                  parentCode == ERROR_PATH_NOT_FOUND);
  if (parent == FoundFile || parentMissing) return Answer(ERROR_PATH_NOT_FOUND, false);
  AddKey(&table, KeyOfName(folder.longForm, folder.units));
  return Answer(ERROR_SUCCESS, false);
}

bool IsPlannedFolder(const char* path) {
  FolderPath folder;
  if (ReadFolderPath(path, &folder) != ERROR_SUCCESS) return false;
  DWORD code = ERROR_SUCCESS;
  return Look(folder.longForm, folder.units, &code) == FoundFolder;
}

PathFate EndPathPlan() {
  PathFate fate = FateNone;
  if (asked) {
    if (lastCode == ERROR_SUCCESS) fate = FateNew;
    else if (lastCode == ERROR_ALREADY_EXISTS) fate = lastWasFile ? FateBlocked : FateExists;
    else if (IsRefusedName(lastCode)) fate = FateInvalid;
    else fate = FateBlocked;
  }
  asked = false;
  return fate;
}

void EndPlan() { ClearKeys(&table); }
