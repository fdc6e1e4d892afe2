// What the engine's two text units do differently, as one list: the plug-in's OEM unit
// (a byte a character, in MAX_PATH buffers) and the console's UTF-8 unit (code points of
// up to four bytes). Each unit's header, engine/oem/unit.h or engine/utf8/unit.h (CMake
// gives each engine library its own), opens the unit's namespace and reads this file
// inside it, then names that namespace text_unit; the unit's unit.cpp defines the
// functions. So every name here, and the records the shared sources define through
// text_unit (Request, WorkText), are the unit's own: a program that pulls in both
// engines does not link. This file includes nothing; the unit's header has included
// what it needs (<cstddef>, <cstdint>, platform.h) before it.

struct Request;
struct WorkText;

// A work text holds at most this many characters, whatever their bytes.
const size_t maxTextCharacters = MAX_PATH - 1;

// Makes the one folder `path`: ERROR_SUCCESS, or the Win32 code of the failure.
typedef DWORD (*CreateFolderHook)(Request* request, const char* path);

// Each unit's header also gives the unit's part of the request's record (UnitHooks) and
// its folder call, MakeOneFolder(request, path): true when the folder was made,
// else false with the code of the failure as the thread's last error; always inline, so
// that the plug-in's call to the system stands where it stood.

// A character range's bounds, each one character of the unit, as codes from low to high
// (the bounds may come in either order); false when either is not one character.
bool ReadCharacterBounds(const char* firstBound, const char* secondBound, int32_t* low,
                         int32_t* high);

// Writes the text of character `code` and its terminator into `value` (room for five
// bytes); its length: 0 for code 0 (the empty text), -1 where the code is no character.
int FormatCharacter(int32_t code, char* value);

// Turns the text of the character before `*code`, `length` bytes at `value`, into
// `*code`'s in place; false where the width changes, which only formatting can do. The
// code may move past codes that are no character. Paid for every value: each unit's
// header defines it inline.
inline bool StepCharacter(int32_t* code, char* value, size_t length);

// How many values a character range from `low` to `high` gives.
uint64_t CharacterCount(int32_t low, int32_t high);

// The length rule beyond the work text's size: whether `text` holds at most
// maxTextCharacters characters. Inline in each unit's header, so that the plug-in's
// judgement of a text is the code it was.
inline bool WithinTextLength(const char* text);

// Whether some character of `text` is a capital letter; `oem`: the plug-in's text is in
// the OEM code page, else in the ANSI one (the UTF-8 unit does not look at it).
bool HasCapital(const char* text, bool oem);

// Capitalizes each word (`capital`, which wins) or upper-cases the whole text (`upper`),
// in place; nothing when both are off. `text` has room for workTextSize + 2 bytes.
void ApplyNameCase(char* text, bool upper, bool capital, bool oem);
