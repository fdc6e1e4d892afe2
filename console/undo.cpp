#include "undo.h"

#include <cstring>

#include "console_hooks.h"
#include "console_platform.h"
#include "create_path.h"
#include "exit_status.h"
#include "folder_names.h"
#include "folders.h"
#include "journal.h"
#include "line_file.h"
#include "named_files.h"
#include "os_calls.h"
#include "output.h"
#include "text_buffers.h"
#include "utf8.h"
#include "words.h"

namespace {

// The journal read backwards through a window of its bytes that moves towards its start:
// the lines from the last to the first in a fixed memory.
struct BackReader {
  HANDLE handle;
  uint64_t windowStart;  // the file offset of window[0]
  size_t end;            // the bytes of the window not yet taken
  uint64_t lineStart;    // the file offset of the line taken last
  char window[65536];
};

enum LineKind { LineHeader, LineRun, LineFolder, LineRetraction };

struct Undo {
  const char* name;
  bool verbose;
  bool quiet;
  uint64_t lines;        // after the header
  bool lastCut;          // the last of them has no line end: a stop came while it was written
  uint64_t removed;
  uint64_t kept;
  uint64_t gone;         // gone already
  bool notShown;         // a line of -v the output's code page could not hold
  bool outputLost;
  LineFile forward;
  BackReader backward;
  char line[maxJournalLine + 1];
  char before[maxJournalLine + 1];  // the check's folder line before, or the folder taken back
  char anchor[maxJournalLine + 1];  // the run's folder, below which no link is followed
};

Undo undo;

void AddQuoted(const char* text) {
  AddText(StandardError, "\"");
  AddShown(StandardError, text, noLimit);
  AddText(StandardError, "\"");
}

int Refuse(const char* why, uint64_t lineNumber) {
  AddText(StandardError, "dorvik: ");
  AddQuoted(undo.name);
  AddText(StandardError, Say(WordNotAJournal));
  AddText(StandardError, why);
  if (lineNumber != 0) {
    AddText(StandardError, Say(WordAtLine));
    AddNumber(StandardError, lineNumber);
  }
  AddText(StandardError, ")");
  AddText(StandardError, Say(WordNothingRemoved));
  EndLine(StandardError);
  return exitRefused;
}

int CannotRead(DWORD code) {
  WriteSystemFailure(Say(WordCannotReadJournal), undo.name, code, Say(WordNothingRemoved));
  return exitRefused;
}

bool StartsWith(const char* text, const char* start) {
  return std::strncmp(text, start, std::strlen(start)) == 0;
}

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The length of a full path's root: "C:\" or "\\server\share\"; 0 for any other text,
// the forms of the system's own namespaces (\\?\, \\.\) among them.
size_t RootOf(const char* path) {
  if (IsLetter(path[0]) && path[1] == ':' && path[2] == '\\') return 3;
  if (path[0] != '\\' || path[1] != '\\') return 0;
  size_t at = 2;
  for (int part = 0; part < 2; ++part) {
    size_t start = at;
    while (path[at] != 0 && path[at] != '\\') ++at;
    size_t length = at - start;
    if (length == 0) return 0;
    bool dots = (length == 1 && path[start] == '.') ||
                (length == 2 && path[start] == '.' && path[start + 1] == '.');
    if (dots || (part == 0 && length == 1 && path[start] == '?')) return 0;
    if (path[at] == 0) return 0;
    ++at;
  }
  return at;
}

// A full path as a run of ours writes one: UTF-8, a root, then names the folder rules
// allow, separated by single backslashes; no control character or forward slash anywhere. A bare
// root only where `rootAllowed`, as the folder of a run.
bool IsOurFullPath(const char* path, size_t length, bool rootAllowed) {
  for (size_t i = 0; i < length; ++i) {
    unsigned char c = static_cast<unsigned char>(path[i]);
    if (c < 0x20 || c == 0x7F || c == '/') return false;  // a NUL among them
  }
  if (!IsUtf8(path, length)) return false;  // the program writes its names in UTF-8
  size_t at = RootOf(path);
  if (at == 0) return false;
  if (at == length) return rootAllowed;
  while (at < length) {
    size_t start = at;
    while (at < length && path[at] != '\\') ++at;
    size_t name = at - start;
    // Empty, "." and ".." among those with trailing dots and spaces: the system would
    // name another folder than the text.
    if (name == 0 || KeptNameLength(path + start, name) != name) return false;
    if (JudgeFolderName(path + start, name) != NameAllowed) return false;
    if (at < length) ++at;
    if (at == length && path[at - 1] == '\\') return false;
  }
  return true;
}

// What a whole line of the journal is; false for a line no run of ours writes. A
// retraction must name the folder of the line before it.
bool Classify(const char* line, size_t length, LineKind* kind, bool folderBefore) {
  if (StartsWith(line, runMark)) {
    *kind = LineRun;
    size_t mark = std::strlen(runMark);
    return IsOurFullPath(line + mark, length - mark, true);
  }
  if (StartsWith(line, retractionMark)) {
    *kind = LineRetraction;
    size_t mark = std::strlen(retractionMark);
    return folderBefore && std::strlen(line) == length && std::strcmp(line + mark, undo.before) == 0;
  }
  *kind = LineFolder;
  return IsOurFullPath(line, length, false);
}

// The whole journal read once before anything is removed: its header whole, and on every
// line after it one a run of ours writes. 0, or the status of a refusal.
int CheckJournal() {
  bool ended = false;
  LineRead read = ReadLine(&undo.forward, undo.line, sizeof undo.line, &ended);
  if (read == LineReadFailed) return CannotRead(undo.forward.error);
  if (read != LineReadOk || !ended || undo.forward.length != std::strlen(journalHeader) ||
      std::strcmp(undo.line, journalHeader) != 0)
    return Refuse(Say(WordFirstLineNotJournal), 0);
  bool folderBefore = false;
  for (;;) {
    read = ReadLine(&undo.forward, undo.line, sizeof undo.line, &ended);
    if (read == LineReadEnd) return 0;
    if (read == LineReadFailed) return CannotRead(undo.forward.error);
    ++undo.lines;
    undo.lastCut = !ended;
    if (read == LineReadTooLong) return Refuse(Say(WordLineTooLongForPath), undo.forward.lineNumber);
    if (!ended) continue;  // the last, cut as it was written: left alone below
    LineKind kind;
    if (!Classify(undo.line, undo.forward.length, &kind, folderBefore))
      return Refuse(Say(WordLineNotOurs), undo.forward.lineNumber);
    folderBefore = kind == LineFolder;
    if (folderBefore) CopyText(undo.before, sizeof undo.before, undo.line);
  }
}

bool FileSize(HANDLE handle, uint64_t* size) {
  LONG high = 0;
  DWORD low = os.SetFilePointer(handle, 0, &high, FILE_END);
  if (low == INVALID_SET_FILE_POINTER && os.GetLastError() != ERROR_SUCCESS) return false;
  *size = (static_cast<uint64_t>(static_cast<DWORD>(high)) << 32) | low;
  return true;
}

// The window moved so that it ends where the bytes not yet taken end.
bool MoveWindow(BackReader* reader) {
  uint64_t stop = reader->windowStart + reader->end;
  uint64_t start = stop > sizeof reader->window ? stop - sizeof reader->window : 0;
  size_t want = static_cast<size_t>(stop - start);
  size_t got = 0;
  if (!SeekTo(reader->handle, start)) return false;
  while (got < want) {
    DWORD read = 0;
    if (!os.ReadFile(reader->handle, reader->window + got, static_cast<DWORD>(want - got), &read,
                     nullptr) || read == 0)
      return false;
    got += read;
  }
  reader->windowStart = start;
  reader->end = want;
  return true;
}

// The line before the bytes taken so far, its line end dropped; false when the file
// cannot be read.
bool PreviousLine(BackReader* reader, char* line, size_t size) {
  for (;;) {
    size_t at = reader->end;
    while (at > 0 && reader->window[at - 1] != '\n') --at;
    bool whole = at > 0 || reader->windowStart == 0;
    if (whole) {
      size_t length = reader->end - at;
      if (length > 0 && reader->window[at + length - 1] == '\r') --length;
      if (length >= size) return false;
      std::memcpy(line, reader->window + at, length);
      line[length] = 0;
      reader->lineStart = reader->windowStart + at;
      reader->end = at > 0 ? at - 1 : 0;
      return true;
    }
    // A line longer than the window is none of ours: the check has refused it.
    if (reader->end == sizeof reader->window || !MoveWindow(reader)) return false;
  }
}

// Reading backwards from the line that ends at `stop` (the offset of its line end, or
// of the file's end).
bool StartBackwards(BackReader* reader, HANDLE handle, uint64_t stop) {
  reader->handle = handle;
  reader->windowStart = stop;
  reader->end = 0;
  return MoveWindow(reader);
}

void AddParts() {
  AddCountedWords(StandardError, CountedFoldersRemoved, undo.removed);
  if (undo.kept > 0) {
    AddText(StandardError, ", ");
    AddCountedWords(StandardError, CountedKept, undo.kept);
  }
  if (undo.gone > 0) {
    AddText(StandardError, ", ");
    AddCountedWords(StandardError, CountedGone, undo.gone);
  }
}

// The closing line, after "stopped; " or a cause when the removing was cut short, and
// "; stopped" after a cause that stopped it.
void WriteClosingLine(const char* cause, bool stopped = false) {
  if (undo.quiet) return;
  AddText(StandardError, "dorvik: ");
  if (cause != nullptr) {
    AddText(StandardError, cause);
    if (stopped) AddText(StandardError, Say(WordStoppedAfterCause));
    AddText(StandardError, "; ");
  }
  AddParts();
  EndLine(StandardError);
}

void Kept(const char* path, const char* why, DWORD code) {
  ++undo.kept;
  if (undo.quiet) return;
  AddText(StandardError, "dorvik: ");
  AddText(StandardError, Say(WordKept));
  AddQuoted(path);
  AddText(StandardError, ": ");
  if (why != nullptr)
    AddText(StandardError, why);
  else
    AddSystemReason(StandardError, code);
  EndLine(StandardError);
}

void GoneAlready(const char* path) {
  ++undo.gone;
  if (!undo.verbose || undo.quiet) return;
  AddText(StandardError, "dorvik: ");
  AddText(StandardError, Say(WordGoneAlready));
  AddQuoted(path);
  EndLine(StandardError);
}

bool IsGone(DWORD attributes) {
  if (attributes != INVALID_FILE_ATTRIBUTES) return false;
  DWORD code = os.GetLastError();
  return code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND;
}

// The folder's path below its run's folder (the whole path below its root when it lies
// outside it), each folder along it looked at: false, with the folder kept and named,
// when a link or junction stands there; `gone` when a folder along it is not there.
bool NoLinkOnPath(const char* path, bool* gone) {
  size_t length = std::strlen(path);
  size_t anchor = std::strlen(undo.anchor);
  size_t at = RootOf(path);
  if (anchor > 0 && anchor <= length && std::memcmp(path, undo.anchor, anchor) == 0 &&
      (path[anchor] == '\\' || undo.anchor[anchor - 1] == '\\'))
    at = anchor;
  *gone = false;
  CopyText(undo.before, sizeof undo.before, path);
  for (;;) {
    while (path[at] == '\\') ++at;
    while (path[at] != 0 && path[at] != '\\') ++at;
    undo.before[at] = 0;
    DWORD attributes = FolderAttributes(undo.before);
    if (IsGone(attributes)) {
      *gone = true;
      return true;
    }
    if (attributes == INVALID_FILE_ATTRIBUTES) {
      Kept(path, nullptr, os.GetLastError());
      return false;
    }
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
      Kept(path, Say(path[at] == 0 ? WordLinkNotOurs : WordLinkOnPath), 0);
      return false;
    }
    if (path[at] == 0) return true;
    undo.before[at] = '\\';
  }
}

