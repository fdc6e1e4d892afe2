/*
 * Keeps the process's one journal in a file-scope struct: OpenJournal creates the file and writes
 * its header, NoteInJournal adds a line for each folder, and CloseJournal gives up the handle. The
 * first failed write or path lookup sets a flag, after which NoteInJournal returns false without
 * trying again. Only OpenJournal clears that flag.
 */
#include "journal.h"

#include <cstring>

#include "console_platform.h"
#include "line_file.h"
#include "named_files.h"
#include "os_calls.h"
#include "output.h"
#include "text_buffers.h"
#include "words.h"

const char journalHeader[] = "# dorvik journal: the folders made, one a line; \"dorvik --undo FILE\" removes them";

namespace {

struct Journal {
  HANDLE handle;
  bool failed;
  // Borrowed, not copied: failure messages read it, so the caller's string must outlive the
  // journal's use.
  const char* name;
  char line[maxJournalLine + 8];  // one full path and its line end
};

Journal journal = {INVALID_HANDLE_VALUE, false, nullptr, {}};

void WriteJournalFailure(const char* what, DWORD code) {
  WriteSystemFailure(what, journal.name, code);
}

// One whole line in one call, so that no other line is ever half written.
bool WriteLine(const char* text) {
  CopyText(journal.line, sizeof journal.line, text);
  AppendText(journal.line, sizeof journal.line, lineEnd);
  DWORD length = static_cast<DWORD>(std::strlen(journal.line));
  DWORD written = 0;
  if (os.WriteFile(journal.handle, journal.line, length, &written, nullptr) && written == length)
    return true;
  DWORD code = os.GetLastError();
  // A write cut short can still return true and leave no error code; it is then told as a full
  // disk.
  WriteJournalFailure("cannot write the journal", code == 0 ? ERROR_DISK_FULL : code);
  journal.failed = true;
  return false;
}

}  // namespace

bool OpenJournal(const char* name) {
  journal.name = name;
  journal.failed = false;
  journal.handle = CreateAnew(name);
  if (journal.handle == INVALID_HANDLE_VALUE) {
    WriteJournalFailure("cannot write the journal", os.GetLastError());
    return false;
  }
  if (WriteLine(journalHeader)) return true;
  CloseJournal();
  return false;
}

// Still true after a failed line, since the handle stays until CloseJournal; NoteInJournal's
// result tells whether lines are still taken.
bool JournalOpen() { return journal.handle != INVALID_HANDLE_VALUE; }

bool NoteInJournal(const char* name) {
  if (journal.failed) return false;
  static char full[maxJournalLine + 1];
  if (FullPathOf(name, full, sizeof full) == 0) {
    WriteJournalFailure("cannot write the full path of a folder made into the journal",
                        os.GetLastError());
    journal.failed = true;
    return false;
  }
  return WriteLine(full);
}

void CloseJournal() {
  if (journal.handle != INVALID_HANDLE_VALUE) os.CloseHandle(journal.handle);
  journal.handle = INVALID_HANDLE_VALUE;
}
