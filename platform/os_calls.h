// Every Win32 call the module and the console program make, named once, in the list
// below: the table, its defaults (the system's functions) and its names are all made from
// it. The module and the console call through the table; a test may put one of its own in
// the place of any entry, in either build, and put the system's back with RestoreOsCalls.
#pragma once

#include <cstddef>

#include "platform.h"

// Each entry: CALL(library, result, name, (parameters), (arguments), failure), where
// `failure` is what the call returns when it fails (`code` is the error it fails with,
// for the calls that return it rather than set it). The functions of KERNEL32 are bound
// with the program; those of USER32 and ADVAPI32 at their first call on Windows.
#define DORVIK_OS_COMMON_CALLS(CALL)                                                           \
  /* Files and errors. */                                                                      \
  CALL(KERNEL32, BOOL, CreateDirectoryA, (LPCSTR name, LPSECURITY_ATTRIBUTES security),        \
       (name, security), FALSE)                                                                \
  CALL(KERNEL32, DWORD, GetFileAttributesA, (LPCSTR name), (name), INVALID_FILE_ATTRIBUTES)    \
  CALL(KERNEL32, BOOL, RemoveDirectoryA, (LPCSTR name), (name), FALSE)                         \
  CALL(KERNEL32, DWORD, GetTempPathA, (DWORD size, LPSTR buffer), (size, buffer), 0)           \
  CALL(KERNEL32, HANDLE, CreateFileA, (LPCSTR name, DWORD access, DWORD share,                 \
       LPSECURITY_ATTRIBUTES security, DWORD creation, DWORD flags, HANDLE templateFile),      \
       (name, access, share, security, creation, flags, templateFile), INVALID_HANDLE_VALUE)   \
  CALL(KERNEL32, BOOL, ReadFile, (HANDLE handle, LPVOID data, DWORD size, LPDWORD read,        \
       LPOVERLAPPED overlapped), (handle, data, size, read, overlapped), FALSE)                \
  CALL(KERNEL32, DWORD, SetFilePointer, (HANDLE handle, LONG low, PLONG high, DWORD method),   \
       (handle, low, high, method), INVALID_SET_FILE_POINTER)                                  \
  CALL(KERNEL32, BOOL, CloseHandle, (HANDLE handle), (handle), FALSE)                          \
  CALL(KERNEL32, BOOL, CreateDirectoryW, (LPCWSTR name, LPSECURITY_ATTRIBUTES security),       \
       (name, security), FALSE)                                                                \
  CALL(KERNEL32, DWORD, GetFileAttributesW, (LPCWSTR name), (name), INVALID_FILE_ATTRIBUTES)   \
  CALL(KERNEL32, DWORD, GetCurrentDirectoryW, (DWORD size, LPWSTR buffer), (size, buffer), 0)  \
  /* A folder's listing. */                                                                     \
  CALL(KERNEL32, HANDLE, FindFirstFileW, (LPCWSTR pattern, LPWIN32_FIND_DATAW entry),          \
       (pattern, entry), INVALID_HANDLE_VALUE)                                                 \
  CALL(KERNEL32, BOOL, FindNextFileW, (HANDLE find, LPWIN32_FIND_DATAW entry), (find, entry),  \
       FALSE)                                                                                  \
  CALL(KERNEL32, BOOL, FindClose, (HANDLE find), (find), FALSE)                                \
  CALL(KERNEL32, DWORD, GetLastError, (), (), code)                                            \
  CALL(KERNEL32, void, SetLastError, (DWORD error), (error), )                                 \
  CALL(KERNEL32, DWORD, FormatMessageA, (DWORD flags, const void* source, DWORD error,         \
       DWORD language, LPSTR buffer, DWORD size, va_list* arguments),                          \
       (flags, source, error, language, buffer, size, arguments), 0)                           \
  /* The registry. */                                                                          \
  CALL(ADVAPI32, LONG, RegOpenKeyExA, (HKEY root, LPCSTR path, DWORD options, REGSAM access,   \
       PHKEY result), (root, path, options, access, result), static_cast<LONG>(code))          \
  CALL(ADVAPI32, LONG, RegQueryValueExA, (HKEY key, LPCSTR name, LPDWORD reserved,             \
       LPDWORD type, LPBYTE data, LPDWORD size), (key, name, reserved, type, data, size),      \
       static_cast<LONG>(code))                                                                \
  CALL(ADVAPI32, LONG, RegCloseKey, (HKEY key), (key), static_cast<LONG>(code))                \
  /* Code pages and letter case. */                                                            \
  CALL(USER32, BOOL, OemToCharA, (LPCSTR source, LPSTR destination), (source, destination),    \
       FALSE)                                                                                  \
  CALL(USER32, BOOL, CharToOemA, (LPCSTR source, LPSTR destination), (source, destination),    \
       FALSE)                                                                                  \
  CALL(USER32, LPSTR, CharUpperA, (LPSTR textOrChar), (textOrChar), textOrChar)                \
  CALL(USER32, LPSTR, CharLowerA, (LPSTR textOrChar), (textOrChar), textOrChar)                \
  CALL(USER32, LPWSTR, CharUpperW, (LPWSTR textOrChar), (textOrChar), textOrChar)              \
  CALL(USER32, LPWSTR, CharLowerW, (LPWSTR textOrChar), (textOrChar), textOrChar)              \
  CALL(KERNEL32, UINT, GetOEMCP, (), (), 0)                                                    \
  CALL(KERNEL32, int, MultiByteToWideChar, (UINT codePage, DWORD flags, LPCSTR text,           \
       int length, LPWSTR wide, int wideLength), (codePage, flags, text, length, wide,         \
       wideLength), 0)                                                                         \
  CALL(KERNEL32, int, CompareStringOrdinal, (LPCWSTR a, int aLength, LPCWSTR b, int bLength,   \
       BOOL ignoreCase), (a, aLength, b, bLength, ignoreCase), 0)                              \
  /* The console: its input, its output, its stop keys. */                                     \
  CALL(KERNEL32, HANDLE, GetStdHandle, (DWORD which), (which), INVALID_HANDLE_VALUE)           \
  CALL(KERNEL32, BOOL, WriteConsoleInputA, (HANDLE input, const INPUT_RECORD* records,         \
       DWORD count, LPDWORD written), (input, records, count, written), FALSE)                 \
  CALL(KERNEL32, BOOL, GetNumberOfConsoleInputEvents, (HANDLE input, LPDWORD count),           \
       (input, count), FALSE)                                                                  \
  CALL(KERNEL32, BOOL, PeekConsoleInputA, (HANDLE input, INPUT_RECORD* records, DWORD length,  \
       LPDWORD read), (input, records, length, read), FALSE)                                   \
  CALL(KERNEL32, BOOL, ReadConsoleInputA, (HANDLE input, INPUT_RECORD* records, DWORD length,  \
       LPDWORD read), (input, records, length, read), FALSE)                                   \
  CALL(KERNEL32, BOOL, GetConsoleMode, (HANDLE handle, LPDWORD mode), (handle, mode), FALSE)   \
  CALL(KERNEL32, BOOL, GetConsoleScreenBufferInfo, (HANDLE output,                            \
       PCONSOLE_SCREEN_BUFFER_INFO info), (output, info), FALSE)                               \
  CALL(KERNEL32, UINT, GetConsoleOutputCP, (), (), 0)                                          \
  CALL(KERNEL32, BOOL, WriteFile, (HANDLE handle, LPCVOID data, DWORD size, LPDWORD written,   \
       LPOVERLAPPED overlapped), (handle, data, size, written, overlapped), FALSE)             \
  CALL(KERNEL32, BOOL, SetConsoleCtrlHandler, (PHANDLER_ROUTINE handler, BOOL add),            \
       (handler, add), FALSE)                                                                  \
  /* The process. */                                                                           \
  CALL(KERNEL32, DWORD, GetEnvironmentVariableA, (LPCSTR name, LPSTR buffer, DWORD size),      \
       (name, buffer, size), 0)                                                                \
  CALL(KERNEL32, HANDLE, GetCurrentProcess, (), (), nullptr)                                   \
  CALL(KERNEL32, BOOL, TerminateProcess, (HANDLE process, UINT status), (process, status),     \
       FALSE)                                                                                  \
  CALL(KERNEL32, DWORD, GetTickCount, (), (), 0)                                               \
  /* The language the user reads the system's texts in; on POSIX the locale's. */             \
  CALL(KERNEL32, LANGID, GetUserDefaultUILanguage, (), (), LANG_NEUTRAL)

