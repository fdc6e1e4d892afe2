#include "from_file.h"

#include <cstring>

#include "console.h"
#include "console_platform.h"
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

struct FromFile {
  const char* name;      // as given; "-" for standard input
  const char* shown;     // as messages name it
  HANDLE spill;          // the copy of standard input, or INVALID_HANDLE_VALUE
  LineFile file;
  char line[maxFileLine + 1];
  WCHAR wide[maxFileLine + 1];  // a line in the ANSI code page, on its way to UTF-8
  char text[3 * maxFileLine + 1];
  char reason[256];
  // What the first reading saw, so that the second one makes nothing else: its lines, and
  // a digest of every line with its end.
  uint64_t lines;
  uint64_t checkedDigest;
  uint64_t digest;
};

FromFile from = {nullptr, nullptr, INVALID_HANDLE_VALUE, {}, {}, {}, {}, {}, 0, 0, 0};

const uint64_t digestStart = 14695981039346656037ull;  // FNV-1a, 64 bits

void Digest(const void* bytes, size_t length) {
  const unsigned char* byte = static_cast<const unsigned char*>(bytes);
  for (size_t i = 0; i < length; ++i) from.digest = (from.digest ^ byte[i]) * 1099511628211ull;
}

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

// A line of # (whatever else it holds) is a comment; a line of spaces and tabs alone holds
// no text.
bool HoldsNoText(LineRead read) {
  if (from.line[0] == '#') return true;
  return read == LineReadOk && IsBlank(from.line);
}

// The next line that holds a text, in from.line, digested with how it was read; LineReadEnd
// after the last, a fault of its reading for a line that cannot be a text.
LineRead NextTextLine() {
  for (;;) {
    bool ended = false;
    LineRead read = ReadLine(&from.file, from.line, sizeof from.line, &ended);
    if (read == LineReadEnd || read == LineReadFailed) return read;
    char how[2] = {static_cast<char>(read), static_cast<char>(ended)};
    Digest(how, sizeof how);
    Digest(from.line, std::strlen(from.line));
    if (!HoldsNoText(read)) return read;
  }
}

// Why a line that cannot be a text is refused.
const char* ReadingReason(LineRead read) {
  if (read == LineReadTooLong) return "too long: a folder path holds at most 259 characters";
  if (read == LineReadHasZero) {
    DescribeTextFault(TextFault{TextHasZero, 0}, from.reason, sizeof from.reason);
  } else if (from.file.badUnit == badHalfUnit) {
    CopyText(from.reason, sizeof from.reason, "the file ends within a UTF-16 character");
  } else {
    DescribeTextFault(TextFault{TextLoneSurrogate, from.file.badUnit}, from.reason, sizeof from.reason);
  }
  return from.reason;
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
  bool opened = false;
  if (standardInput) {
    opened = SpillStandardInput();
  } else {
    DWORD code = 0;
    opened = OpenLineFile(&from.file, name, &code);
    if (!opened) WriteReadFailure("cannot read", code);
  }
  if (opened) ReadAsText(&from.file);
  return opened;
}

int CheckFromFile(bool upper, bool capital, uint64_t* total) {
  static WorkText work;  // 272 bytes: one text at a time
  int status = exitDone;
  from.digest = digestStart;
  for (;;) {
    LineRead read = NextTextLine();
    if (read == LineReadEnd) break;
    if (read == LineReadFailed) {
      WriteReadFailure("cannot read", from.file.error);
      return exitRefused;
    }
    bool readAsText = read == LineReadOk;
    const char* reason = readAsText ? JudgeLine(upper, capital, &work) : ReadingReason(read);
    if (reason != nullptr) {
      WriteRefusal(readAsText ? from.text : from.line, reason, from.shown, from.file.lineNumber);
      status = exitRefused;
      continue;
    }
    *total = work.paths > UINT64_MAX - *total ? UINT64_MAX : *total + work.paths;
  }
  from.lines = from.file.lineNumber;
  from.checkedDigest = from.digest;
  from.digest = digestStart;
  if (RereadLineFile(&from.file)) return status;
  WriteReadFailure("cannot read again", os.GetLastError());
  return exitRefused;
}

// The file read again is the file checked, or the run stops: no byte beyond those checked
// is read, and a line that is not as it was when checked is taken for a change.
bool NextFromFile(bool upper, bool capital, WorkText* work, FromFileStop* stop) {
  *stop = FromFileDone;
  LineRead read = NextTextLine();
  if (read == LineReadFailed) {
    WriteReadFailure("cannot read", from.file.error, false);
    *stop = FromFileFailed;
    return false;
  }
  bool changed = from.file.lineNumber > from.lines;
  if (read == LineReadEnd) {
    changed = changed || from.file.lineNumber != from.lines || from.digest != from.checkedDigest;
  } else {
    changed = changed || read != LineReadOk || JudgeLine(upper, capital, work) != nullptr;
  }
  if (changed) {
    CopyText(from.reason, sizeof from.reason, "the file of -f changed after it was checked");
    if (read != LineReadEnd) {
      char number[24];
      FormatNumber(from.file.lineNumber, number, sizeof number);
      AppendText(from.reason, sizeof from.reason, ", at line ");
      AppendText(from.reason, sizeof from.reason, number);
    }
    *stop = FromFileChanged;
    return false;
  }
  return read != LineReadEnd;
}

const char* FromFileChange() { return from.reason; }

void CloseFromFile() {
  CloseLineFile(&from.file);
  if (from.spill != INVALID_HANDLE_VALUE) os.CloseHandle(from.spill);
  from.spill = INVALID_HANDLE_VALUE;
}
