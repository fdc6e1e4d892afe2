#include "request_hooks.h"

#include <cstring>

#include "host_services.h"
#include "numbers.h"
#include "os_calls.h"
#include "text_buffers.h"

namespace {

const size_t pathColumns = 60;
const size_t barCells = 40;
// What a message box takes of the console's width beside its lines (frame, margins), and
// the fewest columns a line is fitted to however narrow the console.
const size_t boxFrameColumns = 10;
const size_t fewestColumns = 20;
const char filledCell = static_cast<char>(0xDB);  // full block and light shade, at the
const char emptyCell = static_cast<char>(0xB0);   // same codes in the OEM code pages
const size_t peekedEvents = 512;

enum StopAnswer { AnswerStop = 0, AnswerGoOn = 1, AnswerGoOnQuietly = 2 };

CommandProgress* ProgressOf(Request* request) {
  return static_cast<CommandProgress*>(request->context);
}

// The four forms of each text with a count, in the order of PluralForm.
const int32_t pathsDoneForms[PluralFormCount] = {MsgPathsDone1, MsgPathsDone21, MsgPathsDone2,
                                                 MsgPathsDone5};
const int32_t foldersMadeForms[PluralFormCount] = {MsgFoldersMade1, MsgFoldersMade21,
                                                   MsgFoldersMade2, MsgFoldersMade5};
const int32_t notMadeForms[PluralFormCount] = {MsgNotMade1, MsgNotMade21, MsgNotMade2,
                                               MsgNotMade5};

// `number` with its digits grouped as the language groups them; the separator is looked
// up only for a number that needs one.
void FormatInLanguage(uint64_t number, char* text, size_t size) {
  FormatGrouped(number, number < 1000 ? "" : MessageText(MsgDigitGroup), text, size);
}

// The form of `forms` that `count` takes, each '%' of it replaced by the next of the
// `numberCount` `numbers` (one beyond them stays as it is), appended to `text`; without
// `wordsAfter`, only up to the last number.
void AppendMessageForm(const int32_t* forms, uint64_t count, const uint64_t* numbers,
                       size_t numberCount, char* text, size_t size, bool wordsAfter = true) {
  const char* form = MessageText(forms[PluralFormOf(count)]);
  const char* end = wordsAfter ? nullptr : std::strrchr(form, '%');
  size_t used = std::strlen(text);
  for (const char* c = form; *c != 0 && used + 1 < size && (end == nullptr || c <= end); ++c) {
    if (*c != '%' || numberCount == 0) {
      text[used++] = *c;
      text[used] = 0;
      continue;
    }
    char number[48];
    FormatInLanguage(*numbers++, number, sizeof number);
    --numberCount;
    AppendText(text, size, number);
    used = std::strlen(text);
  }
}

}  // namespace

void FormatCounts(const Request* request, char* text, size_t size, bool wordsAfter) {
  uint64_t named = PathsNamed(request->total, request->pathsDone);
  uint64_t doneOfNamed[2] = {request->pathsDone, named};
  text[0] = 0;
  AppendMessageForm(pathsDoneForms, named, doneOfNamed, 2, text, size, wordsAfter);
  AppendText(text, size, ", ");
  AppendMessageForm(foldersMadeForms, request->foldersMade, &request->foldersMade, 1, text,
                    size, wordsAfter);
}

