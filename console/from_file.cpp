#include "from_file.h"

#include <cstdint>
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

TextFile from = {nullptr, nullptr, INVALID_HANDLE_VALUE, {}, nullptr, nullptr, 0, {}, {}, {}, {}};

// "dorvik: WHAT "FILE": REASON (CODE)", or without the file's name when `what` names it.
void WriteReadFailure(const TextFile* file, const char* what, DWORD code, bool nothingMade = true,
                      bool named = true) {
  WriteSystemFailure(what, named ? file->shown : nullptr, code, nothingMade ? Say(WordNothingMade) : "");
}

}  // namespace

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

namespace {

// Standard input copied to the spill file through the line buffer, then read from it.
bool SpillStandardInput(TextFile* file) {
  DWORD code = 0;
  file->spill = MakeSpillFile(&code);
  if (file->spill == INVALID_HANDLE_VALUE) {
    WriteReadFailure(file, Say(WordCannotKeepInput), code, true, false);
    return false;
  }
  HANDLE input = os.GetStdHandle(STD_INPUT_HANDLE);
  char* buffer = file->file.buffer;
  for (;;) {
    DWORD got = 0;
    if (!os.ReadFile(input, buffer, lineBufferSize, &got, nullptr)) {
      code = os.GetLastError();
      if (code == ERROR_BROKEN_PIPE || code == ERROR_HANDLE_EOF) break;
      WriteReadFailure(file, Say(WordCannotRead), code);
      return false;
    }
    if (got == 0) break;
    DWORD written = 0;
    if (!os.WriteFile(file->spill, buffer, got, &written, nullptr) || written != got) {
      WriteReadFailure(file, Say(WordCannotKeepInput), os.GetLastError(),
                       true, false);
      return false;
    }
  }
  ReadLineFileFrom(&file->file, file->spill);
  if (RewindLineFile(&file->file)) return true;
  WriteReadFailure(file, Say(WordCannotReadAgain), os.GetLastError());
  return false;
}

bool IsBlank(const char* line) {
  for (; *line != 0; ++line)
    if (*line != ' ' && *line != '\t') return false;
  return true;
}

// A line of # (whatever else it holds) is a comment; a line of spaces and tabs alone holds
// no text.
bool HoldsNoText(const TextFile* file, LineRead read) {
  if (file->line[0] == '#') return true;
  return read == LineReadOk && IsBlank(file->line);
}

// The next line that holds a text, at file->line; LineReadEnd after the last, a fault of
// its reading for a line that cannot be a text. Inline, as it is paid for every line.
inline __attribute__((always_inline)) LineRead NextTextLine(TextFile* file) {
  for (;;) {
    bool ended = false;
    LineRead read = ReadLineInPlace(&file->file, file->copy, sizeof file->copy, &file->line, &ended);
    if (read == LineReadEnd || read == LineReadFailed || !HoldsNoText(file, read)) return read;
  }
}

// Why a line that cannot be a text is refused; its bytes read are file->text too.
const char* ReadingReason(TextFile* file, LineRead read) {
  file->text = file->line;
  if (read == LineReadTooLong) return Say(WordTooLong);
  if (read == LineReadHasZero) {
    DescribeTextFault(TextFault{TextHasZero, 0}, file->reason, sizeof file->reason);
  } else if (file->file.badUnit == badHalfUnit) {
    CopyText(file->reason, sizeof file->reason, Say(WordEndsInCharacter));
  } else {
    DescribeTextFault(TextFault{TextLoneSurrogate, file->file.badUnit}, file->reason,
                      sizeof file->reason);
  }
  return file->reason;
}

// The line as a text of the program, at file->text: the line itself when it is UTF-8, else
// each byte in the ANSI code page, in UTF-8; false, with the reason, when it cannot be
// read. Read once, where it stands: the ASCII bytes first, and as UTF-8 only from the first
// byte beyond them.
bool ReadLineText(TextFile* file) {
  size_t length = file->file.length;
  size_t ascii = file->file.ascii ? length : AsciiSpan(file->line, length);
  TextFault fault = {TextRead, 0};
  // Bytes that are not UTF-8 are the one fault of a line without a zero.
  if (ascii < length) fault = CheckUtf8Text(file->line + ascii, length - ascii);
  file->text = file->line;
  file->textLength = length;
  if (fault.reading == TextRead) return true;
  if (fault.reading == TextNotUtf8) {
    int units = os.MultiByteToWideChar(CP_ACP, 0, file->line, static_cast<int>(length), file->wide,
                                       static_cast<int>(sizeof file->wide / sizeof file->wide[0]));
    fault = ReadUtf16Text(file->wide, units > 0 ? static_cast<size_t>(units) : 0, file->converted,
                          sizeof file->converted);
  }
  if (fault.reading == TextRead) {
    file->text = file->converted;
    file->textLength = std::strlen(file->converted);
    return true;
  }
  // Refused, it is shown as it was read.
  DescribeTextFault(fault, file->reason, sizeof file->reason);
  return false;
}

// The line's text judged into `work`; null when accepted, else the reason it is refused. A
// line of ASCII alone is its text as it was read. Inline, as NextTextLine.
inline __attribute__((always_inline)) const char* JudgeLine(bool upper, bool capital, WorkText* work) {
  if (from.file.ascii) {
    from.text = from.line;
    from.textLength = from.file.length;
  } else if (!ReadLineText(&from)) {
    return from.reason;
  }
  TextVerdict verdict = JudgeTypedText(from.text, from.textLength, upper, capital, false, work);
  return verdict == TextAccepted ? nullptr : VerdictReason(verdict);
}

}  // namespace

