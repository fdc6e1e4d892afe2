#include "journal.h"

#include <cstring>

#include "console_platform.h"
#include "exit_status.h"
#include "folders.h"
#include "line_file.h"
#include "named_files.h"
#include "os_calls.h"
#include "output.h"
#include "text_buffers.h"
#include "words.h"

const char journalHeader[] = "# dorvik journal: the folders made, one a line; \"dorvik --undo FILE\" removes them";
const char runMark[] = "# a run in ";
const char retractionMark[] = "# not made: ";

namespace {

struct Journal {
  HANDLE handle;
  bool failed;
  const char* name;
  char full[maxJournalLine + 1];                  // the full path of the folder asked for
  // The last folder made: every folder along it past its first `madeFrom` bytes was made
  // by this run, so nothing was there by a name below them before the run.
  char made[maxJournalLine + 1];
  size_t madeLength;
  size_t madeFrom;
  char line[sizeof retractionMark + maxJournalLine + 8];  // one line and its line end
};

Journal journal = {INVALID_HANDLE_VALUE, false, nullptr, {}, {}, 0, 0, {}};

void WriteJournalFailure(const char* what, DWORD code) {
  WriteSystemFailure(what, journal.name, code);
}

int Refuse(const char* why) {
  AddWhatNamed(Say(WordRefusedJournal), journal.name, noLimit);
  AddText(StandardError, ": ");
  AddText(StandardError, why);
  AddText(StandardError, Say(WordNothingMade));
  EndLine(StandardError);
  return exitRefused;
}

// Bytes in one call where the system takes them so; a write that takes part of them is
// given the rest, so that the one that takes none names the cause.
bool WriteAll(const char* bytes, DWORD length) {
  while (length > 0) {
    DWORD written = 0;
    if (!os.WriteFile(journal.handle, bytes, length, &written, nullptr)) {
      DWORD code = os.GetLastError();
      WriteJournalFailure(Say(WordCannotWriteJournal), code == 0 ? ERROR_DISK_FULL : code);
      return false;
    }
    if (written == 0) {
      WriteJournalFailure(Say(WordCannotWriteJournal), ERROR_DISK_FULL);
      return false;
    }
    bytes += written;
    length -= written;
  }
  return true;
}

// One whole line, `mark` (may be empty) and `text`, in one call where the system takes it
// so; false once the journal takes no more.
bool WriteLine(const char* mark, const char* text) {
  if (journal.failed) return false;
  CopyText(journal.line, sizeof journal.line, mark);
  AppendText(journal.line, sizeof journal.line, text);
  AppendText(journal.line, sizeof journal.line, lineEnd);
  if (WriteAll(journal.line, static_cast<DWORD>(std::strlen(journal.line)))) return true;
  journal.failed = true;
  return false;
}

bool ReadExactly(char* bytes, DWORD length) {
  DWORD got = 0;
  while (got < length) {
    DWORD read = 0;
    if (!os.ReadFile(journal.handle, bytes + got, length - got, &read, nullptr) || read == 0) return false;
    got += read;
  }
  return true;
}

// Whether the file open on the journal's handle is a journal of ours that may be
// appended to: its whole first line the header, its last byte a line end. 0, or the status.
int CheckExisting() {
  const size_t headerLength = sizeof journalHeader - 1;
  char first[sizeof journalHeader + 1] = {};
  bool ours = ReadExactly(first, static_cast<DWORD>(headerLength + 1)) &&
              std::memcmp(first, journalHeader, headerLength) == 0;
  if (ours && first[headerLength] == '\r')
    ours = ReadExactly(first + headerLength + 1, 1) && first[headerLength + 1] == '\n';
  else if (ours)
    ours = first[headerLength] == '\n';
  if (!ours) return Refuse(Say(WordNotOurJournalFile));
  LONG high = -1;  // the distance -1, in 64 bits
  char last = 0;
  if (os.SetFilePointer(journal.handle, -1, &high, FILE_END) == INVALID_SET_FILE_POINTER &&
      os.GetLastError() != ERROR_SUCCESS) {
    WriteJournalFailure(Say(WordCannotReadJournal), os.GetLastError());
    return exitFailures;
  }
  if (!ReadExactly(&last, 1) || last != '\n')
    return Refuse(Say(WordJournalCutShort));
  return exitDone;
}

// An existing file: looked at through a handle for reading (so that a reader of it, -f,
// does not stand in the way of a refusal), then, when it is ours, written from its end.
int TakeExisting() {
  journal.handle = OpenForReading(journal.name);
  if (journal.handle == INVALID_HANDLE_VALUE) {
    WriteJournalFailure(Say(WordCannotReadJournal), os.GetLastError());
    return exitFailures;
  }
  int status = CheckExisting();
  CloseJournal();
  if (status != exitDone) return status;
  journal.handle = OpenForWriting(journal.name);
  if (journal.handle == INVALID_HANDLE_VALUE) {
    WriteJournalFailure(Say(WordCannotWriteJournal), os.GetLastError());
    return exitFailures;
  }
  LONG high = 0;
  if (os.SetFilePointer(journal.handle, 0, &high, FILE_END) == INVALID_SET_FILE_POINTER &&
      os.GetLastError() != ERROR_SUCCESS) {
    WriteJournalFailure(Say(WordCannotWriteJournal), os.GetLastError());
    return exitFailures;
  }
  return exitDone;
}

// The journal made, or taken when it is there: exitDone, or the status.
int OpenFile() {
  journal.handle = CreateNew(journal.name);
  if (journal.handle != INVALID_HANDLE_VALUE) return WriteLine("", journalHeader) ? exitDone : exitFailures;
  DWORD code = os.GetLastError();
  DWORD attributes = AttributesOf(journal.name);
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    WriteJournalFailure(Say(WordCannotWriteJournal), code);
    return exitFailures;
  }
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return Refuse(Say(WordJournalIsFolder));
  return TakeExisting();
}