void ShowRemoved(const char* path) {
  if (!undo.verbose) return;
  NameLine line = WriteNameLine(StandardOutput, path, std::strlen(path));
  if (line == NameLineNotHeld) undo.notShown = true;
  if (line != NameLineAdded && OutputFailed(StandardOutput)) undo.outputLost = true;
}

// One folder of the journal: removed only while it is an empty folder with no link on its
// path, and called removed once it is gone.
void TakeBack(const char* path) {
  bool gone = false;
  if (!NoLinkOnPath(path, &gone)) return;
  if (gone) return GoneAlready(path);
  DWORD attributes = FolderAttributes(path);
  if (IsGone(attributes)) return GoneAlready(path);
  if (attributes == INVALID_FILE_ATTRIBUTES) return Kept(path, nullptr, os.GetLastError());
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return Kept(path, Say(WordNoLongerFolder), 0);
  if (!RemoveConsoleFolder(path)) {
    DWORD code = os.GetLastError();
    return Kept(path, code == ERROR_DIR_NOT_EMPTY ? Say(WordNotEmpty) : nullptr, code);
  }
  // A file system may claim a removal it did not make (a read-only one under Wine).
  if (!IsGone(FolderAttributes(path))) return Kept(path, Say(WordStillThere), 0);
  ++undo.removed;
  ShowRemoved(path);
}