bool OpenTextFile(TextFile* file, const char* name, bool again) {
  file->name = name;
  file->spill = INVALID_HANDLE_VALUE;
  bool standardInput = std::strcmp(name, "-") == 0;
  file->shown = standardInput ? Say(WordStandardInput) : name;
  bool opened = true;
  DWORD code = 0;
  if (standardInput && again) {
    opened = SpillStandardInput(file);
  } else if (standardInput) {
    ReadLineFileFrom(&file->file, os.GetStdHandle(STD_INPUT_HANDLE));
  } else if (!OpenLineFile(&file->file, name, &code)) {
    WriteReadFailure(file, Say(WordCannotRead), code);
    opened = false;
  }
  if (opened) ReadAsText(&file->file);
  return opened;
}

LineRead NextFileText(TextFile* file, const char** refusal) {
  LineRead read = NextTextLine(file);
  if (read == LineReadFailed) WriteReadFailure(file, Say(WordCannotRead), file->file.error);
  *refusal = nullptr;
  if (read == LineReadEnd || read == LineReadFailed) return read;
  if (read != LineReadOk)
    *refusal = ReadingReason(file, read);
  else if (!ReadLineText(file))
    *refusal = file->reason;
  return read;
}

void CloseTextFile(TextFile* file) {
  CloseLineFile(&file->file);
  if (file->spill != INVALID_HANDLE_VALUE) os.CloseHandle(file->spill);
  file->spill = INVALID_HANDLE_VALUE;
}

bool OpenFromFile(const char* name) {
  if (!OpenTextFile(&from, name, true)) return false;
  RecordFills(&from.file);
  return true;
}

int CheckFromFile(bool upper, bool capital, uint64_t* total) {
  static WorkText work;  // 1,048 bytes in the console's engine: one text at a time
  int status = exitDone;
  for (;;) {
    LineRead read = NextTextLine(&from);
    if (read == LineReadEnd) break;
    if (read == LineReadFailed && from.file.noMemory) {
      AddText(StandardError, "dorvik: ");
      AddText(StandardError, Say(WordFromFileMemory));
      EndLine(StandardError);
      return exitFailures;
    }
    if (read == LineReadFailed) {
      WriteReadFailure(&from, Say(WordCannotRead), from.file.error);
      return exitRefused;
    }
    bool readAsText = read == LineReadOk;
    const char* reason = readAsText ? JudgeLine(upper, capital, &work) : ReadingReason(&from, read);
    if (reason != nullptr) {
      WriteRefusal(from.text, reason, from.shown, from.file.lineNumber);
      status = exitRefused;
      continue;
    }
    uint64_t sum = *total + work.paths;  // saturating: a sum that wraps is less than either
    *total = sum < *total ? UINT64_MAX : sum;
  }
  if (RereadLineFile(&from.file)) return status;
  WriteReadFailure(&from, Say(WordCannotReadAgain), os.GetLastError());
  return exitRefused;
}

// The file read again is the file checked, or the run stops: no byte beyond those checked
// is read, and no line is given from bytes that are not those checked, fill by fill. A line
// that does not read or judge as it did is taken for a change as well.
bool NextFromFile(bool upper, bool capital, WorkText* work, FromFileStop* stop) {
  *stop = FromFileDone;
  LineRead read = NextTextLine(&from);
  if (read == LineReadFailed && !from.file.changed) {
    WriteReadFailure(&from, Say(WordCannotRead), from.file.error, false);
    *stop = FromFileFailed;
    return false;
  }
  if (read == LineReadEnd) return false;
  // A changed fill stops the line it would have given: the one after the last read.
  uint64_t line = from.file.lineNumber;
  if (read == LineReadFailed)
    ++line;
  else if (read == LineReadOk && JudgeLine(upper, capital, work) == nullptr)
    return true;
  CopyText(from.reason, sizeof from.reason, Say(WordFromFileChanged));
  char number[24];
  FormatNumber(line, number, sizeof number);
  AppendText(from.reason, sizeof from.reason, Say(WordChangedAtLine));
  AppendText(from.reason, sizeof from.reason, number);
  *stop = FromFileChanged;
  return false;
}

const char* FromFileChange() { return from.reason; }

void CloseFromFile() { CloseTextFile(&from); }
