// The Win32 subset the module (and the console program) calls. On Windows this is
// <windows.h>; elsewhere our own declarations, implemented over POSIX in posix/, one
// file per job.
#pragma once

#ifdef _WIN32
#include <windows.h>
#else

#include <cstdarg>
#include <cstddef>
#include <cstdint>

#define WINAPI __attribute__((stdcall))

typedef uint32_t DWORD;
typedef uint16_t WORD;
typedef WORD LANGID;
typedef int16_t SHORT;
typedef uint8_t BYTE;
typedef int32_t BOOL;
typedef int32_t LONG;
typedef char CHAR;
typedef char* LPSTR;
typedef const char* LPCSTR;
typedef void* HANDLE;
typedef const void* LPCVOID;
typedef void* LPVOID;
typedef LONG* PLONG;
struct OVERLAPPED;
typedef OVERLAPPED* LPOVERLAPPED;
typedef DWORD* LPDWORD;
typedef BYTE* LPBYTE;
typedef DWORD REGSAM;
typedef uintptr_t ULONG_PTR;
typedef uint32_t UINT;
typedef uint16_t WCHAR;  // a UTF-16 unit, as on Windows
typedef WCHAR* LPWSTR;
typedef const WCHAR* LPCWSTR;

struct HKEY__;
typedef HKEY__* HKEY;
typedef HKEY* PHKEY;

#define MAX_PATH 260
#define TRUE 1
#define FALSE 0

#define ERROR_SUCCESS 0L
#define ERROR_FILE_NOT_FOUND 2L
#define ERROR_PATH_NOT_FOUND 3L
#define ERROR_ACCESS_DENIED 5L
#define ERROR_INVALID_HANDLE 6L
#define ERROR_NO_MORE_FILES 18L
#define ERROR_WRITE_PROTECT 19L
#define ERROR_SHARING_VIOLATION 32L
#define ERROR_HANDLE_EOF 38L
#define ERROR_BROKEN_PIPE 109L
#define ERROR_FILE_EXISTS 80L
#define ERROR_INVALID_PARAMETER 87L
#define ERROR_DISK_FULL 112L
#define ERROR_INSUFFICIENT_BUFFER 122L
#define ERROR_INVALID_NAME 123L
#define ERROR_DIR_NOT_EMPTY 145L
#define ERROR_BAD_PATHNAME 161L
#define ERROR_ALREADY_EXISTS 183L
#define ERROR_ENVVAR_NOT_FOUND 203L
#define ERROR_FILENAME_EXCED_RANGE 206L
#define ERROR_MORE_DATA 234L
#define ERROR_DIRECTORY 267L
#define ERROR_MR_MID_NOT_FOUND 317L
#define ERROR_NOACCESS 998L

#define FORMAT_MESSAGE_IGNORE_INSERTS 0x00000200
#define FORMAT_MESSAGE_FROM_SYSTEM 0x00001000

#define LANG_NEUTRAL 0x00
#define LANG_ENGLISH 0x09
#define LANG_RUSSIAN 0x19
#define SUBLANG_DEFAULT 0x01
#define MAKELANGID(primary, sub) (static_cast<WORD>((sub) << 10 | (primary)))
#define PRIMARYLANGID(language) (static_cast<WORD>(language) & 0x3FF)

#define INVALID_FILE_ATTRIBUTES (static_cast<DWORD>(-1))
#define FILE_ATTRIBUTE_DIRECTORY 0x10
#define FILE_ATTRIBUTE_NORMAL 0x80
#define FILE_ATTRIBUTE_REPARSE_POINT 0x400

#define GENERIC_READ 0x80000000u
#define GENERIC_WRITE 0x40000000u
#define FILE_SHARE_READ 0x1
#define FILE_SHARE_WRITE 0x2
#define CREATE_NEW 1
#define CREATE_ALWAYS 2
#define OPEN_EXISTING 3
#define FILE_FLAG_DELETE_ON_CLOSE 0x04000000u
#define FILE_BEGIN 0
#define FILE_CURRENT 1
#define FILE_END 2
#define INVALID_SET_FILE_POINTER (static_cast<DWORD>(-1))

#define CP_ACP 0
#define CP_OEMCP 1
#define CP_UTF8 65001
#define CSTR_LESS_THAN 1
#define CSTR_EQUAL 2
#define CSTR_GREATER_THAN 3

#define HKEY_CURRENT_USER (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000001u)))
#define KEY_QUERY_VALUE 0x0001

