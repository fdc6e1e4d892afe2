#include "folder_names.h"

#include "console_words.h"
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

bool IsForbidden(unsigned char c) {
  if (c < 0x20) return true;
  switch (c) {
    case '<': case '>': case ':': case '"': case '|': case '?': case '*': return true;
    default: return false;
  }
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
  static const char* const devices[] = {"CON", "PRN", "AUX", "NUL"};
  for (const char* device : devices)
    if (SameLetters(name, stem, device)) return true;
  if (stem != 4 || name[3] < '1' || name[3] > '9') return false;
  return SameLetters(name, 3, "COM") || SameLetters(name, 3, "LPT");
}

NameFault JudgeFolderName(const char* name, size_t length) {
  if (length == 0) return NameBlank;
  for (size_t at = 0; at < length; ++at)
    if (IsForbidden(static_cast<unsigned char>(name[at]))) return NameForbiddenCharacter;
  if (IsDeviceName(name, length)) return NameReservedDevice;
  if (Utf16Length(name, length) > maxNameUnits) return NameTooLong;
  return NameAllowed;
}

const char* NameFaultWords(NameFault fault) {
  switch (fault) {
    case NameAllowed: return "";
    case NameReservedDevice:
      return Say(WordDeviceName);
    case NameForbiddenCharacter:
      return Say(WordForbiddenCharacter);
    case NameTooLong: return Say(WordNameTooLong);
    case NameBlank: return Say(WordNameBlank);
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
