// A front end's block of bytes that listed paths' lines may be written into straight, by
// the engine's list loop or by the front end's list hook alike, without a call for each.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "utf8.h"

// The longest path, in bytes, whose line goes into the block straight.
const size_t shortLine = 64;

struct ListBlock {
  char* bytes;
  size_t used;
  // While `used` is below this, a line of a path of 1 to shortLine bytes may go at
  // `bytes + used`: the front end keeps room there for it and for the longest line after
  // it. 0 while every line is to go through the list hook.
  size_t directBelow;
  // A path with a byte beyond ASCII goes through the list hook (the engine's loop sends
  // them all there while this is set).
  bool checkAscii;
  char pathEnd[2];  // how the paths' lines end (a line end, or a NUL), in so many bytes
  size_t pathEndLength;
};

// Four bytes from `from` to `to`.
inline __attribute__((always_inline)) void CopyWord(char* to, const char* from) {
  uint32_t word;
  std::memcpy(&word, from, 4);
  std::memcpy(to, &word, 4);
}

// The `length` bytes (1 to shortLine) of a path to `to`, as a call of the C library's
// copy costs more for a few bytes: up to 16 bytes in four words at most, the first two
// and the last two, which overlap where the length is not 16; a longer path four bytes a
// step, the last four again where the length is not a multiple of four.
inline __attribute__((always_inline)) void CopyShortLine(char* to, const char* from,
                                                         size_t length) {
  if (length < 4) {
    for (size_t at = 0; at < length; ++at) to[at] = from[at];
    return;
  }
  if (length > 16) {
    for (size_t at = 0; at + 4 < length; at += 4) CopyWord(to + at, from + at);
    CopyWord(to + length - 4, from + length - 4);
    return;
  }
  CopyWord(to, from);
  CopyWord(to + length - 4, from + length - 4);
  if (length <= 8) return;
  CopyWord(to + 4, from + 4);
  CopyWord(to + length - 8, from + length - 8);
}

// A path's line straight into the block where the block is open to it: its `length` bytes
// (1 to shortLine; ASCII alone where the block looks for it) and the block's line end;
// false, with nothing written, where the line is to go through the list hook. Inline, as
// a list pays it for every path it does not put by the run.
inline __attribute__((always_inline)) bool PutLine(ListBlock* block, const char* path,
                                                   size_t length) {
  if (block->used >= block->directBelow || length - 1 >= shortLine) return false;
  if (block->checkAscii && AsciiSpan(path, length) != length) return false;
  char* to = block->bytes + block->used;
  CopyShortLine(to, path, length);
  std::memcpy(to + length, block->pathEnd, sizeof block->pathEnd);  // the room is there
  block->used += length + block->pathEndLength;
  return true;
}