#define STD_INPUT_HANDLE (static_cast<DWORD>(-10))
#define STD_OUTPUT_HANDLE (static_cast<DWORD>(-11))
#define STD_ERROR_HANDLE (static_cast<DWORD>(-12))
#define INVALID_HANDLE_VALUE (reinterpret_cast<HANDLE>(static_cast<ULONG_PTR>(-1)))
#define CTRL_C_EVENT 0
#define CTRL_BREAK_EVENT 1
#define KEY_EVENT 0x0001
#define LEFT_CTRL_PRESSED 0x0008
#define VK_ESCAPE 0x1B
#define VK_F7 0x76
#define VK_OEM_PERIOD 0xBE

typedef BOOL(WINAPI* PHANDLER_ROUTINE)(DWORD event);

struct SECURITY_ATTRIBUTES;
typedef SECURITY_ATTRIBUTES* LPSECURITY_ATTRIBUTES;

struct KEY_EVENT_RECORD {
  BOOL bKeyDown;
  WORD wRepeatCount;
  WORD wVirtualKeyCode;
  WORD wVirtualScanCode;
  union {
    WORD UnicodeChar;
    CHAR AsciiChar;
  } uChar;
  DWORD dwControlKeyState;
};

struct INPUT_RECORD {
  WORD EventType;
  union {
    KEY_EVENT_RECORD KeyEvent;
  } Event;
};

struct COORD {
  SHORT X;
  SHORT Y;
};

struct SMALL_RECT {
  SHORT Left;
  SHORT Top;
  SHORT Right;
  SHORT Bottom;
};

struct CONSOLE_SCREEN_BUFFER_INFO {
  COORD dwSize;
  COORD dwCursorPosition;
  WORD wAttributes;
  SMALL_RECT srWindow;
  COORD dwMaximumWindowSize;
};
typedef CONSOLE_SCREEN_BUFFER_INFO* PCONSOLE_SCREEN_BUFFER_INFO;
static_assert(sizeof(CONSOLE_SCREEN_BUFFER_INFO) == 22, "the system's layout");
static_assert(offsetof(CONSOLE_SCREEN_BUFFER_INFO, srWindow) == 10, "srWindow");

struct FILETIME {
  DWORD dwLowDateTime;
  DWORD dwHighDateTime;
};

// An entry of a folder's listing (FindFirstFileW): its name, and its short name when the
// file system gives it one.
struct WIN32_FIND_DATAW {
  DWORD dwFileAttributes;
  FILETIME ftCreationTime;
  FILETIME ftLastAccessTime;
  FILETIME ftLastWriteTime;
  DWORD nFileSizeHigh;
  DWORD nFileSizeLow;
  DWORD dwReserved0;
  DWORD dwReserved1;
  WCHAR cFileName[MAX_PATH];
  WCHAR cAlternateFileName[14];
};
typedef WIN32_FIND_DATAW* LPWIN32_FIND_DATAW;
static_assert(sizeof(WIN32_FIND_DATAW) == 592, "the system's layout");
static_assert(offsetof(WIN32_FIND_DATAW, cFileName) == 44, "cFileName");