namespace {

// The question Esc asks; its answer stops the request or changes how it goes on.
void AskToStop(Request* request) {
  char made[MAX_PATH];
  FormatCounts(request, made, sizeof made);
  const char* items[6] = {MessageText(MsgDialogTitle), MessageText(MsgStopQuestion), made,
                          MessageText(MsgStop),        MessageText(MsgGoOn),
                          MessageText(MsgGoOnQuietly)};
  int32_t answer =
      HostServices.ShowMessage(HostServices.moduleNumber, MsgFlagWarning, nullptr, items, 6, 3);
  if (answer == AnswerStop) request->stop = true;
  if (answer == AnswerGoOnQuietly) request->showFailures = false;
  // Go on, Esc on the question, or any other answer: the request carries on.
  ProgressOf(request)->shown = false;  // the question covered it
}

// The console input looked at; module-wide, since a poll runs at the deepest level of a
// request.
INPUT_RECORD peeked[peekedEvents];

bool IsEscapePress(const INPUT_RECORD& event) {
  const KEY_EVENT_RECORD& key = event.Event.KeyEvent;
  return event.EventType == KEY_EVENT && key.bKeyDown && key.wVirtualKeyCode == VK_ESCAPE;
}

// Takes the events up to and including the first Esc key press out of the console input;
// the events after it stay for the host. False when no Esc is waiting. Events ahead of
// the Esc are taken out a window at a time, so that one behind more events than a window
// holds is seen too; so many events, waiting through a request, are not typed ahead for
// the host but a flood.
bool TakeEscape() {
  HANDLE input = os.GetStdHandle(STD_INPUT_HANDLE);
  for (;;) {
    DWORD waiting = 0;
    if (!os.GetNumberOfConsoleInputEvents(input, &waiting) || waiting == 0) return false;
    DWORD count = 0;
    DWORD wanted = waiting < peekedEvents ? waiting : peekedEvents;
    if (!os.PeekConsoleInputA(input, peeked, wanted, &count) || count == 0) return false;
    DWORD escapeAt = 0;
    while (escapeAt < count && !IsEscapePress(peeked[escapeAt])) ++escapeAt;
    bool escape = escapeAt < count;
    if (!escape && count < peekedEvents) return false;
    DWORD read = 0;
    if (!os.ReadConsoleInputA(input, peeked, escape ? escapeAt + 1 : count, &read)) return false;
    if (escape) return true;
  }
}

void FormatBar(const Request* request, size_t cells, char* text) {
  uint64_t filled = 0;
  if (request->total > 0) {
    filled = request->total > UINT64_MAX / cells
                 ? request->pathsDone / (request->total / cells)
                 : request->pathsDone * cells / request->total;
  }
  if (filled > cells) filled = cells;
  for (size_t i = 0; i < cells; ++i) text[i] = i < filled ? filledCell : emptyCell;
  text[cells] = 0;
}

// The columns a message box's lines may take on the console; 0 when it does not tell.
// Kept out of DrawProgress, so that its record is not on the stack beside the lines.
__attribute__((noinline)) size_t BoxColumns() {
  CONSOLE_SCREEN_BUFFER_INFO console;
  if (!os.GetConsoleScreenBufferInfo(os.GetStdHandle(STD_OUTPUT_HANDLE), &console)) return 0;
  int window = console.srWindow.Right - console.srWindow.Left + 1;
  if (window <= static_cast<int>(boxFrameColumns + fewestColumns)) return fewestColumns;
  return static_cast<size_t>(window) - boxFrameColumns;
}

void DrawProgress(Request* request) {
  CommandProgress* progress = ProgressOf(request);
  char count[MAX_PATH];
  char path[MAX_PATH];
  char bar[barCells + 1];
  FormatProgressLines(request, progress->lastPath, BoxColumns(), count, path, bar);
  const char* items[5] = {MessageText(MsgDialogTitle), count, path, bar,
                          MessageText(MsgEscToStop)};
  HostServices.ShowMessage(HostServices.moduleNumber, 0, nullptr, items, 5, 0);
  progress->shown = true;
}

void PollRequest(Request* request) {
  CommandProgress* progress = ProgressOf(request);
  if (request->currentPath != nullptr)
    CopyText(progress->lastPath, sizeof progress->lastPath, request->currentPath);
  if (TakeEscape()) AskToStop(request);
  if (request->stop) return;
  DWORD now = os.GetTickCount();
  if (!ProgressDue(request->startTick, progress->shown, progress->lastDrawTick, now)) return;
  progress->lastDrawTick = now;
  DrawProgress(request);
}

// One failure, as the host describes it from the thread's last-error value; a message
// closed by Esc asks whether to stop.
void ShowFailure(Request* request, const char* name, DWORD code) {
  char shown[MAX_PATH];
  CopyText(shown, sizeof shown, name);
  const char* items[4];
  items[0] = MessageText(MsgErrorTitle);
  items[1] = MessageText(MsgCreateFailed);
  items[2] = shown;
  items[3] = MessageText(MsgOk);
  os.SetLastError(code);
  int32_t answer = HostServices.ShowMessage(
      HostServices.moduleNumber, MsgFlagWarning | MsgFlagSystemError, nullptr, items, 4, 1);
  ProgressOf(request)->shown = false;
  if (answer == -1) AskToStop(request);
}

}  // namespace

void SetCommandHooks(Request* request, CommandProgress* progress) {
  std::memset(progress, 0, sizeof *progress);
  request->context = progress;
  request->reportFailure = ShowFailure;
  request->poll = PollRequest;
  request->folderMade = nullptr;
  request->listPath = nullptr;
  request->listBlock = nullptr;
  request->oemNames = true;  // the host has set the file functions to the OEM code page
}

void ShowFailureSummary(const Request* request) {
  if (request->failuresNotShown == 0) return;
  char count[MAX_PATH] = "";
  char name[MAX_PATH];
  AppendMessageForm(notMadeForms, request->failuresNotShown, &request->failuresNotShown, 1, count,
                    sizeof count);
  CopyText(name, sizeof name, request->firstNotShown);
  const char* items[4] = {MessageText(MsgErrorTitle), count, name, MessageText(MsgOk)};
  os.SetLastError(request->firstNotShownCode);
  HostServices.ShowMessage(HostServices.moduleNumber, MsgFlagWarning | MsgFlagSystemError,
                           nullptr, items, 4, 1);
}

void FormatProgressLines(const Request* request, const char* lastPath, size_t columns,
                         char* counts, char* path, char* bar) {
  bool narrow = columns != 0 && columns < pathColumns;
  size_t pathWidth = narrow ? columns : pathColumns;
  FormatCounts(request, counts, MAX_PATH);
  if (columns != 0 && std::strlen(counts) > columns) FormatCounts(request, counts, MAX_PATH, false);
  ShortenPath(lastPath, pathWidth, path, MAX_PATH);
  // Every box as wide as the widest path, so that a redraw covers the one before.
  for (size_t length = std::strlen(path); length < pathWidth; ++length) path[length] = ' ';
  path[pathWidth] = 0;
  FormatBar(request, narrow && columns < barCells ? columns : barCells, bar);
}

void ShortenPath(const char* path, size_t columns, char* text, size_t size) {
  size_t length = std::strlen(path);
  if (length <= columns) {
    CopyText(text, size, path);
    return;
  }
  const char dots[] = "...";
  size_t kept = columns - (sizeof dots - 1);
  size_t head = kept / 2;
  size_t tail = kept - head;
  CopyChars(text, size, path, head);
  AppendText(text, size, dots);
  AppendText(text, size, path + length - tail);
}
