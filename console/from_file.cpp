#include "from_file.h"

#include <cstring>

#include "console_platform.h"
#include "exit_status.h"
#include "line_file.h"
#include "named_files.h"
#include "numbers.h"
#include "os_calls.h"
#include "output.h"
#include "program_text.h"
#include "text_buffers.h"
#include "utf8.h"
#include "words.h"

namespace {

const char byteOrderMark[] = "\xEF\xBB\xBF";

struct FromFile {
  const char* name;      // as given; "-" for standard input
  const char* shown;     // as messages name it
  HANDLE spill;          // the copy of standard input, or INVALID_HANDLE_VALUE
  LineFile file;
  char line[maxFileLine + 1];
  WCHAR wide[maxFileLine + 1];  // a line in the ANSI code page, on its way to UTF-8
  char text[3 * maxFileLine + 1];
  char reason[256];
};

FromFile from = {nullptr, nullptr, INVALID_HANDLE_VALUE, {}, {}, {}, {}, {}};

// "dorvik: WHAT "FILE": REASON (CODE)", or without the file's name when `what` names it.
void WriteReadFailure(const char* what, DWORD code, bool nothingMade = true, bool named = true) {
  WriteSystemFailure(what, named ? from.shown : nullptr, code, nothingMade ? "; nothing was made" : "");
}

// A temporary file of a name no other has, which the system removes when it is closed.
HANDLE MakeSpillFile(DWORD* code) {
  char folder[MAX_PATH];
  DWORD length = os.GetTempPathA(sizeof folder, folder);
  if (length == 0 || length >= sizeof folder) {
    *code = length == 0 ? os.GetLastError() : ERROR_FILENAME_EXCED_RANGE;
    return INVALID_HANDLE_VALUE;
  }
  DWORD tick = os.GetTickCount();
  for (DWORD attempt = 0; attempt < 100; ++attempt) {
    char name[MAX_PATH + 32];
    char number[24];
    CopyText(name, sizeof name, folder);
    AppendText(name, sizeof name, "dorvik-");
    FormatNumber(tick + attempt, number, sizeof number);
    AppendText(name, sizeof name, number);
    AppendText(name, sizeof name, ".tmp");
    HANDLE handle = CreateTemporary(name);
    if (handle != INVALID_HANDLE_VALUE) return handle;
    *code = os.GetLastError();
    if (*code != ERROR_FILE_EXISTS && *code != ERROR_ALREADY_EXISTS) break;
  }
  return INVALID_HANDLE_VALUE;
}

// Standard input copied to the spill file through the line buffer, then read from it.
bool SpillStandardInput() {
  DWORD code = 0;
  from.spill = MakeSpillFile(&code);
  if (from.spill == INVALID_HANDLE_VALUE) {
    WriteReadFailure("cannot keep standard input in a temporary file", code, true, false);
    return false;
  }
  HANDLE input = os.GetStdHandle(STD_INPUT_HANDLE);
  char* buffer = from.file.buffer;
  for (;;) {
    DWORD got = 0;
    if (!os.ReadFile(input, buffer, sizeof from.file.buffer, &got, nullptr)) {
      code = os.GetLastError();
      if (code == ERROR_BROKEN_PIPE || code == ERROR_HANDLE_EOF) break;
      WriteReadFailure("cannot read", code);
      return false;
    }
    if (got == 0) break;
    DWORD written = 0;
    if (!os.WriteFile(from.spill, buffer, got, &written, nullptr) || written != got) {
      WriteReadFailure("cannot keep standard input in a temporary file", os.GetLastError(), true,
                       false);
      return false;
    }
  }
  ReadLineFileFrom(&from.file, from.spill);
  if (RewindLineFile(&from.file)) return true;
  WriteReadFailure("cannot read again", os.GetLastError());
  return false;
}

bool IsBlank(const char* line) {
  for (; *line != 0; ++line)
    if (*line != ' ' && *line != '\t') return false;
  return true;
}

// The next line that holds a text, without a first line's byte-order mark, in from.line;
// LineReadEnd after the last, LineReadTooLong for a line too long to be a text.
LineRead NextTextLine() {
  for (;;) {
    bool ended = false;
    LineRead read = ReadLine(&from.file, from.line, sizeof from.line, &ended);
    if (read != LineReadOk) return read;
    char* line = from.line;
    size_t mark = sizeof byteOrderMark - 1;
    if (from.file.lineNumber == 1 && std::strncmp(line, byteOrderMark, mark) == 0)
      std::memmove(line, line + mark, std::strlen(line + mark) + 1);
    if (line[0] != '#' && !IsBlank(line)) return LineReadOk;
  }
}

// The line as a text of the program, in from.text: UTF-8 as it is when it is UTF-8, else
// each byte in the ANSI code page; false, with the reason, when it cannot be read.
bool ReadLineText() {
  size_t length = std::strlen(from.line);
  TextFault fault;
  if (IsUtf8(from.line, length)) {
    fault = ReadUtf8Text(from.line, length, from.text, sizeof from.text);
  } else {
    int units = os.MultiByteToWideChar(CP_ACP, 0, from.line, static_cast<int>(length), from.wide,
                                       static_cast<int>(sizeof from.wide / sizeof from.wide[0]));
    fault = ReadUtf16Text(from.wide, units > 0 ? static_cast<size_t>(units) : 0, from.text,
                          sizeof from.text);
  }
  if (fault.reading == TextRead) return true;
  DescribeTextFault(fault, from.reason, sizeof from.reason);
  return false;
}

// The line's text judged into `work`; null when accepted, else the reason it is refused.
const char* JudgeLine(bool upper, bool capital, WorkText* work) {
  if (!ReadLineText()) return from.reason;
  return VerdictReason(JudgeTypedText(from.text, upper, capital, false, work));
}

}  // namespace

