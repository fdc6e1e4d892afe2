#include "undo.h"

#include <cstring>

#include "console_hooks.h"
#include "console_platform.h"
#include "create_path.h"
#include "exit_status.h"
#include "journal.h"
#include "line_file.h"
#include "named_files.h"
#include "os_calls.h"
#include "output.h"
#include "text_buffers.h"
#include "words.h"

namespace {

// The journal read backwards through a window of its bytes that moves towards its start:
// the lines from the last to the first in a fixed memory.
struct BackReader {
  HANDLE handle;
  uint64_t windowStart;  // the file offset of window[0]
  size_t end;            // the bytes of the window not yet taken
  bool failed;
  char window[65536];
};

struct Undo {
  const char* name;
  bool verbose;
  bool quiet;
  uint64_t paths;        // the journal's lines after its header
  bool lastCut;          // the last of them has no line end: a stop came while it was written
  uint64_t removed;
  uint64_t kept;
  LineFile forward;
  BackReader backward;
  char line[maxJournalLine + 1];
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
  AddText(StandardError, " is not a journal of dorvik's (");
  AddText(StandardError, why);
  if (lineNumber != 0) {
    AddText(StandardError, " at line ");
    AddNumber(StandardError, lineNumber);
  }
  AddText(StandardError, "); nothing was removed");
  EndLine(StandardError);
  return exitRefused;
}

int CannotRead(DWORD code) {
  WriteSystemFailure("cannot read the journal", undo.name, code, "; nothing was removed");
  return exitRefused;
}

// A drive's full path, C:\..., or a network one, \\server\share\...
bool IsFullPath(const char* path) {
  if (path[0] == 0 || path[1] == 0 || !IsRootPrefix(path, 2)) return false;
  if (path[1] == ':') return IsPathSeparator(path[2]) && path[3] != 0;
  return path[2] != 0 && !IsPathSeparator(path[2]);
}

// The whole journal read once before anything is removed: its header, and a full path on
// every line after it. 0, or the status of a refusal.
int CheckJournal() {
  bool ended = false;
  LineRead read = ReadLine(&undo.forward, undo.line, sizeof undo.line, &ended);
  if (read == LineReadFailed) return CannotRead(undo.forward.error);
  if (read != LineReadOk || !ended || std::strcmp(undo.line, journalHeader) != 0)
    return Refuse("its first line is not a journal's", 0);
  for (;;) {
    read = ReadLine(&undo.forward, undo.line, sizeof undo.line, &ended);
    if (read == LineReadEnd) return 0;
    if (read == LineReadFailed) return CannotRead(undo.forward.error);
    ++undo.paths;
    undo.lastCut = !ended;
    if (read == LineReadTooLong || (ended && !IsFullPath(undo.line)))
      return Refuse("a line that is not a folder's full path", undo.forward.lineNumber);
  }
}

bool Seek(HANDLE handle, uint64_t offset) {
  LONG high = static_cast<LONG>(offset >> 32);
  DWORD low = os.SetFilePointer(handle, static_cast<LONG>(offset & 0xFFFFFFFFu), &high, FILE_BEGIN);
  return !(low == INVALID_SET_FILE_POINTER && os.GetLastError() != ERROR_SUCCESS);
}

uint64_t FileSize(HANDLE handle) {
  LONG high = 0;
  DWORD low = os.SetFilePointer(handle, 0, &high, FILE_END);
  if (low == INVALID_SET_FILE_POINTER && os.GetLastError() != ERROR_SUCCESS) return 0;
  return (static_cast<uint64_t>(static_cast<DWORD>(high)) << 32) | low;
}

// The window moved so that it ends where the bytes not yet taken end.
bool MoveWindow(BackReader* reader) {
  uint64_t stop = reader->windowStart + reader->end;
  uint64_t start = stop > sizeof reader->window ? stop - sizeof reader->window : 0;
  size_t want = static_cast<size_t>(stop - start);
  size_t got = 0;
  if (!Seek(reader->handle, start)) return false;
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

// The line before the bytes taken so far, its line end dropped; false when there is none
// or the file cannot be read.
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
      reader->end = at > 0 ? at - 1 : 0;
      return true;
    }
    // A line longer than the window is none of ours: the check has refused it.
    if (reader->end == sizeof reader->window || !MoveWindow(reader)) return false;
  }
}

bool StartBackwards(BackReader* reader, HANDLE handle) {
  reader->handle = handle;
  reader->windowStart = FileSize(handle);
  reader->end = 0;
  if (!MoveWindow(reader)) return false;
  if (reader->end > 0 && reader->window[reader->end - 1] == '\n') --reader->end;
  return true;
}

void Kept(const char* path, const char* why, DWORD code) {
  ++undo.kept;
  if (undo.quiet) return;
  AddText(StandardError, "dorvik: kept ");
  AddQuoted(path);
  AddText(StandardError, ": ");
  if (why != nullptr)
    AddText(StandardError, why);
  else
    AddSystemReason(StandardError, code);
  EndLine(StandardError);
}

// One folder of the journal: removed only while it is an empty folder.
void TakeBack(const char* path) {
  DWORD attributes = AttributesOf(path);
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    // Gone only when the system says so; a folder it cannot look at may still be there.
    DWORD code = os.GetLastError();
    if (code != ERROR_FILE_NOT_FOUND && code != ERROR_PATH_NOT_FOUND) return Kept(path, nullptr, code);
    if (!undo.quiet) {
      AddText(StandardError, "dorvik: gone already: ");
      AddQuoted(path);
      EndLine(StandardError);
    }
    return;
  }
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return Kept(path, "no longer a folder", 0);
  if (RemoveEmptyFolder(path)) {
    ++undo.removed;
    if (undo.verbose) {
      AddText(StandardOutput, path);
      EndLine(StandardOutput);
    }
    return;
  }
  DWORD code = os.GetLastError();
  Kept(path, code == ERROR_DIR_NOT_EMPTY ? "not empty" : nullptr, code);
}

int TakeBackAll() {
  if (!StartBackwards(&undo.backward, undo.forward.handle)) return CannotRead(os.GetLastError());
  for (uint64_t left = undo.paths; left > 0; --left) {
    if (!PreviousLine(&undo.backward, undo.line, sizeof undo.line)) return CannotRead(os.GetLastError());
    if (left == undo.paths && undo.lastCut) {
      if (!undo.quiet) {
        AddText(StandardError, "dorvik: the journal's last line was cut short as it was written; left alone: ");
        AddQuoted(undo.line);
        EndLine(StandardError);
      }
      continue;
    }
    if (StopKeyPressed()) {
      if (!undo.quiet) {
        AddText(StandardError, "dorvik: stopped; ");
        AddCounted(StandardError, undo.removed, "folder removed", "folders removed");
        EndLine(StandardError);
      }
      return exitStopped;
    }
    TakeBack(undo.line);
  }
  return undo.kept > 0 ? exitFailures : exitDone;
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
