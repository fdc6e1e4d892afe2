#include "dry_run.h"

#include <cstring>
#include <vector>

#include "folders.h"
#include "os_calls.h"

namespace {

// A planned folder: a 128-bit hash of its full path in UTF-16 capitals, as the file system
// compares names, so that case twins of any script are one folder; two others share a key
// with a chance of 2^-128.
struct Key {
  uint32_t word[4];
};
static_assert(sizeof(Key) == 16, "a planned folder takes 16 bytes");

// An open table of keys, never less than two-thirds full once past its first size: at
// most 24 bytes a folder (docs/console.md). The key of nothing is all zero bits.
std::vector<Key> table;
size_t planned = 0;
const size_t firstSlots = 64;

const char* const fateWords[] = {"new", "exists", "blocked", "invalid"};
static_assert(sizeof fateWords / sizeof fateWords[0] == FateCount, "a word for each fate");

// The answer to the last folder asked for in this path's walk.
bool asked = false;
DWORD lastCode = ERROR_SUCCESS;
bool lastWasFile = false;

uint32_t Rotate(uint32_t value, int bits) { return (value << bits) | (value >> (32 - bits)); }

uint32_t Mix(uint32_t h) {
  h ^= h >> 16;
  h *= 0x85ebca6bu;
  h ^= h >> 13;
  h *= 0xc2b2ae35u;
  return h ^ (h >> 16);
}

// MurmurHash3's x86 128-bit function over `size` bytes.
Key Hash(const unsigned char* data, size_t size) {
  const uint32_t c[4] = {0x239b961bu, 0xab0e9789u, 0x38b34ae5u, 0xa1e38b93u};
  uint32_t h[4] = {0x9747b28cu, 0x9747b28cu, 0x9747b28cu, 0x9747b28cu};
  size_t blocks = size / 16;
  for (size_t i = 0; i < blocks; ++i) {
    uint32_t k[4];
    std::memcpy(k, data + i * 16, 16);
    k[0] *= c[0]; k[0] = Rotate(k[0], 15); k[0] *= c[1]; h[0] ^= k[0];
    h[0] = Rotate(h[0], 19); h[0] += h[1]; h[0] = h[0] * 5 + 0x561ccd1bu;
    k[1] *= c[1]; k[1] = Rotate(k[1], 16); k[1] *= c[2]; h[1] ^= k[1];
    h[1] = Rotate(h[1], 17); h[1] += h[2]; h[1] = h[1] * 5 + 0x0bcaa747u;
    k[2] *= c[2]; k[2] = Rotate(k[2], 17); k[2] *= c[3]; h[2] ^= k[2];
    h[2] = Rotate(h[2], 15); h[2] += h[3]; h[2] = h[2] * 5 + 0x96cd1c35u;
    k[3] *= c[3]; k[3] = Rotate(k[3], 18); k[3] *= c[0]; h[3] ^= k[3];
    h[3] = Rotate(h[3], 13); h[3] += h[0]; h[3] = h[3] * 5 + 0x32ac3b17u;
  }
  uint32_t k[4] = {0, 0, 0, 0};
  const unsigned char* tail = data + blocks * 16;
  for (size_t i = size % 16; i > 0; --i) k[(i - 1) / 4] ^= uint32_t(tail[i - 1]) << (8 * ((i - 1) % 4));
  const int rotations[4] = {15, 16, 17, 18};
  for (int i = 0; i < 4; ++i) {
    if (k[i] == 0) continue;
    k[i] *= c[i]; k[i] = Rotate(k[i], rotations[i]); k[i] *= c[(i + 1) % 4]; h[i] ^= k[i];
  }
  for (uint32_t& word : h) word ^= static_cast<uint32_t>(size);
  h[0] += h[1] + h[2] + h[3];
  h[1] += h[0]; h[2] += h[0]; h[3] += h[0];
  for (uint32_t& word : h) word = Mix(word);
  h[0] += h[1] + h[2] + h[3];
  h[1] += h[0]; h[2] += h[0]; h[3] += h[0];
  Key key = {{h[0], h[1], h[2], h[3]}};
  if ((key.word[0] | key.word[1] | key.word[2] | key.word[3]) == 0) key.word[0] = 1;
  return key;
}

bool Same(const Key& a, const Key& b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool IsFree(const Key& key) { return (key.word[0] | key.word[1] | key.word[2] | key.word[3]) == 0; }

WCHAR capitals[32768];

// The key of the first `units` units of a long form.
Key KeyOf(const WCHAR* longForm, size_t units) {
  std::memcpy(capitals, longForm, units * sizeof(WCHAR));
  capitals[units] = 0;
  os.CharUpperW(capitals);
  return Hash(reinterpret_cast<const unsigned char*>(capitals), units * sizeof(WCHAR));
}

// The slot of the key in the table, or the free one where it would go.
size_t SlotOf(const std::vector<Key>& slots, const Key& key) {
  size_t at = key.word[0] % slots.size();
  while (!IsFree(slots[at]) && !Same(slots[at], key)) at = at + 1 == slots.size() ? 0 : at + 1;
  return at;
}

bool IsPlanned(const Key& key) { return !table.empty() && Same(table[SlotOf(table, key)], key); }

// Grows by five sixteenths once seven eighths full, so that it stays at least two-thirds
// full: 7/8 over 21/16.
void Plan(const Key& key) {
  if (table.empty()) table.assign(firstSlots, Key());
  if ((planned + 1) * 8 > table.size() * 7) {
    std::vector<Key> bigger(table.size() + table.size() * 5 / 16);
    for (const Key& old : table)
      if (!IsFree(old)) bigger[SlotOf(bigger, old)] = old;
    table.swap(bigger);
  }
  Key& slot = table[SlotOf(table, key)];
  if (IsFree(slot)) ++planned;
  slot = key;
}

bool IsRefusedName(DWORD code) {
  return code == ERROR_INVALID_NAME || code == ERROR_FILENAME_EXCED_RANGE || code == ERROR_BAD_PATHNAME;
}

enum Found { FoundNothing, FoundFolder, FoundFile, FoundRefused };

// What is at the first `units` units of the long form: planned, on disk, or nothing. A
// folder the user may not look into is taken for nothing there.
Found Look(const WCHAR* longForm, size_t units, DWORD* code) {
  if (IsPlanned(KeyOf(longForm, units))) return FoundFolder;
  std::memcpy(capitals, longForm, units * sizeof(WCHAR));
  capitals[units] = 0;
  DWORD attributes = os.GetFileAttributesW(capitals);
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
  Plan(KeyOf(folder.longForm, folder.units));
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

void EndPlan() {
  std::vector<Key>().swap(table);
  planned = 0;
}