// The last line of the file, cut as it was written: its folder was never asked for, so it
// is left alone; when something is there by its name, it is kept.
void LeaveCutLine(const char* line) {
  if (!undo.quiet) {
    AddText(StandardError, "dorvik: ");
    AddText(StandardError, Say(WordLastLineCut));
    AddQuoted(line);
    EndLine(StandardError);
  }
  if (FolderAttributes(line) != INVALID_FILE_ATTRIBUTES) ++undo.kept;
}

// The lines of one run, backwards from `stop` (the offset of the line end after its last
// line) to its run line: first the run's folder is found, then its folders are taken back.
// The run line's offset into `runStart` (0 for a journal's first lines before any run
// line). A status, or -1 to go on.
int TakeBackRun(uint64_t stop, uint64_t* runStart, bool* last) {
  undo.anchor[0] = 0;
  *runStart = 0;
  if (!StartBackwards(&undo.backward, undo.forward.handle, stop)) return CannotRead(os.GetLastError());
  for (bool cut = *last && undo.lastCut;; cut = false) {
    if (!PreviousLine(&undo.backward, undo.line, sizeof undo.line)) return CannotRead(os.GetLastError());
    if (undo.backward.lineStart == 0) break;  // the header
    if (!cut && StartsWith(undo.line, runMark)) {
      CopyText(undo.anchor, sizeof undo.anchor, undo.line + std::strlen(runMark));
      *runStart = undo.backward.lineStart;
      break;
    }
  }
  if (!StartBackwards(&undo.backward, undo.forward.handle, stop)) return CannotRead(os.GetLastError());
  bool retracted = false;
  for (;;) {
    if (!PreviousLine(&undo.backward, undo.line, sizeof undo.line)) return CannotRead(os.GetLastError());
    if (undo.backward.lineStart <= *runStart) return -1;  // the run line, or the header
    if (*last) {
      *last = false;
      if (undo.lastCut) {
        LeaveCutLine(undo.line);
        continue;
      }
    }
    if (StopKeyPressed()) {
      WriteClosingLine(Say(WordStopped));
      return exitStopped;
    }
    if (StartsWith(undo.line, retractionMark)) {
      retracted = true;
      continue;
    }
    if (retracted) {
      retracted = false;  // the folder of a call that failed: never made
      continue;
    }
    TakeBack(undo.line);
    if (undo.outputLost) {
      WriteClosingLine(Say(WordOutputTakesNoMore), true);
      return exitFailures;
    }
  }
}

