// The system's own rules for a folder name, which the long form of a path (\\?\) bypasses:
// the program applies them itself, so that it makes no folder that other programs cannot
// open, and answers the same on Windows and under Wine. A name is one component of a path,
// in UTF-8, without its separators.
#pragma once

#include <cstddef>
#include <cstdint>

// The most UTF-16 units the file system takes in one name.
const size_t maxNameUnits = 255;

enum NameFault {
  NameAllowed,
  NameReservedDevice,      // CON, PRN, AUX, NUL, CONIN$, CONOUT$, COM1-COM9, LPT1-LPT9 and
                           // COM¹²³, LPT¹²³, with any extension
  NameForbiddenCharacter,  // < > : " | ? * or a control character
  NameTooLong,             // more than maxNameUnits
  NameBlank,               // nothing once its trailing dots and spaces are dropped
};

// The length of the name once its trailing dots and spaces are dropped, as the system
// drops them.
size_t KeptNameLength(const char* name, size_t length);

// Whether the name (its trailing dots and spaces already dropped) is a device's, in any
// letter case: the part before its first dot, without the spaces at its end.
bool IsDeviceName(const char* name, size_t length);

// What the system would say of the name, its trailing dots and spaces already dropped.
NameFault JudgeFolderName(const char* name, size_t length);

// The fault in words, for a failure line.
const char* NameFaultWords(NameFault fault);

// The Win32 code each fault is reported with.
uint32_t NameFaultCode(NameFault fault);
