#include "outline.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "create_path.h"
#include "exit_status.h"
#include "folders.h"
#include "from_file.h"
#include "language.h"
#include "named_files.h"
#include "os_calls.h"
#include "output.h"
#include "words.h"

namespace {

// One judged line in the temporary file, its work text after it.
struct LineRecord {
  uint32_t depth;
  uint32_t length;  // bytes of the work text, without a terminator
  uint64_t paths;   // the paths the text names, at most
  uint64_t end;     // where the first record after the line's children begins
  uint32_t literal;
  uint32_t unused;
};
static_assert(sizeof(LineRecord) == 32, "a line's record is 32 bytes");
static_assert(offsetof(LineRecord, end) == 16, "its end where the walk patches it");

// The one reading: the levels open above the line being read.
struct Judging {
  TextFile file;
  HANDLE spill;
  uint64_t spillLength;
  int status;
  bool writing;  // false once a line is refused: nothing will be made
  bool anyLine;
  size_t depth;  // levels open
  char indent[maxFileLine + 1];  // the indentation of the deepest one; each level's a prefix
  size_t indentLength[maxOutlineDepth];
  uint64_t paths[maxOutlineDepth];  // the paths of its line below all of its parents'
  size_t groups[maxOutlineDepth];   // the brace groups of its line and its parents'
  uint64_t recordAt[maxOutlineDepth];
  WorkText work;
  uint64_t total;
  size_t deepest;
};

Judging judging;

// The walk: one level a depth of the outline.
struct Level {
  WorkText work;
  Request expand;  // the line's paths, each handed to TakeLinePath
  Request take;    // each path made, listed or planned below the parent's path
  uint64_t childrenAt;
  uint64_t end;
  size_t pathStart;   // where the level's part of `path` begins
  size_t namedStart;  // the bytes of `read` before the part its take walks
};

// The path being walked, every level's part of it; as deep as an outline goes.
const size_t pathSize = maxOutlineDepth * workTextSize;

// A path is made as the one reading names it, read whole, its parents' part and its line's
// as one (a ".." of the line takes back a parent's name): its folders from where that
// reading leaves its parent's, so that the engine walks no more than a line's part.
struct Walk {
  Level* levels;
  size_t depth;     // the level whose line is being expanded
  char path[pathSize];        // the text: every level's part as it stands
  char read[pathSize + 8];    // the reading of the path being made
  char base[pathSize + 8];    // the reading of the first `baseText` bytes of `path`
  size_t baseText;            // SIZE_MAX: none
  char named[pathSize + 8];   // a folder along the path being made, in full
  char relative[workTextSize];  // the part walked, which CreatePath cuts in place
  Request hooks;    // the console's, which the walk's own hand each path on to
  ConsoleRun* run;
  uint64_t pathsBefore;  // done by the run's texts before the outline
  uint64_t done;
  bool stopped;
  bool readFailed;
};

Walk walk;

uint64_t SaturatingProduct(uint64_t a, uint64_t b) {
  if (a != 0 && b > UINT64_MAX / a) return UINT64_MAX;
  return a * b;
}

uint64_t SaturatingSum(uint64_t a, uint64_t b) { return b > UINT64_MAX - a ? UINT64_MAX : a + b; }

// ---- the temporary file -------------------------------------------------------------

bool WriteAll(HANDLE handle, const void* data, size_t size) {
  DWORD written = 0;
  return os.WriteFile(handle, data, static_cast<DWORD>(size), &written, nullptr) && written == size;
}

bool ReadAll(HANDLE handle, void* data, size_t size) {
  DWORD got = 0;
  return os.ReadFile(handle, data, static_cast<DWORD>(size), &got, nullptr) && got == size;
}

// A line that cannot be kept for the walk: told once, and nothing is made.
void LoseSpill() {
  if (judging.status == exitDone)
    WriteSystemFailure(Say(WordCannotKeepOutline), nullptr, os.GetLastError(), Say(WordNothingMade));
  judging.status = exitRefused;
  judging.writing = false;
}

void Append(const void* data, size_t size) {
  if (!judging.writing) return;
  if (!WriteAll(judging.spill, data, size)) return LoseSpill();
  judging.spillLength += size;
}

// The open level `level` ends where the file is now: its record learns where.
void CloseLevel(size_t level) {
  if (!judging.writing) return;
  uint64_t end = judging.spillLength;
  if (!SeekTo(judging.spill, judging.recordAt[level] + offsetof(LineRecord, end)) ||
      !WriteAll(judging.spill, &end, sizeof end) || !SeekTo(judging.spill, judging.spillLength))
    LoseSpill();
}

void CloseLevelsTo(size_t depth) {
  while (judging.depth > depth) CloseLevel(--judging.depth);
}

// ---- the one reading ----------------------------------------------------------------

void Refuse(const char* text, const char* reason) {
  WriteRefusal(text, reason, judging.file.shown, judging.file.file.lineNumber);
  judging.status = exitRefused;
  judging.writing = false;
}

size_t IndentationOf(const char* text) {
  size_t length = 0;
  while (text[length] == ' ' || text[length] == '\t') ++length;
  return length;
}

bool MixesTabsAndSpaces(const char* indent, size_t length) {
  return std::memchr(indent, ' ', length) != nullptr && std::memchr(indent, '\t', length) != nullptr;
}

size_t BraceGroups(const char* text) {
  size_t groups = 0;
  for (; *text != 0; ++text)
    if (*text == '{') ++groups;
  return groups;
}

static_assert(maxOutlineDepth == 128 && maxBranchGroups == 256, "the refusals name the limits");

// Whether the indentation has a tab where the deepest open level's has a space, or the
// reverse, within the two.
bool DivergesFromOpen(const char* indent, size_t length) {
  size_t deepest = judging.indentLength[judging.depth - 1];
  for (size_t at = 0; at < length && at < deepest; ++at)
    if (indent[at] != judging.indent[at]) return true;
  return false;
}

// The open level whose indentation is `length` characters long; false when none is.
bool FindOpenLevel(size_t length, size_t* depth) {
  for (size_t level = 0; level < judging.depth; ++level) {
    if (judging.indentLength[level] != length) continue;
    *depth = level;
    return true;
  }
  return false;
}

// The depth of a line whose `length` characters of indentation begin it: one below the
// nearest line above it with less, or that of the open level it matches; false, told,
// when it fits none.
bool ReadDepth(const char* indent, size_t length, size_t* depth) {
  const char* shown = indent + length;
  if (!judging.anyLine) {
    *depth = 0;
    if (length == 0) return true;
    Refuse(shown, Say(WordFirstLineIndented));
    return false;
  }
  size_t deepest = judging.indentLength[judging.depth - 1];
  bool deeper = length > deepest;
  if (DivergesFromOpen(indent, length) ||
      (deeper && MixesTabsAndSpaces(indent + deepest, length - deepest))) {
    Refuse(shown, Say(WordMixedIndentation));
    return false;
  }
  if (!deeper) {
    if (FindOpenLevel(length, depth)) return true;
    Refuse(shown, Say(WordIndentationMatchesNone));
    return false;
  }
  if (judging.depth == maxOutlineDepth) {
    Refuse(shown, Say(WordOutlineTooDeep));
    return false;
  }
  *depth = judging.depth;
  return true;
}

// Opens the line's level at `depth`, below the levels that hold it.
void OpenLevel(size_t depth, const char* indent, size_t length, const WorkText* work, bool judged) {
  CloseLevelsTo(depth);
  std::memcpy(judging.indent, indent, length);
  judging.indentLength[depth] = length;
  uint64_t above = depth == 0 ? 1 : judging.paths[depth - 1];
  size_t groupsAbove = depth == 0 ? 0 : judging.groups[depth - 1];
  judging.paths[depth] = judged ? SaturatingProduct(above, work->paths) : 0;
  judging.groups[depth] = groupsAbove + (judged ? BraceGroups(work->text) : 0);
  judging.recordAt[depth] = judging.spillLength;
  judging.depth = depth + 1;
  if (judging.depth > judging.deepest) judging.deepest = judging.depth;
}

void KeepLine(size_t depth, const WorkText* work) {
  LineRecord record = {};
  record.depth = static_cast<uint32_t>(depth);
  record.length = static_cast<uint32_t>(std::strlen(work->text));
  record.paths = work->paths;
  record.literal = work->literal ? 1 : 0;
  Append(&record, sizeof record);
  Append(work->text, record.length);
}

// One line of the outline: its depth, then its text judged as the command line's are.
void JudgeOutlineLine(const char* text, bool upper, bool capital) {
  size_t length = IndentationOf(text);
  size_t depth = 0;
  if (!ReadDepth(text, length, &depth)) return;
  const char* reason = VerdictReason(JudgeTypedText(text + length, upper, capital, false, &judging.work));
  bool judged = reason == nullptr;
  OpenLevel(depth, text, length, &judging.work, judged);
  judging.anyLine = true;
  if (!judged) return Refuse(text + length, reason);
  if (judging.groups[depth] > maxBranchGroups)
    return Refuse(text + length, Say(WordTooManyGroups));
  judging.total = SaturatingSum(judging.total, judging.paths[depth]);
  KeepLine(depth, &judging.work);
}

// ---- the walk -------------------------------------------------------------------------

Level* Current() { return &walk.levels[walk.depth]; }

// The folder `relative` along the path being made, in full: the reading before it first.
const char* Named(const char* relative) {
  size_t start = Current()->namedStart;
  std::memcpy(walk.named, walk.read, start);
  size_t length = std::strlen(relative);
  std::memcpy(walk.named + start, relative, length + 1);
  return walk.named;
}

DWORD CreateBelow(Request* request, const char* relative) {
  return walk.hooks.unitHooks.createFolder(request, Named(relative));
}

void MadeBelow(Request* request, const char* relative) {
  walk.hooks.folderMade(request, Named(relative));
}

void FailedBelow(Request* request, const char* relative, DWORD code) {
  walk.hooks.reportFailure(request, Named(relative), code);
}

// The plan names a path by its text, as it names a text's.
void WalkedBelow(Request* request, const char*, bool stopped) {
  walk.hooks.unitHooks.pathWalked(request, walk.path, stopped);
}

// The console's progress counts the paths the outline has done, whichever request polls.
void PollWalk(Request* request) {
  walk.run->pathsBefore = walk.pathsBefore + walk.done - request->pathsDone;
  walk.hooks.poll(request);
}

void WalkLines(size_t depth, uint64_t at, uint64_t end);

// The reading of the first `length` bytes of the path into `read`; as they stand when it
// does not fit.
void ReadWalkPath(size_t length, char* read, size_t size) {
  char held = walk.path[length];
  walk.path[length] = 0;
  if (!ReadTextPath(walk.path, read, size)) std::memcpy(read, walk.path, length + 1);
  walk.path[length] = held;
}

// Where the part of the reading `read` (of `readLength` bytes) that the take walks begins:
// after the last name it shares with its parent's reading `base`, kept short of its own
// last name, so that the folder it names is asked for; 0, the whole walked, when it shares
// no more than a root.
size_t WalkedPartStart(const char* read, size_t readLength, const char* base, size_t baseLength) {
  size_t at = 0;
  while (at < baseLength && at < readLength && read[at] == base[at]) ++at;
  bool below = at == baseLength && (at == readLength || read[at] == '\\');
  if (!below)
    while (at > 0 && base[at - 1] != '\\') --at;  // back to a name both hold whole
  if (!below && at > 0) --at;
  if (at >= readLength)
    while (at > 0 && read[at - 1] != '\\') --at;  // the reading is the parent's or above it
  if (at >= readLength) at = 0;
  if (at > 0 && at < readLength && read[at - 1] == '\\' && read[at] != '\\') --at;
  if (at == 0 || IsRootPrefix(read, at)) return 0;
  return at + 1;
}

// The path of `length` bytes read whole, and the part of it below where it parts from its
// parent's into `relative`, which the level's take walks; false when that does not fit.
bool ReadLinePath(Level* level, size_t length) {
  ReadWalkPath(length, walk.read, sizeof walk.read);
  size_t readLength = std::strlen(walk.read);
  size_t shared = 0;
  if (level->pathStart > 0) {
    size_t parentText = level->pathStart - 1;
    if (walk.baseText != parentText) {
      ReadWalkPath(parentText, walk.base, sizeof walk.base);
      walk.baseText = parentText;
    }
    shared = WalkedPartStart(walk.read, readLength, walk.base, std::strlen(walk.base));
  }
  level->namedStart = shared;
  size_t part = readLength - level->namedStart;
  if (part >= sizeof walk.relative) return false;
  std::memcpy(walk.relative, walk.read + level->namedStart, part + 1);
  return true;
}

// Makes (or lists, or plans) one path of the current level's line, then its children
// below it.
void TakeLinePath(Request* request, const char* path, size_t length) {
  Level* level = Current();
  size_t start = level->pathStart;
  if (start < walk.baseText) walk.baseText = SIZE_MAX;  // its text is being changed
  std::memcpy(walk.path + start, path, length);
  walk.path[start + length] = 0;
  Request* take = &level->take;
  uint64_t before = take->pathsDone;
  if (take->listPath != nullptr) {
    TakePath(take, walk.path, start + length);
  } else if (ReadLinePath(level, start + length)) {
    CreatePath(take, walk.relative);
  } else {
    walk.hooks.reportFailure(take, walk.read, ERROR_FILENAME_EXCED_RANGE);
  }
  walk.done += take->pathsDone - before;
  if (take->stop) walk.stopped = true;
  if (!walk.stopped && level->childrenAt < level->end) {
    if (take->listPath == nullptr) {  // the children's parent is this reading
      std::memcpy(walk.base, walk.read, std::strlen(walk.read) + 1);
      walk.baseText = start + length;
    }
    walk.path[start + length] = '\\';
    size_t depth = walk.depth;
    walk.levels[depth + 1].pathStart = start + length + 1;
    WalkLines(depth + 1, level->childrenAt, level->end);
    walk.depth = depth;
  }
  if (walk.stopped) request->stop = true;
}

void SetLevelHooks(Level* level) {
  level->expand = walk.hooks;
  level->expand.listPath = TakeLinePath;
  level->expand.listBlock = nullptr;  // each of its paths is the line's, to be walked
  level->expand.folderMade = nullptr;
  level->expand.unitHooks.createFolder = nullptr;
  level->take = walk.hooks;
  level->take.reportFailure = FailedBelow;
  if (walk.hooks.folderMade != nullptr) level->take.folderMade = MadeBelow;
  if (walk.hooks.unitHooks.createFolder != nullptr) level->take.unitHooks.createFolder = CreateBelow;
  // The path is read whole before its part is walked (ReadLinePath).
  level->take.unitHooks.readPath = nullptr;
  if (walk.hooks.unitHooks.pathWalked != nullptr) level->take.unitHooks.pathWalked = WalkedBelow;
  if (walk.hooks.poll != nullptr) level->expand.poll = level->take.poll = PollWalk;
}

// The record at `at` into the level: false, told once, when the file cannot be read.
bool ReadRecord(Level* level, uint64_t at) {
  LineRecord record;
  if (!SeekTo(judging.spill, at) || !ReadAll(judging.spill, &record, sizeof record) ||
      record.length >= sizeof level->work.text ||
      !ReadAll(judging.spill, level->work.text, record.length)) {
    WriteSystemFailure(Say(WordCannotReadOutline), nullptr, os.GetLastError());
    walk.readFailed = true;
    return false;
  }
  level->work.text[record.length] = 0;
  level->work.length = static_cast<uint16_t>(record.length);
  level->work.literal = record.literal != 0;
  level->work.paths = record.paths;
  level->childrenAt = at + sizeof record + record.length;
  level->end = record.end;
  return true;
}

// Every line of `depth` between `at` and `end`, each with its children.
void WalkLines(size_t depth, uint64_t at, uint64_t end) {
  Level* level = &walk.levels[depth];
  while (at < end && !walk.stopped) {
    if (!ReadRecord(level, at)) {
      walk.stopped = true;
      return;
    }
    walk.depth = depth;
    StartRequest(&level->take, level->work.paths);
    MakeJudgedText(&level->expand, &level->work);
    // A poll may have stopped the line's expansion itself.
    if (level->expand.stop) walk.stopped = true;
    at = level->end;
  }
}

}  // namespace

