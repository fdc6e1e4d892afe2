// The plug-in's text unit: bytes of the OEM (or ANSI) code page, one a character, in
// MAX_PATH buffers, so that the plug-in's stack stays within its figures.
#pragma once

#include <cstddef>
#include <cstdint>

#include "os_calls.h"
#include "platform.h"

namespace oem_text {

#include "text_unit.h"

const size_t workTextSize = MAX_PATH;

// The unit's part of the request's record: none.
struct UnitHooks {};

// A character is its byte; code 0 is the empty text, so 0 to 1 changes the width.
inline bool StepCharacter(int32_t* code, char* value, size_t) {
  if (*code == 0 || *code == 1) return false;
  value[0] = static_cast<char>(*code);
  return true;
}

// A text that fits its MAX_PATH buffer holds at most 259 characters.
inline bool WithinTextLength(const char*) { return true; }

// The folder call: CreateDirectoryA itself, in the caller even unoptimized, so that the
// plug-in's stack stays as it was in every build.
// (A template, as the record is defined after this header.)
template <typename Record>
inline __attribute__((always_inline)) bool MakeOneFolder(Record*, const char* path) {
  return os.CreateDirectoryA(path, nullptr) != 0;
}

// The path the walk takes: the text's own, and nothing told at the walk's end.
template <typename Record>
inline __attribute__((always_inline)) char* PathToWalk(Record*, char* path) {
  return path;
}
template <typename Record>
inline __attribute__((always_inline)) void EndOfWalk(Record*) {}

}  // namespace oem_text

namespace text_unit = oem_text;
