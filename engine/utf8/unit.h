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

// The unit's part of the request's record, filled in by the front end.
struct UnitHooks {
  CreateFolderHook createFolder;  // may be null: CreateDirectoryA
};

// Adds one to the code point whose `length` UTF-8 bytes are at `value`: the last
// continuation byte counts up, carrying into the one before it, and a lead byte takes
// the last carry. The width changes at U+0080, U+0800 and U+10000, and at the empty text
// of code 0; the surrogates are stepped over, from U+D7FF (ED 9F BF) to U+E000 (EE 80 80).
inline bool StepCharacter(int32_t* code, char* value, size_t length) {
  int32_t next = *code;
  if (next < 0x80) {
    if (next <= 1) return false;
    value[0] = static_cast<char>(next);
    return true;
  }
  if (next == 0x80 || next == 0x800 || next == 0x10000) return false;
  if (next == 0xD800) {
    *code = 0xE000;
    value[0] = static_cast<char>(0xEE);
    value[1] = static_cast<char>(0x80);
    value[2] = static_cast<char>(0x80);
    return true;
  }
  for (size_t at = length - 1; at > 0; --at) {
    if (value[at] != static_cast<char>(0xBF)) {
      ++value[at];
      return true;
    }
    value[at] = static_cast<char>(0x80);
  }
  ++value[0];
  return true;
}

inline bool WithinTextLength(const char* text) {
  return CodePointCount(text, std::strlen(text)) <= maxTextCharacters;
}

// The folder call: the front end's hook, else CreateDirectoryA; false with the code of
// the failure as the thread's last error.
inline bool MakeOneFolder(const UnitHooks& hooks, Request* request, const char* path) {
  if (hooks.createFolder == nullptr) return os.CreateDirectoryA(path, nullptr) != 0;
  DWORD code = hooks.createFolder(request, path);
  if (code == ERROR_SUCCESS) return true;
  os.SetLastError(code);
  return false;
}

}  // namespace utf8_text

namespace text_unit = utf8_text;