int CheckOutline(const char* name, bool upper, bool capital, uint64_t* total) {
  Judging* j = &judging;
  j->spill = INVALID_HANDLE_VALUE;
  if (!OpenTextFile(&j->file, name, false)) return exitRefused;
  DWORD code = 0;
  j->spill = MakeSpillFile(&code);
  if (j->spill == INVALID_HANDLE_VALUE) {
    WriteSystemFailure(Say(WordCannotKeepOutline), nullptr, code, Say(WordNothingMade));
    return exitRefused;
  }
  j->status = exitDone;
  j->writing = true;
  for (;;) {
    const char* refusal = nullptr;
    LineRead read = NextFileText(&j->file, &refusal);
    if (read == LineReadEnd) break;
    if (read == LineReadFailed) return exitRefused;
    if (refusal != nullptr) {
      const char* line = read == LineReadTooLong ? j->file.line : j->file.text;
      Refuse(line + IndentationOf(line), refusal);
      continue;
    }
    JudgeOutlineLine(j->file.text, upper, capital);
  }
  CloseLevelsTo(0);
  *total = SaturatingSum(*total, j->total);
  if (j->status != exitDone || j->deepest == 0) return j->status;
  // The walk's levels, one for each depth the outline has.
  walk.levels = static_cast<Level*>(std::calloc(j->deepest, sizeof(Level)));
  if (walk.levels != nullptr) return exitDone;
  AddText(StandardError, "dorvik: ");
  AddText(StandardError, Say(WordOutlineMemory));
  EndLine(StandardError);
  return exitFailures;
}

uint64_t OutlinePaths() { return judging.total; }

bool MakeOutline(ConsoleRun* run, bool* cutShort) {
  *cutShort = false;
  if (judging.deepest == 0) return true;
  SetConsoleHooks(&walk.hooks, run);
  for (size_t i = 0; i < judging.deepest; ++i) SetLevelHooks(&walk.levels[i]);
  walk.run = run;
  walk.pathsBefore = run->pathsBefore;
  walk.done = 0;
  walk.stopped = false;
  walk.readFailed = false;
  walk.levels[0].pathStart = 0;
  walk.baseText = SIZE_MAX;
  WalkLines(0, 0, judging.spillLength);
  run->pathsBefore = walk.pathsBefore + walk.done;
  if (walk.readFailed) {
    ++run->failures;
    return true;
  }
  *cutShort = walk.stopped && walk.done < judging.total;
  return !walk.stopped;
}

void CloseOutline() {
  CloseTextFile(&judging.file);
  if (judging.spill != INVALID_HANDLE_VALUE) os.CloseHandle(judging.spill);
  judging.spill = INVALID_HANDLE_VALUE;
  std::free(walk.levels);
  walk.levels = nullptr;
}
