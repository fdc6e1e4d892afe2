// A digest of a run of bytes: so that bytes read twice can be told to be the same both
// times, at a few instructions for every four bytes.
#pragma once

#include <cstddef>
#include <cstdint>

// Four lanes of 32 bits. The run's words of four bytes go in turn to the first pair of
// lanes and to the second, each word into both of its pair, by a step that is one to one
// in the lane and in the word; the length goes in last. Two runs of one length that differ
// within one word differ in two lanes, always; runs that differ otherwise share a digest
// with a chance of about 2^-64.
struct Digest {
  uint32_t lane[4];
};

Digest DigestOf(const void* bytes, size_t count);
bool SameDigest(const Digest& one, const Digest& other);
