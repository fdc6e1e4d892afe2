// Code pages over POSIX: OEM 437 and ANSI 1252 by default (the pair Wine uses), or
// 866/1251, through iconv; the conversions and the case mappings of the ANSI page.
#ifndef _WIN32

#include <iconv.h>
#include <locale.h>
#include <wctype.h>

#include <cctype>
#include <cstring>
#include <string>

#include "platform.h"
#include "posix_parts.h"
#include "stand_in.h"

namespace {

struct CodePages {
  unsigned char oemToAnsi[256];
  unsigned char ansiToOem[256];
  unsigned char upper[256];  // in the ANSI page
  unsigned char lower[256];
  WCHAR oemPoints[256];  // each byte's character, in UTF-16
  WCHAR ansiPoints[256];
  int ansiPage;
  int oemPage;
};

// Maps each byte of page `from` to page `to` through iconv; a byte without a counterpart
// becomes '?', the fixed replacement of this stand-in.
void BuildMapping(const char* from, const char* to, unsigned char* table) {
  iconv_t conversion = iconv_open(to, from);
  for (int code = 0; code < 256; ++code) {
    table[code] = code < 0x80 ? static_cast<unsigned char>(code) : '?';
    if (code < 0x80 || conversion == reinterpret_cast<iconv_t>(-1)) continue;
    char in = static_cast<char>(code);
    char out[8];
    char* inPtr = &in;
    char* outPtr = out;
    size_t inLeft = 1, outLeft = sizeof out;
    iconv(conversion, nullptr, nullptr, nullptr, nullptr);
    if (iconv(conversion, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<size_t>(-1) &&
        outLeft == sizeof out - 1)
      table[code] = static_cast<unsigned char>(out[0]);
  }
  if (conversion != reinterpret_cast<iconv_t>(-1)) iconv_close(conversion);
}

// Decodes each byte of `page` into a code point; 0 where the page defines none.
void DecodePage(const char* page, wchar_t* points) {
  iconv_t conversion = iconv_open("UTF-32LE", page);
  for (int code = 0; code < 256; ++code) {
    points[code] = 0;
    if (conversion == reinterpret_cast<iconv_t>(-1)) continue;
    char in = static_cast<char>(code);
    uint32_t out = 0;
    char* inPtr = &in;
    char* outPtr = reinterpret_cast<char*>(&out);
    size_t inLeft = 1, outLeft = sizeof out;
    iconv(conversion, nullptr, nullptr, nullptr, nullptr);
    if (iconv(conversion, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<size_t>(-1))
      points[code] = static_cast<wchar_t>(out);
  }
  if (conversion != reinterpret_cast<iconv_t>(-1)) iconv_close(conversion);
}

// Case mappings of an ANSI page: a character whose other case the page cannot hold
// keeps its byte.
void BuildCase(const char* page, unsigned char* upper, unsigned char* lower) {
  wchar_t points[256];
  DecodePage(page, points);
  locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
  for (int code = 0; code < 256; ++code) {
    upper[code] = lower[code] = static_cast<unsigned char>(code);
    if (points[code] == 0 || utf8 == static_cast<locale_t>(nullptr)) continue;
    wint_t up = towupper_l(static_cast<wint_t>(points[code]), utf8);
    wint_t down = towlower_l(static_cast<wint_t>(points[code]), utf8);
    for (int other = 0; other < 256; ++other) {
      if (points[other] == 0) continue;
      if (static_cast<wint_t>(points[other]) == up && up != static_cast<wint_t>(points[code]))
        upper[code] = static_cast<unsigned char>(other);
      if (static_cast<wint_t>(points[other]) == down && down != static_cast<wint_t>(points[code]))
        lower[code] = static_cast<unsigned char>(other);
    }
  }
  if (utf8 != static_cast<locale_t>(nullptr)) freelocale(utf8);
}

// Each byte of `page` as one UTF-16 unit (the pages here have no character beyond them);
// a byte the page leaves undefined stands for the code of the same value, as on Windows.
void DecodeToUnits(const char* page, WCHAR* units) {
  wchar_t points[256];
  DecodePage(page, points);
  for (int code = 0; code < 256; ++code)
    units[code] = static_cast<WCHAR>(points[code] != 0 ? points[code] : code);
}

}  // namespace

// A UTF-16 unit in capitals, as Windows compares names without letter case.
WCHAR posix_parts::UpperUnit(WCHAR unit) {
  static locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
  if (unit >= 0xD800 && unit < 0xE000) return unit;  // half of a pair: no case of its own
  wint_t upper = towupper_l(static_cast<wint_t>(unit), utf8);
  return upper <= 0xFFFF ? static_cast<WCHAR>(upper) : unit;
}

namespace {

using posix_parts::UpperUnit;

size_t UnitCount(LPCWSTR text, int length) {
  if (length >= 0) return static_cast<size_t>(length);
  size_t count = 0;
  while (text[count] != 0) ++count;
  return count;
}

void LoadPages(CodePages& pages, int oem, int ansi) {
  std::string oemName = "CP" + std::to_string(oem);
  std::string ansiName = "CP" + std::to_string(ansi);
  BuildMapping(oemName.c_str(), ansiName.c_str(), pages.oemToAnsi);
  BuildMapping(ansiName.c_str(), oemName.c_str(), pages.ansiToOem);
  BuildCase(ansiName.c_str(), pages.upper, pages.lower);
  DecodeToUnits(oemName.c_str(), pages.oemPoints);
  DecodeToUnits(ansiName.c_str(), pages.ansiPoints);
  pages.ansiPage = ansi;
  pages.oemPage = oem;
}

CodePages& Pages() {
  static CodePages pages = [] {
    CodePages initial;
    LoadPages(initial, 437, 1252);
    return initial;
  }();
  return pages;
}

void MapInPlace(LPCSTR source, LPSTR destination, const unsigned char* table) {
  size_t i = 0;
  for (; source[i] != 0; ++i)
    destination[i] = static_cast<char>(table[static_cast<unsigned char>(source[i])]);
  destination[i] = 0;
}

// A pointer-sized argument whose high word is zero carries one character, not a text.
bool IsSingleCharacter(LPSTR argument) {
  return (reinterpret_cast<ULONG_PTR>(argument) >> 16) == 0;
}

WCHAR LowerUnit(WCHAR unit) {
  static locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
  if (unit >= 0xD800 && unit < 0xE000) return unit;
  wint_t lower = towlower_l(static_cast<wint_t>(unit), utf8);
  return lower <= 0xFFFF ? static_cast<WCHAR>(lower) : unit;
}

LPWSTR ChangeWideCase(LPWSTR argument, WCHAR (*change)(WCHAR)) {
  if ((reinterpret_cast<ULONG_PTR>(argument) >> 16) == 0) {
    WCHAR unit = static_cast<WCHAR>(reinterpret_cast<ULONG_PTR>(argument));
    return reinterpret_cast<LPWSTR>(static_cast<ULONG_PTR>(change(unit)));
  }
  for (WCHAR* unit = argument; *unit != 0; ++unit) *unit = change(*unit);
  return argument;
}

LPSTR ChangeCase(LPSTR argument, const unsigned char* table) {
  if (IsSingleCharacter(argument)) {
    ULONG_PTR code = reinterpret_cast<ULONG_PTR>(argument) & 0xFF;
    return reinterpret_cast<LPSTR>(static_cast<ULONG_PTR>(table[code]));
  }
  for (char* c = argument; *c != 0; ++c)
    *c = static_cast<char>(table[static_cast<unsigned char>(*c)]);
  return argument;
}

}  // namespace

namespace posix_parts {

// A byte of a name (in the console code page) as Windows compares names, letter case
// ignored: a letter is folded through the ANSI page where it converts both ways.
unsigned char FoldedNameByte(unsigned char c) {
  if (c < 0x80) return static_cast<unsigned char>(std::tolower(c));
  const CodePages& pages = Pages();
  unsigned char ansi = pages.oemToAnsi[c];
  if (pages.ansiToOem[ansi] != c) return c;
  unsigned char lower = pages.lower[ansi];
  unsigned char back = pages.ansiToOem[lower];
  return pages.oemToAnsi[back] == lower ? back : c;
}

}  // namespace posix_parts

extern "C" {

BOOL WINAPI OemToCharA(LPCSTR source, LPSTR destination) {
  MapInPlace(source, destination, Pages().oemToAnsi);
  return TRUE;
}

BOOL WINAPI CharToOemA(LPCSTR source, LPSTR destination) {
  MapInPlace(source, destination, Pages().ansiToOem);
  return TRUE;
}

LPSTR WINAPI CharUpperA(LPSTR textOrChar) { return ChangeCase(textOrChar, Pages().upper); }

LPSTR WINAPI CharLowerA(LPSTR textOrChar) { return ChangeCase(textOrChar, Pages().lower); }

LPWSTR WINAPI CharUpperW(LPWSTR textOrChar) { return ChangeWideCase(textOrChar, UpperUnit); }

LPWSTR WINAPI CharLowerW(LPWSTR textOrChar) { return ChangeWideCase(textOrChar, LowerUnit); }

UINT WINAPI GetOEMCP() { return static_cast<UINT>(Pages().oemPage); }

int WINAPI MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR text, int length, LPWSTR wide,
                               int wideLength) {
  if ((codePage != CP_OEMCP && codePage != CP_ACP) || flags != 0 || text == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // With a length of -1 the terminator is converted too.
  size_t count = length >= 0 ? static_cast<size_t>(length) : std::strlen(text) + 1;
  if (wideLength == 0) return static_cast<int>(count);
  if (count > static_cast<size_t>(wideLength)) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  const WCHAR* points = codePage == CP_OEMCP ? Pages().oemPoints : Pages().ansiPoints;
  for (size_t i = 0; i < count; ++i) wide[i] = points[static_cast<unsigned char>(text[i])];
  return static_cast<int>(count);
}

int WINAPI CompareStringOrdinal(LPCWSTR a, int aLength, LPCWSTR b, int bLength, BOOL ignoreCase) {
  size_t aCount = UnitCount(a, aLength);
  size_t bCount = UnitCount(b, bLength);
  for (size_t i = 0; i < aCount && i < bCount; ++i) {
    WCHAR x = ignoreCase ? UpperUnit(a[i]) : a[i];
    WCHAR y = ignoreCase ? UpperUnit(b[i]) : b[i];
    if (x != y) return x < y ? CSTR_LESS_THAN : CSTR_GREATER_THAN;
  }
  if (aCount == bCount) return CSTR_EQUAL;
  return aCount < bCount ? CSTR_LESS_THAN : CSTR_GREATER_THAN;
}

}  // extern "C"

namespace stand_in {

bool SetCodePages(int oem, int ansi) {
  if (!((oem == 437 && ansi == 1252) || (oem == 866 && ansi == 1251))) return false;
  LoadPages(Pages(), oem, ansi);
  return true;
}

}  // namespace stand_in

#endif
