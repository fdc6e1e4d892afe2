// The console program's text unit: UTF-8, a character of up to four bytes; ranges of
// characters run over code points, the surrogates skipped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "os_calls.h"
#include "platform.h"
#include "utf8.h"

namespace utf8_text {

#include "text_unit.h"

const size_t workTextSize = 4 * maxTextCharacters + 1;

// The path the text's `path` names, as the front end reads it, into `read` (of `size`
// bytes), to be walked in its place; false to walk the path as it stands.
typedef bool (*ReadPathHook)(Request* request, const char* path, char* read, size_t size);
// Told that the walk of the text's `path` has ended; `stopped` when a stop cut it.
typedef void (*PathWalkedHook)(Request* request, const char* path, bool stopped);

// The unit's part of the request's record, filled in by the front end.
struct UnitHooks {
  CreateFolderHook createFolder;  // may be null: CreateDirectoryA
  ReadPathHook readPath;          // may be null
  PathWalkedHook pathWalked;      // may be null
};

// The path being walked: the text's, the front end's reading of it, and the paths done
// before it (a walk is never begun inside another).
struct TextWalk {
  char* text;
  uint64_t pathsDoneBefore;
  char read[workTextSize + 8];
};
extern TextWalk textWalk;

// The carry of StepCharacter from a last byte BF, and the width changes it finds.
bool StepCarrying(int32_t* code, char* value, size_t length);

// Adds one to the code point whose `length` UTF-8 bytes are at `value`: an ASCII byte is
// set, the last continuation byte counts up in place. The width changes at the empty text
// of code 0, at U+0080, and in the carry from BF (StepCarrying) at U+0800 and U+10000;
// the surrogates are stepped over there too, from U+D7FF (ED 9F BF) to U+E000 (EE 80 80).
inline bool StepCharacter(int32_t* code, char* value, size_t length) {
  if (length <= 1) {
    if (*code <= 1 || *code >= 0x80) return false;
    value[0] = static_cast<char>(*code);
    return true;
  }
  if (value[length - 1] != static_cast<char>(0xBF)) {
    ++value[length - 1];
    return true;
  }
  return StepCarrying(code, value, length);
}

inline bool WithinTextLength(const char* text) {
  return CodePointCount(text, std::strlen(text)) <= maxTextCharacters;
}

// The folder call: the front end's hook, else CreateDirectoryA; false with the code of
// the failure as the thread's last error.
// (A template, as the record is defined after this header.)
template <typename Record>
inline __attribute__((always_inline)) bool MakeOneFolder(Record* request, const char* path) {
  CreateFolderHook createFolder = request->unitHooks.createFolder;
  if (createFolder == nullptr) return os.CreateDirectoryA(path, nullptr) != 0;
  DWORD code = createFolder(request, path);
  if (code == ERROR_SUCCESS) return true;
  os.SetLastError(code);
  return false;
}

// The path the walk takes: the front end's reading of the text's, when it reads it.
template <typename Record>
inline char* PathToWalk(Record* request, char* path) {
  textWalk.text = path;
  textWalk.pathsDoneBefore = request->pathsDone;
  ReadPathHook read = request->unitHooks.readPath;
  if (read != nullptr && read(request, path, textWalk.read, sizeof textWalk.read)) return textWalk.read;
  return path;
}

// Tells the front end that the walk of the text's path has ended.
template <typename Record>
inline void EndOfWalk(Record* request) {
  PathWalkedHook walked = request->unitHooks.pathWalked;
  if (walked != nullptr) walked(request, textWalk.text, request->pathsDone == textWalk.pathsDoneBefore);
}

}  // namespace utf8_text

namespace text_unit = utf8_text;
