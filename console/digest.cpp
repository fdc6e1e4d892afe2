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

}  // namespace

// The last pair of words padded with zero bytes, then the length.
Digest DigestOf(const void* bytes, size_t count) {
  Digest digest = {{0x165667B1u, 0xD3A2646Cu, 0xFD7046C5u, 0xB55A4F09u}};
  uint32_t* lane = digest.lane;
  const unsigned char* at = static_cast<const unsigned char*>(bytes);
  size_t left = count;
  for (; left >= 8; left -= 8, at += 8) TakePair(lane, at);
  if (left > 0) {
    unsigned char pair[8] = {};
    std::memcpy(pair, at, left);
    TakePair(lane, pair);
  }
  uint64_t length = count;
  TakeWords(lane, static_cast<uint32_t>(length), static_cast<uint32_t>(length >> 32));
  return digest;
}

bool SameDigest(const Digest& one, const Digest& other) {
  return std::memcmp(one.lane, other.lane, sizeof one.lane) == 0;
}
