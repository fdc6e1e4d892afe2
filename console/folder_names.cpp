#include "folder_names.h"

#include "platform.h"
#include "utf8.h"

namespace {

char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool SameLetters(const char* name, size_t length, const char* device) {
  size_t at = 0;
  for (; at < length && device[at] != 0; ++at)
    if (UpperAscii(name[at]) != device[at]) return false;
  return at == length && device[at] == 0;
}

// Takes an unsigned byte: as a signed char, the bytes of a non-ASCII UTF-8 letter would be
// negative and pass for control characters.
bool IsForbidden(unsigned char c) {
  if (c < 0x20) return true;
  switch (c) {
    case '<': case '>': case ':': case '"': case '|': case '?': case '*': return true;
    default: return false;
  }
}

// The number of a COM or LPT port: a digit 1 to 9, or the superscript ¹ ² ³ that the
// system takes for 1, 2 and 3.
bool IsPortNumber(const char* number, size_t length) {
  if (length == 1) return number[0] >= '1' && number[0] <= '9';
  if (length != 2 || number[0] != '\xC2') return false;
  return number[1] == '\xB9' || number[1] == '\xB2' || number[1] == '\xB3';
}

}  // namespace

size_t KeptNameLength(const char* name, size_t length) {
  while (length > 0 && (name[length - 1] == '.' || name[length - 1] == ' ')) --length;
  return length;
}

bool IsDeviceName(const char* name, size_t length) {
  size_t stem = 0;
  while (stem < length && name[stem] != '.') ++stem;
  while (stem > 0 && name[stem - 1] == ' ') --stem;
  // CONIN$ and CONOUT$ open the console wherever a program names them, as a file or a
  // folder of the current folder alike, so a folder of that name could not be opened.
  static const char* const devices[] = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
  for (const char* device : devices)
    if (SameLetters(name, stem, device)) return true;
  if (stem < 4 || !IsPortNumber(name + 3, stem - 3)) return false;
  return SameLetters(name, 3, "COM") || SameLetters(name, 3, "LPT");
}

NameFault JudgeFolderName(const char* name, size_t length) {
  if (length == 0) return NameBlank;
  for (size_t at = 0; at < length; ++at)
    if (IsForbidden(static_cast<unsigned char>(name[at]))) return NameForbiddenCharacter;
  if (IsDeviceName(name, length)) return NameReservedDevice;
  // Counted in UTF-16 units, not bytes: 200 letters of two bytes each are 400 bytes but 200 units,
  // and pass.
  if (Utf16Length(name, length) > maxNameUnits) return NameTooLong;
  return NameAllowed;
}

const char* NameFaultWords(NameFault fault) {
  switch (fault) {
    case NameAllowed: return "";
    case NameReservedDevice:
      return "Windows keeps this name for a device (CON, PRN, AUX, NUL, CONIN$, CONOUT$, "
             "COM1-COM9, LPT1-LPT9, COM or LPT with a superscript 1, 2 or 3; with any "
             "extension)";
    case NameForbiddenCharacter:
      return "a folder name cannot hold < > : \" | ? * or a control character";
    case NameTooLong: return "a folder name holds at most 255 characters";
    case NameBlank: return "a folder name of nothing but dots and spaces";
  }
  return "";
}

uint32_t NameFaultCode(NameFault fault) {
  switch (fault) {
    case NameAllowed: return ERROR_SUCCESS;
    case NameReservedDevice:
    case NameForbiddenCharacter:
    case NameBlank: return ERROR_INVALID_NAME;
    case NameTooLong: return ERROR_FILENAME_EXCED_RANGE;
  }
  return ERROR_INVALID_NAME;
}
