#include "digest.h"

#include <cstring>

namespace {

uint32_t Rotate(uint32_t value, int bits) { return (value << bits) | (value >> (32 - bits)); }

// Each step one to one: an add or an exclusive or of the word, a rotation, and a multiply
// by an odd number. The two lanes of a pair mix the word in differently. Inline, as it is
// paid for every eight bytes read.
inline __attribute__((always_inline)) void TakeWords(uint32_t* lane, uint32_t first, uint32_t second) {
  lane[0] = Rotate(lane[0] + first, 13) * 0x9E3779B1u;
  lane[1] = Rotate(lane[1] ^ first, 17) * 0x85EBCA77u;
  lane[2] = Rotate(lane[2] + second, 13) * 0xC2B2AE3Du;
  lane[3] = Rotate(lane[3] ^ second, 17) * 0x27D4EB2Fu;
}

inline __attribute__((always_inline)) void TakePair(uint32_t* lane, const unsigned char* bytes) {
  uint32_t words[2];
  std::memcpy(words, bytes, sizeof words);
  TakeWords(lane, words[0], words[1]);
}

// The lanes of the stream so far, its unfinished pair padded with zero bytes and its
// length taken in after it.
void Finish(const Digest* digest, uint32_t* lane) {
  std::memcpy(lane, digest->lane, sizeof digest->lane);
  if (digest->heldCount > 0) {
    unsigned char pair[8] = {};
    std::memcpy(pair, digest->held, digest->heldCount);
    TakePair(lane, pair);
  }
  TakeWords(lane, static_cast<uint32_t>(digest->length), static_cast<uint32_t>(digest->length >> 32));
}

}  // namespace

void StartDigest(Digest* digest) {
  const uint32_t start[4] = {0x165667B1u, 0xD3A2646Cu, 0xFD7046C5u, 0xB55A4F09u};
  std::memcpy(digest->lane, start, sizeof start);
  digest->heldCount = 0;
  digest->length = 0;
}

void DigestBytes(Digest* digest, const void* bytes, size_t count) {
  const unsigned char* at = static_cast<const unsigned char*>(bytes);
  digest->length += count;
  if (digest->heldCount > 0) {
    size_t taken = sizeof digest->held - digest->heldCount;
    if (taken > count) taken = count;
    std::memcpy(digest->held + digest->heldCount, at, taken);
    digest->heldCount += taken;
    at += taken;
    count -= taken;
    if (digest->heldCount < sizeof digest->held) return;
    TakePair(digest->lane, digest->held);
    digest->heldCount = 0;
  }
  uint32_t lane[4];
  std::memcpy(lane, digest->lane, sizeof lane);
  for (; count >= 8; count -= 8, at += 8) TakePair(lane, at);
  std::memcpy(digest->lane, lane, sizeof lane);
  std::memcpy(digest->held, at, count);
  digest->heldCount = count;
}

bool SameDigest(const Digest* one, const Digest* other) {
  uint32_t first[4];
  uint32_t second[4];
  Finish(one, first);
  Finish(other, second);
  return std::memcmp(first, second, sizeof first) == 0;
}
