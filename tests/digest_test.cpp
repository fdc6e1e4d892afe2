// The digest of a run of bytes that each fill of -f's second reading is checked by.
#include "digest.h"

#include <gtest/gtest.h>

#include <string>

namespace {

bool Same(const std::string& one, const std::string& other) {
  return SameDigest(DigestOf(one.data(), one.size()), DigestOf(other.data(), other.size()));
}

std::string Lines(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += "name" + std::to_string(100000 + i) + "\n";
  return text;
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