// The length of the parent's part of the full path, to its last backslash.
size_t ParentLength(const char* full, size_t length) {
  while (length > 0 && full[length - 1] != '\\') --length;
  return length > 0 ? length - 1 : 0;
}

// Whether the folder of `parent` bytes of the path asked for was made by this run.
bool ParentMadeByRun(size_t parent) {
  return parent > journal.madeFrom && parent <= journal.madeLength &&
         std::memcmp(journal.made, journal.full, parent) == 0 &&
         (journal.made[parent] == '\\' || journal.made[parent] == 0);
}

void RememberMade(size_t length, size_t parent, bool parentMade) {
  if (!parentMade) journal.madeFrom = parent;
  std::memcpy(journal.made, journal.full, length + 1);
  journal.madeLength = length;
}

}  // namespace

int OpenJournal(const char* name) {
  journal.name = name;
  journal.failed = false;
  journal.handle = INVALID_HANDLE_VALUE;
  journal.madeLength = 0;
  journal.madeFrom = 0;
  if (std::strcmp(name, "-") == 0)
    return Refuse(Say(WordJournalNotOutput));
  // The run's folder, which undo takes as the place below which it follows no link. The
  // POSIX build names a folder outside its drive by its POSIX path, no full path of ours.
  if (ReadFullPath(".", journal.full, sizeof journal.full) == 0) {
    WriteJournalFailure(Say(WordCannotWriteJournal), os.GetLastError());
    return exitFailures;
  }
#ifndef _WIN32
  if (journal.full[0] == '/')
    return Refuse(Say(WordNoDriveForJournal));
#endif
  int status = OpenFile();
  if (status == exitDone && !WriteLine(runMark, journal.full)) status = exitFailures;
  if (status != exitDone) CloseJournal();
  return status;
}

bool JournalOpen() { return journal.handle != INVALID_HANDLE_VALUE; }

DWORD MakeFolderWithJournal(const char* path, DWORD (*make)(const char*), bool* asked, bool* lost) {
  *asked = false;
  *lost = journal.failed;
  if (journal.failed) return ERROR_DISK_FULL;
  // The folder as the one reading names it, which is what `make` asks for; a path the
  // reading refuses is refused by `make` alike, and nothing is made for a line to name.
  FolderPath folder;
  *asked = true;
  if (ReadFolderPath(path, &folder) != ERROR_SUCCESS) return make(path);
  size_t length = FolderFullPath(&folder, journal.full, sizeof journal.full);
  if (length == 0) {
    *asked = false;
    WriteJournalFailure(Say(WordCannotJournalPath), ERROR_FILENAME_EXCED_RANGE);
    journal.failed = *lost = true;
    return ERROR_DISK_FULL;
  }
  // Something there already is no folder of this run: it gets no line. In a folder this
  // run made nothing was there before it, and the look is spared.
  size_t parent = ParentLength(journal.full, length);
  bool parentMade = ParentMadeByRun(parent);
  if (!parentMade && os.GetFileAttributesW(folder.longForm) != INVALID_FILE_ATTRIBUTES) return make(path);
  if (!WriteLine("", journal.full)) {
    *asked = false;
    *lost = true;
    return ERROR_DISK_FULL;
  }
  DWORD code = make(path);
  if (code == ERROR_SUCCESS)
    RememberMade(length, parent, parentMade);
  else if (!WriteLine(retractionMark, journal.full))
    *lost = true;
  return code;
}

void CloseJournal() {
  if (journal.handle != INVALID_HANDLE_VALUE) os.CloseHandle(journal.handle);
  journal.handle = INVALID_HANDLE_VALUE;
}