extern "C" {
BOOL WINAPI CreateDirectoryA(LPCSTR name, LPSECURITY_ATTRIBUTES security);
DWORD WINAPI GetFileAttributesA(LPCSTR name);
BOOL WINAPI RemoveDirectoryA(LPCSTR name);
// The POSIX platform's one drive is C:, its root the drive root of stand_in.h; the current
// folder must lie below it.
DWORD WINAPI GetFullPathNameA(LPCSTR name, DWORD size, LPSTR buffer, LPSTR* namePart);
DWORD WINAPI GetTempPathA(DWORD size, LPSTR buffer);
// GENERIC_READ and GENERIC_WRITE; OPEN_EXISTING, CREATE_NEW or CREATE_ALWAYS;
// FILE_FLAG_DELETE_ON_CLOSE.
HANDLE WINAPI CreateFileA(LPCSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                          DWORD creation, DWORD flags, HANDLE templateFile);
BOOL WINAPI ReadFile(HANDLE handle, LPVOID data, DWORD size, LPDWORD read, LPOVERLAPPED overlapped);
DWORD WINAPI SetFilePointer(HANDLE handle, LONG low, PLONG high, DWORD method);
BOOL WINAPI CloseHandle(HANDLE handle);
// The wide forms take a path in UTF-16, the long form (\\?\) too: after that prefix, a
// path that begins with a slash is a POSIX path as it stands. Names are compared by their
// UTF-16 capitals.
BOOL WINAPI CreateDirectoryW(LPCWSTR name, LPSECURITY_ATTRIBUTES security);
DWORD WINAPI GetFileAttributesW(LPCWSTR name);
// The POSIX current folder, in UTF-16.
DWORD WINAPI GetCurrentDirectoryW(DWORD size, LPWSTR buffer);
// The entries of a folder, by the pattern FOLDER\* alone: ".", ".." and each name as the
// disk holds it, none with a short name.
HANDLE WINAPI FindFirstFileW(LPCWSTR pattern, LPWIN32_FIND_DATAW entry);
BOOL WINAPI FindNextFileW(HANDLE find, LPWIN32_FIND_DATAW entry);
BOOL WINAPI FindClose(HANDLE find);
DWORD WINAPI GetLastError();
void WINAPI SetLastError(DWORD code);
// A system text (platform/error_codes.h): English, whatever the language asked for.
DWORD WINAPI FormatMessageA(DWORD flags, const void* source, DWORD code, DWORD language,
                            LPSTR buffer, DWORD size, va_list* arguments);

LONG WINAPI RegOpenKeyExA(HKEY root, LPCSTR path, DWORD options, REGSAM access, PHKEY result);
LONG WINAPI RegQueryValueExA(HKEY key, LPCSTR name, LPDWORD reserved, LPDWORD type,
                             LPBYTE data, LPDWORD size);
LONG WINAPI RegCloseKey(HKEY key);

BOOL WINAPI OemToCharA(LPCSTR source, LPSTR destination);
BOOL WINAPI CharToOemA(LPCSTR source, LPSTR destination);
LPSTR WINAPI CharUpperA(LPSTR textOrChar);
LPSTR WINAPI CharLowerA(LPSTR textOrChar);
// Unicode's simple case mapping, unit by unit (half of a surrogate pair stays as it is).
LPWSTR WINAPI CharUpperW(LPWSTR textOrChar);
LPWSTR WINAPI CharLowerW(LPWSTR textOrChar);
UINT WINAPI GetOEMCP();
// CP_OEMCP and CP_ACP only, no flags; a `wideLength` of 0 asks for the units needed.
int WINAPI MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR text, int length, LPWSTR wide,
                               int wideLength);
// A length of -1 runs to the terminator.
int WINAPI CompareStringOrdinal(LPCWSTR a, int aLength, LPCWSTR b, int bLength, BOOL ignoreCase);

HANDLE WINAPI GetStdHandle(DWORD which);
BOOL WINAPI WriteConsoleInputA(HANDLE input, const INPUT_RECORD* records, DWORD count,
                               LPDWORD written);
BOOL WINAPI GetNumberOfConsoleInputEvents(HANDLE input, LPDWORD count);
BOOL WINAPI PeekConsoleInputA(HANDLE input, INPUT_RECORD* records, DWORD length, LPDWORD read);
BOOL WINAPI ReadConsoleInputA(HANDLE input, INPUT_RECORD* records, DWORD length, LPDWORD read);
BOOL WINAPI GetConsoleMode(HANDLE handle, LPDWORD mode);
// A terminal's size, its window the whole of it; fails for what is no terminal.
BOOL WINAPI GetConsoleScreenBufferInfo(HANDLE output, PCONSOLE_SCREEN_BUFFER_INFO info);
// A terminal here shows UTF-8: CP_UTF8.
UINT WINAPI GetConsoleOutputCP();
BOOL WINAPI WriteFile(HANDLE handle, LPCVOID data, DWORD size, LPDWORD written,
                      LPOVERLAPPED overlapped);
BOOL WINAPI SetConsoleCtrlHandler(PHANDLER_ROUTINE handler, BOOL add);

DWORD WINAPI GetEnvironmentVariableA(LPCSTR name, LPSTR buffer, DWORD size);
HANDLE WINAPI GetCurrentProcess();
// The current process only.
BOOL WINAPI TerminateProcess(HANDLE process, UINT status);

DWORD WINAPI GetTickCount();

// From the first of LC_ALL, LC_MESSAGES and LANG that is set: Russian (0x0419) for a
// locale of the language "ru", English (0x0409) for any other.
LANGID WINAPI GetUserDefaultUILanguage();
}

#endif
