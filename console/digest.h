// A digest of a stream of bytes, taken as the stream is read, whatever pieces it comes in:
// so that a file read twice can be told to have given the same bytes both times, in
// constant memory, at a few instructions for every four bytes.
#pragma once

#include <cstddef>
#include <cstdint>

// Four lanes of 32 bits. The stream's words of four bytes go in turn to the first pair of
// lanes and to the second, each word into both of its pair, by a step that is one to one
// in the lane and in the word: two streams of one length that differ within one word
// differ in two lanes, always; streams that differ otherwise share a digest with a chance
// of about 2^-64.
struct Digest {
  uint32_t lane[4];
  unsigned char held[8];  // the bytes of a pair of words not yet whole
  size_t heldCount;
  uint64_t length;        // of the stream, in bytes
};

void StartDigest(Digest* digest);
void DigestBytes(Digest* digest, const void* bytes, size_t count);
// Whether the streams of two digests so far are the same bytes, by their digests.
bool SameDigest(const Digest* one, const Digest* other);