bool OpenFromFile(const char* name) {
  from.name = name;
  bool standardInput = std::strcmp(name, "-") == 0;
  from.shown = standardInput ? "standard input" : name;
  if (standardInput) return SpillStandardInput();
  DWORD code = 0;
  if (OpenLineFile(&from.file, name, &code)) return true;
  WriteReadFailure("cannot read", code);
  return false;
}

int CheckFromFile(bool upper, bool capital, uint64_t* total) {
  static WorkText work;  // 1,048 bytes in the console's engine: one text at a time
  int status = exitDone;
  for (;;) {
    LineRead read = NextTextLine();
    if (read == LineReadEnd) break;
    if (read == LineReadFailed) {
      WriteReadFailure("cannot read", from.file.error);
      return exitRefused;
    }
    const char* reason =
        read == LineReadTooLong ? "too long: a folder path holds at most 259 characters"
                                : JudgeLine(upper, capital, &work);
    if (reason != nullptr) {
      WriteRefusal(read == LineReadTooLong ? from.line : from.text, reason, from.shown,
                   from.file.lineNumber);
      status = exitRefused;
      continue;
    }
    *total = work.paths > UINT64_MAX - *total ? UINT64_MAX : *total + work.paths;
  }
  if (RewindLineFile(&from.file)) return status;
  WriteReadFailure("cannot read again", os.GetLastError());
  return exitRefused;
}

bool NextFromFile(bool upper, bool capital, WorkText* work, bool* failed) {
  for (;;) {
    LineRead read = NextTextLine();
    if (read == LineReadEnd) return false;
    // The file was checked whole and cannot be written meanwhile; a line that no longer
    // reads as it did is passed over.
    if (read == LineReadOk && JudgeLine(upper, capital, work) == nullptr) return true;
    if (read == LineReadFailed) {
      WriteReadFailure("cannot read", from.file.error, false);
      *failed = true;
      return false;
    }
  }
}

void CloseFromFile() {
  CloseLineFile(&from.file);
  if (from.spill != INVALID_HANDLE_VALUE) os.CloseHandle(from.spill);
  from.spill = INVALID_HANDLE_VALUE;
}
