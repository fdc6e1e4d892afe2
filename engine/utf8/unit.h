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

}  // namespace utf8_text

namespace text_unit = utf8_text;
