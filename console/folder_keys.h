// Sets of folder names by a fixed-size key: a 128-bit hash of the name in UTF-16 capitals,
// as the file system compares names, so that case twins of any script are one name; two
// others share a key with a chance of 2^-128. The dry run keeps the folders it plans so;
// the journal, the names of a folder it looks in often.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform.h"

struct FolderKey {
  uint32_t word[4];
};
static_assert(sizeof(FolderKey) == 16, "a key takes 16 bytes");

// The key of `units` units of a name or path, in capitals.
FolderKey KeyOfName(const WCHAR* name, size_t units);
// The key of `units` units as they stand, letter case told apart.
FolderKey KeyOfUnits(const WCHAR* text, size_t units);

bool SameKey(const FolderKey& one, const FolderKey& other);

// An open table of keys, never less than two-thirds full once past its first size: at most
// 24 bytes a key. The key of nothing is all zero bits.
struct KeySet {
  std::vector<FolderKey> slots;
  size_t count;
};

bool HasKey(const KeySet* set, const FolderKey& key);
void AddKey(KeySet* set, const FolderKey& key);
// Empties the set and gives its memory back.
void ClearKeys(KeySet* set);
