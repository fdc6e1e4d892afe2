#include "journal.h"

#include <cstring>

#include "console_platform.h"
#include "exit_status.h"
#include "folder_keys.h"
#include "folders.h"
#include "line_file.h"
#include "named_files.h"
#include "os_calls.h"
#include "output.h"
#include "text_buffers.h"
#include "utf8.h"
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

// The names of a folder the run looks in often. To look for a name that is not there
// costs Wine and the stand-in a pass over the whole folder, which its making costs again,
// so a flat run in a folder that was there before would take twice its time. After
// `firstListing` looks in one folder its entries are read once, for at most
// `entriesPerLook` entries for each look made there so far (a folder of more is tried
// again at twice the looks), and they answer from then on, until another folder is read
// so: a name not among them was not there when the folder was read, during this run, so
// not before it; one among them is looked at again, as it may have gone since.
struct Listing {
  FolderKey read;        // of the folder's long form whose entries are in `names`; 0 for none
  KeySet names;          // its entries' names and short names, and the folders made in it since
  FolderKey counted;     // the folder of the last looks elsewhere
  uint32_t looks;        // for names in it
  uint32_t nextReading;  // the look at which it is read; 0 for none
};

const uint32_t firstListing = 8;
const uint32_t entriesPerLook = 64;
const size_t mostListed = 65536;  // 1.5 MB of keys at most (docs/console.md)

Listing listing = {{}, {{}, 0}, {}, 0, 0};
WCHAR pattern[32768 + 2];  // a folder's long form and "\*"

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

// Where the folder's own name starts in its long form: after its parent's, and the
// separator, which a root's long form holds already.
size_t NameStart(const FolderPath& folder) {
  return folder.longForm[folder.parentUnits] == '\\' ? folder.parentUnits + 1 : folder.parentUnits;
}

void AddListed(const FolderKey& name) {
  if (listing.names.count < mostListed) AddKey(&listing.names, name);
}

void AddName(const WCHAR* name, size_t units) { AddListed(KeyOfName(name, units)); }

// The entries of the folder of the first `units` units of a long form into listing.names,
// for at most `budget` of them: true when every one was read.
bool ReadListing(const WCHAR* longForm, size_t units, size_t budget) {
  bool rooted = units > 0 && longForm[units - 1] == '\\';
  if (units + 3 > sizeof pattern / sizeof pattern[0]) return false;
  std::memcpy(pattern, longForm, units * sizeof(WCHAR));
  if (!rooted) pattern[units++] = '\\';
  pattern[units++] = '*';
  pattern[units] = 0;
  WIN32_FIND_DATAW entry;
  HANDLE find = os.FindFirstFileW(pattern, &entry);
  if (find == INVALID_HANDLE_VALUE) return false;
  bool whole = false;
  for (size_t entries = 1; entries <= budget; ++entries) {
    AddName(entry.cFileName, Utf16Count(entry.cFileName));
    if (entry.cAlternateFileName[0] != 0) AddName(entry.cAlternateFileName, Utf16Count(entry.cAlternateFileName));
    if (!os.FindNextFileW(find, &entry)) {
      whole = os.GetLastError() == ERROR_NO_MORE_FILES;
      break;
    }
  }
  os.FindClose(find);
  return whole;
}

FolderKey ParentKey(const FolderPath& folder) { return KeyOfUnits(folder.longForm, folder.parentUnits); }

// The folder's parent read into listing.names, when its looks have come to the next
// reading: whether it was, whole.
bool ReadWhenDue(const FolderPath& folder, const FolderKey& parent) {
  if (!SameKey(parent, listing.counted)) {
    listing.counted = parent;
    listing.looks = 0;
    listing.nextReading = firstListing;
  }
  if (++listing.looks != listing.nextReading) return false;
  size_t budget = static_cast<size_t>(listing.looks) * entriesPerLook;
  if (budget > mostListed) budget = mostListed;
  ClearKeys(&listing.names);
  listing.read = FolderKey();
  if (ReadListing(folder.longForm, folder.parentUnits, budget)) {
    listing.read = parent;
    return true;
  }
  ClearKeys(&listing.names);
  listing.nextReading = budget < mostListed ? listing.nextReading * 2 : 0;
  return false;
}

// A folder's name as the listing of its parent knows it, once it was looked up there.
struct ListedName {
  bool looked;
  FolderKey name;
};

// Whether anything is there by the folder's name, in a folder the run did not make.
bool SomethingThere(const FolderPath& folder, ListedName* listed) {
  listed->looked = false;
  if (folder.parentUnits > 0) {
    FolderKey parent = ParentKey(folder);
    if (SameKey(parent, listing.read) || ReadWhenDue(folder, parent)) {
      size_t start = NameStart(folder);
      listed->name = KeyOfName(folder.longForm + start, folder.units - start);
      listed->looked = true;
      if (!HasKey(&listing.names, listed->name)) return false;
    }
  }
  return os.GetFileAttributesW(folder.longForm) != INVALID_FILE_ATTRIBUTES;
}

// A folder the run made where it looked: among the names of its folder from then on (the
// listing it was looked up in is still the one read).
void ListMade(const ListedName& listed) {
  if (listed.looked) AddListed(listed.name);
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

// Still true after a failed line, since the handle stays until CloseJournal; NoteInJournal's
// result tells whether lines are still taken.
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
  ListedName listed = {false, FolderKey()};
  if (!parentMade && SomethingThere(folder, &listed)) return make(path);
  if (!WriteLine("", journal.full)) {
    *asked = false;
    *lost = true;
    return ERROR_DISK_FULL;
  }
  DWORD code = make(path);
  if (code == ERROR_SUCCESS) ListMade(listed);
  if (code == ERROR_SUCCESS)
    RememberMade(length, parent, parentMade);
  else if (!WriteLine(retractionMark, journal.full))
    *lost = true;
  return code;
}

void CloseJournal() {
  if (journal.handle != INVALID_HANDLE_VALUE) os.CloseHandle(journal.handle);
  journal.handle = INVALID_HANDLE_VALUE;
  ClearKeys(&listing.names);
  listing.read = listing.counted = FolderKey();
}