int TakeBackAll() {
  uint64_t stop = 0;
  if (!FileSize(undo.forward.handle, &stop)) return CannotRead(os.GetLastError());
  // The file's last line end ends the last line.
  char lastByte = 0;
  DWORD read = 0;
  if (stop > 0 && SeekTo(undo.forward.handle, stop - 1) &&
      os.ReadFile(undo.forward.handle, &lastByte, 1, &read, nullptr) && read == 1 && lastByte == '\n')
    --stop;
  bool last = true;
  for (;;) {
    uint64_t runStart = 0;
    int status = TakeBackRun(stop, &runStart, &last);
    if (status >= 0) return status;
    if (runStart == 0) break;
    stop = runStart - 1;  // the line end before the run line
  }
  FlushOutput();
  if (OutputFailed(StandardOutput)) {
    WriteClosingLine(Say(WordOutputTakesNoMore));
    return exitFailures;
  }
  WriteClosingLine(nullptr);
  return undo.kept > 0 || undo.notShown ? exitFailures : exitDone;
}

}  // namespace

int UndoJournal(const char* name, bool verbose, bool quiet) {
  std::memset(&undo, 0, sizeof undo);
  undo.name = name;
  undo.verbose = verbose;
  undo.quiet = quiet;
  DWORD code = 0;
  if (!OpenLineFile(&undo.forward, name, &code)) return CannotRead(code);
  int status = CheckJournal();
  if (status == 0) status = TakeBackAll();
  CloseLineFile(&undo.forward);
  return status;
}
