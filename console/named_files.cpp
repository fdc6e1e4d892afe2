#include "named_files.h"

#include "os_calls.h"

HANDLE OpenForReading(const char* name) {
  return os.CreateFileA(name, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                        FILE_ATTRIBUTE_NORMAL, nullptr);
}

HANDLE CreateAnew(const char* name) {
  return os.CreateFileA(name, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                        FILE_ATTRIBUTE_NORMAL, nullptr);
}

HANDLE CreateTemporary(const char* name) {
  return os.CreateFileA(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                        FILE_FLAG_DELETE_ON_CLOSE, nullptr);
}

size_t FullPathOf(const char* name, char* full, size_t size) {
  DWORD length = os.GetFullPathNameA(name, static_cast<DWORD>(size), full, nullptr);
  if (length >= size) {
    os.SetLastError(ERROR_FILENAME_EXCED_RANGE);
    return 0;
  }
  return length;
}

DWORD AttributesOf(const char* name) { return os.GetFileAttributesA(name); }

bool RemoveEmptyFolder(const char* name) { return os.RemoveDirectoryA(name) != FALSE; }
