// The digest of a stream of bytes that -f's second reading is checked by.
#include "digest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The digest of `bytes` given in pieces of the sizes in `pieces`, in turn and again, the
// rest in one.
Digest DigestInPieces(const std::string& bytes, const std::vector<size_t>& pieces) {
  Digest digest;
  StartDigest(&digest);
  size_t at = 0;
  for (size_t turn = 0; at < bytes.size() && !pieces.empty(); ++turn) {
    size_t count = std::min(pieces[turn % pieces.size()], bytes.size() - at);
    DigestBytes(&digest, bytes.data() + at, count);
    at += count;
  }
  DigestBytes(&digest, bytes.data() + at, bytes.size() - at);
  return digest;
}

Digest DigestOf(const std::string& bytes) { return DigestInPieces(bytes, {}); }

bool Same(const std::string& one, const std::string& other) {
  Digest first = DigestOf(one);
  Digest second = DigestOf(other);
  return SameDigest(&first, &second);
}

std::string Lines(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += "name" + std::to_string(100000 + i) + "\n";
  return text;
}

// A file's bytes give one digest however its reads cut them.
TEST(DigestTest, TheSameBytesInAnyPiecesGiveTheSameDigest) {
  const std::string bytes = Lines(40);  // 440 bytes
  const Digest whole = DigestOf(bytes);
  const std::vector<std::vector<size_t>> cuts = {{1}, {3}, {7}, {8}, {9}, {0, 5}, {13, 1, 2}, {64}, {439}};
  for (const std::vector<size_t>& cut : cuts) {
    SCOPED_TRACE(cut[0]);
    Digest pieces = DigestInPieces(bytes, cut);
    EXPECT_TRUE(SameDigest(&whole, &pieces));
  }
}

// Any byte changed anywhere, the last one of an unfinished pair of words included, changes
// the digest, whatever it becomes.
TEST(DigestTest, AByteChangedAnywhereChangesIt) {
  const std::string bytes = Lines(3) + "tail";  // 37 bytes: four pairs of words and 5 more
  for (size_t at = 0; at < bytes.size(); ++at) {
    for (unsigned char flip : {0x01, 0x20, 0x80, 0xFF}) {
      std::string changed = bytes;
      changed[at] = static_cast<char>(changed[at] ^ flip);
      EXPECT_FALSE(Same(bytes, changed)) << "byte " << at << " ^ " << int(flip);
    }
  }
}

// Lines moved, swapped or gone, and bytes of 0 added or taken off, are a change too.
TEST(DigestTest, MovedMissingAndAddedBytesChangeIt) {
  const std::string lines = Lines(4);
  const std::string first = lines.substr(0, 11), second = lines.substr(11, 11), rest = lines.substr(22);
  struct Pair {
    std::string one, other;
  };
  const Pair pairs[] = {
      {lines, second + first + rest},
      {lines, first + rest},
      {lines, lines + "\n"},
      {"", std::string(1, '\0')},
      {std::string(8, '\0'), std::string(9, '\0')},
      {std::string(8, '\0'), std::string(16, '\0')},
      {"abcdefgh12345678", "12345678abcdefgh"},
      {"abcd1234", "1234abcd"},
  };
  for (const Pair& pair : pairs) EXPECT_FALSE(Same(pair.one, pair.other)) << pair.other;
  EXPECT_TRUE(Same(lines, first + second + rest));
}

}  // namespace
