// Every Win32 call the module makes, named once. The module calls through this table,
// which holds the system's own functions; a test may put one of its own in the place of
// any of them, in either build, and put the system's back with RestoreOsCalls.
#pragma once

#include "platform.h"

struct OsCalls {
  BOOL(WINAPI* CreateDirectoryA)(LPCSTR name, LPSECURITY_ATTRIBUTES security);
  DWORD(WINAPI* GetLastError)();
  void(WINAPI* SetLastError)(DWORD code);

  LONG(WINAPI* RegOpenKeyExA)(HKEY root, LPCSTR path, DWORD options, REGSAM access,
                              PHKEY result);
  LONG(WINAPI* RegQueryValueExA)(HKEY key, LPCSTR name, LPDWORD reserved, LPDWORD type,
                                 LPBYTE data, LPDWORD size);
  LONG(WINAPI* RegCloseKey)(HKEY key);

  BOOL(WINAPI* OemToCharA)(LPCSTR source, LPSTR destination);
  BOOL(WINAPI* CharToOemA)(LPCSTR source, LPSTR destination);
  LPSTR(WINAPI* CharUpperA)(LPSTR textOrChar);
  LPSTR(WINAPI* CharLowerA)(LPSTR textOrChar);
  int(WINAPI* MultiByteToWideChar)(UINT codePage, DWORD flags, LPCSTR text, int length,
                                   LPWSTR wide, int wideLength);
  int(WINAPI* CompareStringOrdinal)(LPCWSTR a, int aLength, LPCWSTR b, int bLength,
                                    BOOL ignoreCase);

  HANDLE(WINAPI* GetStdHandle)(DWORD which);
  BOOL(WINAPI* WriteConsoleInputA)(HANDLE input, const INPUT_RECORD* records, DWORD count,
                                   LPDWORD written);
  BOOL(WINAPI* GetNumberOfConsoleInputEvents)(HANDLE input, LPDWORD count);
  BOOL(WINAPI* PeekConsoleInputA)(HANDLE input, INPUT_RECORD* records, DWORD length,
                                  LPDWORD read);
  BOOL(WINAPI* ReadConsoleInputA)(HANDLE input, INPUT_RECORD* records, DWORD length,
                                  LPDWORD read);

  DWORD(WINAPI* GetTickCount)();
};

extern OsCalls os;

// The system's own functions, in every place of the table.
void RestoreOsCalls();
