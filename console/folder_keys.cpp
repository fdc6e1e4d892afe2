#include "folder_keys.h"

#include <cstring>

#include "os_calls.h"

namespace {

const size_t firstSlots = 64;

uint32_t Rotate(uint32_t value, int bits) { return (value << bits) | (value >> (32 - bits)); }

uint32_t Mix(uint32_t h) {
  h ^= h >> 16;
  h *= 0x85ebca6bu;
  h ^= h >> 13;
  h *= 0xc2b2ae35u;
  return h ^ (h >> 16);
}

// MurmurHash3's x86 128-bit function over `size` bytes.
FolderKey Hash(const unsigned char* data, size_t size) {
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
  FolderKey key = {{h[0], h[1], h[2], h[3]}};
  if ((key.word[0] | key.word[1] | key.word[2] | key.word[3]) == 0) key.word[0] = 1;
  return key;
}

bool IsFree(const FolderKey& key) { return (key.word[0] | key.word[1] | key.word[2] | key.word[3]) == 0; }

WCHAR capitals[32768];

// The slot of the key in the table, or the free one where it would go.
size_t SlotOf(const std::vector<FolderKey>& slots, const FolderKey& key) {
  size_t at = key.word[0] % slots.size();
  while (!IsFree(slots[at]) && !SameKey(slots[at], key)) at = at + 1 == slots.size() ? 0 : at + 1;
  return at;
}

}  // namespace

FolderKey KeyOfName(const WCHAR* name, size_t units) {
  if (units >= sizeof capitals / sizeof capitals[0]) units = sizeof capitals / sizeof capitals[0] - 1;
  std::memcpy(capitals, name, units * sizeof(WCHAR));
  capitals[units] = 0;
  os.CharUpperW(capitals);
  return Hash(reinterpret_cast<const unsigned char*>(capitals), units * sizeof(WCHAR));
}

FolderKey KeyOfUnits(const WCHAR* text, size_t units) {
  return Hash(reinterpret_cast<const unsigned char*>(text), units * sizeof(WCHAR));
}

bool SameKey(const FolderKey& one, const FolderKey& other) { return std::memcmp(&one, &other, sizeof one) == 0; }

bool HasKey(const KeySet* set, const FolderKey& key) {
  return !set->slots.empty() && SameKey(set->slots[SlotOf(set->slots, key)], key);
}

// Grows by five sixteenths once seven eighths full, so that it stays at least two-thirds
// full: 7/8 over 21/16.
void AddKey(KeySet* set, const FolderKey& key) {
  std::vector<FolderKey>& slots = set->slots;
  if (slots.empty()) slots.assign(firstSlots, FolderKey());
  if ((set->count + 1) * 8 > slots.size() * 7) {
    std::vector<FolderKey> bigger(slots.size() + slots.size() * 5 / 16);
    for (const FolderKey& old : slots)
      if (!IsFree(old)) bigger[SlotOf(bigger, old)] = old;
    slots.swap(bigger);
  }
  FolderKey& slot = slots[SlotOf(slots, key)];
  if (IsFree(slot)) ++set->count;
  slot = key;
}

void ClearKeys(KeySet* set) {
  std::vector<FolderKey>().swap(set->slots);
  set->count = 0;
}
