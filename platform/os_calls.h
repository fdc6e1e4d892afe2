// Every Win32 call the module and the console program make, named once. They call through
// this table, which holds the system's own functions; a test may put one of its own in the
// place of any of them, in either build, and put the system's back with RestoreOsCalls.
#pragma once

#include "platform.h"

struct OsCalls {
  // Files and errors.
  BOOL(WINAPI* CreateDirectoryA)(LPCSTR name, LPSECURITY_ATTRIBUTES security);
  DWORD(WINAPI* GetFileAttributesA)(LPCSTR name);
  BOOL(WINAPI* RemoveDirectoryA)(LPCSTR name);
  DWORD(WINAPI* GetFullPathNameA)(LPCSTR name, DWORD size, LPSTR buffer, LPSTR* namePart);
  DWORD(WINAPI* GetTempPathA)(DWORD size, LPSTR buffer);
  HANDLE(WINAPI* CreateFileA)(LPCSTR name, DWORD access, DWORD share,
                              LPSECURITY_ATTRIBUTES security, DWORD creation, DWORD flags,
                              HANDLE templateFile);
  BOOL(WINAPI* ReadFile)(HANDLE handle, LPVOID data, DWORD size, LPDWORD read,
                         LPOVERLAPPED overlapped);
  DWORD(WINAPI* SetFilePointer)(HANDLE handle, LONG low, PLONG high, DWORD method);
  BOOL(WINAPI* CloseHandle)(HANDLE handle);
  BOOL(WINAPI* CreateDirectoryW)(LPCWSTR name, LPSECURITY_ATTRIBUTES security);
  DWORD(WINAPI* GetFileAttributesW)(LPCWSTR name);
  DWORD(WINAPI* GetCurrentDirectoryW)(DWORD size, LPWSTR buffer);
  DWORD(WINAPI* GetLastError)();
  void(WINAPI* SetLastError)(DWORD code);
  DWORD(WINAPI* FormatMessageA)(DWORD flags, const void* source, DWORD code, DWORD language,
                                LPSTR buffer, DWORD size, va_list* arguments);

  // The registry.
  LONG(WINAPI* RegOpenKeyExA)(HKEY root, LPCSTR path, DWORD options, REGSAM access,
                              PHKEY result);
  LONG(WINAPI* RegQueryValueExA)(HKEY key, LPCSTR name, LPDWORD reserved, LPDWORD type,
                                 LPBYTE data, LPDWORD size);
  LONG(WINAPI* RegCloseKey)(HKEY key);

  // Code pages and letter case.
  BOOL(WINAPI* OemToCharA)(LPCSTR source, LPSTR destination);
  BOOL(WINAPI* CharToOemA)(LPCSTR source, LPSTR destination);
  LPSTR(WINAPI* CharUpperA)(LPSTR textOrChar);
  LPSTR(WINAPI* CharLowerA)(LPSTR textOrChar);
  LPWSTR(WINAPI* CharUpperW)(LPWSTR textOrChar);
  LPWSTR(WINAPI* CharLowerW)(LPWSTR textOrChar);
  UINT(WINAPI* GetACP)();
  UINT(WINAPI* GetOEMCP)();
  int(WINAPI* MultiByteToWideChar)(UINT codePage, DWORD flags, LPCSTR text, int length,
                                   LPWSTR wide, int wideLength);
  int(WINAPI* CompareStringOrdinal)(LPCWSTR a, int aLength, LPCWSTR b, int bLength,
                                    BOOL ignoreCase);

  // The console: its input, its output, its stop keys.
  HANDLE(WINAPI* GetStdHandle)(DWORD which);
  BOOL(WINAPI* WriteConsoleInputA)(HANDLE input, const INPUT_RECORD* records, DWORD count,
                                   LPDWORD written);
  BOOL(WINAPI* GetNumberOfConsoleInputEvents)(HANDLE input, LPDWORD count);
  BOOL(WINAPI* PeekConsoleInputA)(HANDLE input, INPUT_RECORD* records, DWORD length,
                                  LPDWORD read);
  BOOL(WINAPI* ReadConsoleInputA)(HANDLE input, INPUT_RECORD* records, DWORD length,
                                  LPDWORD read);
  BOOL(WINAPI* GetConsoleMode)(HANDLE handle, LPDWORD mode);
  BOOL(WINAPI* GetConsoleScreenBufferInfo)(HANDLE output, PCONSOLE_SCREEN_BUFFER_INFO info);
  UINT(WINAPI* GetConsoleOutputCP)();
  BOOL(WINAPI* WriteFile)(HANDLE handle, LPCVOID data, DWORD size, LPDWORD written,
                          LPOVERLAPPED overlapped);
  BOOL(WINAPI* SetConsoleCtrlHandler)(PHANDLER_ROUTINE handler, BOOL add);
#ifdef _WIN32
  // Windows only: a console shows UTF-16, which the POSIX build never writes.
  BOOL(WINAPI* WriteConsoleW)(HANDLE output, const VOID* text, DWORD count, LPDWORD written,
                              LPVOID reserved);
  int(WINAPI* WideCharToMultiByte)(UINT page, DWORD flags, LPCWCH wide, int wideLength,
                                   LPSTR text, int length, LPCCH defaultChar,
                                   LPBOOL usedDefault);
  // The console's files and folders by a name in any script; the POSIX build takes UTF-8
  // through the narrow calls.
  HANDLE(WINAPI* CreateFileW)(LPCWSTR name, DWORD access, DWORD share,
                              LPSECURITY_ATTRIBUTES security, DWORD creation, DWORD flags,
                              HANDLE templateFile);
  DWORD(WINAPI* GetFullPathNameW)(LPCWSTR name, DWORD size, LPWSTR buffer, LPWSTR* namePart);
  BOOL(WINAPI* RemoveDirectoryW)(LPCWSTR name);
  // The current folder of another drive, which the system keeps as "=C:".
  DWORD(WINAPI* GetEnvironmentVariableW)(LPCWSTR name, LPWSTR buffer, DWORD size);
  // The system's texts in a language the ANSI page may not hold.
  DWORD(WINAPI* FormatMessageW)(DWORD flags, LPCVOID source, DWORD code, DWORD language,
                                LPWSTR buffer, DWORD size, va_list* arguments);
#endif

  // The process.
  DWORD(WINAPI* GetEnvironmentVariableA)(LPCSTR name, LPSTR buffer, DWORD size);
  HANDLE(WINAPI* GetCurrentProcess)();
  BOOL(WINAPI* TerminateProcess)(HANDLE process, UINT status);
  DWORD(WINAPI* GetTickCount)();
  // The language the user reads the system's texts in; on POSIX taken from the locale's
  // environment (LC_ALL, LC_MESSAGES, LANG).
  LANGID(WINAPI* GetUserDefaultUILanguage)();
};

extern OsCalls os;

// The system's own functions, in every place of the table.
void RestoreOsCalls();
