#include "named_files.h"

#include <cstring>

#include "os_calls.h"
#include "utf8.h"

#ifdef _WIN32
// On Windows the names, texts of the program in UTF-8, go to the wide calls.
namespace {

WCHAR wideName[32768];

// A name too long for the system comes out empty, which no call takes.
const WCHAR* Wide(const char* name) {
  if (Utf8ToUtf16(name, std::strlen(name), wideName, 32768, ReplaceBadInput).end != ConversionDone)
    wideName[0] = 0;
  return wideName;
}

HANDLE Open(const char* name, DWORD access, DWORD share, DWORD creation, DWORD flags) {
  return os.CreateFileW(Wide(name), access, share, nullptr, creation, flags, nullptr);
}

}  // namespace

DWORD AttributesOf(const char* name) { return os.GetFileAttributesW(Wide(name)); }

#else
namespace {

HANDLE Open(const char* name, DWORD access, DWORD share, DWORD creation, DWORD flags) {
  return os.CreateFileA(name, access, share, nullptr, creation, flags, nullptr);
}

}  // namespace

DWORD AttributesOf(const char* name) { return os.GetFileAttributesA(name); }
#endif

HANDLE OpenForReading(const char* name) {
  return Open(name, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL);
}

HANDLE CreateAnew(const char* name) {
  return Open(name, GENERIC_WRITE, FILE_SHARE_READ, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL);
}

HANDLE CreateNew(const char* name) {
  return Open(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, CREATE_NEW, FILE_ATTRIBUTE_NORMAL);
}

HANDLE OpenForWriting(const char* name) {
  return Open(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, OPEN_EXISTING,
              FILE_ATTRIBUTE_NORMAL);
}

HANDLE CreateTemporary(const char* name) {
  // CREATE_NEW fails on a name already taken, which lets MakeSpillFile try its next number.
  return Open(name, GENERIC_READ | GENERIC_WRITE, 0, CREATE_NEW, FILE_FLAG_DELETE_ON_CLOSE);
}

bool SeekTo(HANDLE handle, uint64_t offset) {
  LONG high = static_cast<LONG>(offset >> 32);
  DWORD low = os.SetFilePointer(handle, static_cast<LONG>(offset & 0xFFFFFFFFu), &high, FILE_BEGIN);
  return low != INVALID_SET_FILE_POINTER || os.GetLastError() == ERROR_SUCCESS;
}