#ifdef _WIN32
// Windows only: a console shows UTF-16, which the POSIX build never writes; the console's
// files and folders by a name in any script, which the POSIX build takes in UTF-8 through
// the narrow calls.
#define DORVIK_OS_WINDOWS_CALLS(CALL)                                                          \
  CALL(KERNEL32, BOOL, WriteConsoleW, (HANDLE output, const VOID* text, DWORD count,           \
       LPDWORD written, LPVOID reserved), (output, text, count, written, reserved), FALSE)     \
  CALL(KERNEL32, int, WideCharToMultiByte, (UINT page, DWORD flags, LPCWCH wide,               \
       int wideLength, LPSTR text, int length, LPCCH defaultChar, LPBOOL usedDefault),         \
       (page, flags, wide, wideLength, text, length, defaultChar, usedDefault), 0)             \
  CALL(KERNEL32, HANDLE, CreateFileW, (LPCWSTR name, DWORD access, DWORD share,                \
       LPSECURITY_ATTRIBUTES security, DWORD creation, DWORD flags, HANDLE templateFile),      \
       (name, access, share, security, creation, flags, templateFile), INVALID_HANDLE_VALUE)   \
  CALL(KERNEL32, BOOL, RemoveDirectoryW, (LPCWSTR name), (name), FALSE)                        \
  /* The current folder of another drive, which the system keeps as "=C:". */                \
  CALL(KERNEL32, DWORD, GetEnvironmentVariableW, (LPCWSTR name, LPWSTR buffer, DWORD size),    \
       (name, buffer, size), 0)                                                                \
  /* The system's texts in a language the ANSI page may not hold. */                          \
  CALL(KERNEL32, DWORD, FormatMessageW, (DWORD flags, LPCVOID source, DWORD error,             \
       DWORD language, LPWSTR buffer, DWORD size, va_list* arguments),                         \
       (flags, source, error, language, buffer, size, arguments), 0)
#else
#define DORVIK_OS_WINDOWS_CALLS(CALL)
#endif

#define DORVIK_OS_CALLS(CALL) DORVIK_OS_COMMON_CALLS(CALL) DORVIK_OS_WINDOWS_CALLS(CALL)

struct OsCalls {
#define DORVIK_OS_ENTRY(library, result, name, parameters, arguments, failure) \
  result(WINAPI* name) parameters;
  DORVIK_OS_CALLS(DORVIK_OS_ENTRY)
#undef DORVIK_OS_ENTRY
};

extern OsCalls os;

// The system's own functions, in every place of the table.
void RestoreOsCalls();

// The entries by number, in the order of the list, and their names.
enum OsCallNumber {
#define DORVIK_OS_NUMBER(library, result, name, parameters, arguments, failure) osCall##name,
  DORVIK_OS_CALLS(DORVIK_OS_NUMBER)
#undef DORVIK_OS_NUMBER
  osCallCount
};

extern const char* const osCallNames[osCallCount];
