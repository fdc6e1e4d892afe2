#include "make_folder.h"

#include <cstring>

#include "create_path.h"
#include "exports.h"
#include "host_services.h"
#include "input_checks.h"
#include "language.h"
#include "request_hooks.h"
#include "text_buffers.h"

namespace {

const char emptyText[] = "";
const char historyName[] = "DorvikHistory";
const char helpTopic[] = "Contents";

const uint32_t dialogWidth = 76;
const uint32_t dialogHeight = 6;
const int32_t editItem = 2;

const DialogItemTemplate dialogTable[3] = {
    {ItemBox, 3, 1, 72, 4, 0, 0, 0, 0, MsgDialogTitle},
    {ItemText, 5, 2, 0, 0, 0, 0, 0, 0, MsgPrompt},
    {ItemEdit, 5, 3, 70, 3, 1, 0, ItemFlagHistory, 1,
     static_cast<uint32_t>(reinterpret_cast<uintptr_t>(emptyText))},
};

// The items of a one-line message: an empty title, the line and the button, the last
// two filled in when it is shown.
const char* const nestedBracesItems[3] = {emptyText, nullptr, nullptr};
const char* const unbalancedBraceItems[3] = {emptyText, nullptr, nullptr};
const char* const nameTooLongItems[3] = {emptyText, nullptr, nullptr};

void ShowWarning(const char* const* constantItems, int32_t line) {
  const char* items[3] = {constantItems[0], MessageText(line), MessageText(MsgOk)};
  HostServices.ShowMessage(HostServices.moduleNumber, MsgFlagWarning, nullptr, items, 3, 1);
}

// Copies a text into a dialog item's field, cut at the field's 511 characters.
void SetItemText(DialogItemRecord* item, const char* text) {
  size_t length = std::strlen(text);
  if (length >= sizeof item->data) length = sizeof item->data - 1;
  CopyChars(item->data, sizeof item->data, text, length);
}

// A panel entry's name as the file system takes it: trailing dots and spaces dropped, and
// in capitals by the platform's rules, so that names differing only in case compare equal.
void FileSystemName(const char* name, size_t length, char* folded) {
  while (length > 0 && (name[length - 1] == '.' || name[length - 1] == ' ')) --length;
  CopyChars(folded, MAX_PATH, name, length);
  OemToCharA(folded, folded);
  CharUpperA(folded);
}

// The index of the entry that the first name of `path` stands for, or -1.
int32_t FindPanelItem(const PanelInfoRecord& panel, const char* path) {
  size_t length = 0;
  while (length < MAX_PATH - 1 && path[length] != 0 && !IsPathSeparator(path[length])) ++length;
  char wanted[MAX_PATH];
  FileSystemName(path, length, wanted);
  if (wanted[0] == 0) return -1;
  for (int32_t i = 0; i < panel.itemCount; ++i) {
    const char* entry = panel.items[i].fileName;
    char folded[MAX_PATH];
    FileSystemName(entry, strnlen(entry, sizeof panel.items[i].fileName - 1), folded);
    if (std::strcmp(folded, wanted) == 0) return i;
  }
  return -1;
}

void SendPanelCommand(int32_t command, void* parameter) {
  HostServices.PanelControl(noPanelHandle, command, parameter);
}

void RefreshPanels(HANDLE screen, const char* firstCreated) {
  HostServices.RestoreScreenArea(screen);
  SendPanelCommand(UpdateActivePanel, reinterpret_cast<void*>(1));
  PanelInfoRecord panel = {};  // a host that fills less leaves zeros, not stack bytes
  SendPanelCommand(GetActivePanelInfo, &panel);
  PanelRedrawRecord redraw;
  redraw.currentItem = panel.currentItem;
  redraw.topItem = panel.topItem;
  int32_t created = FindPanelItem(panel, firstCreated);
  if (created >= 0) redraw.currentItem = created;
  SendPanelCommand(RedrawActivePanel, &redraw);
  SendPanelCommand(UpdateOtherPanel, reinterpret_cast<void*>(1));
  SendPanelCommand(RedrawOtherPanel, nullptr);
}

}  // namespace

HANDLE WINAPI OpenPlugin(int32_t, int32_t) {
  PanelInfoRecord panel = {};
  SendPanelCommand(GetActivePanelInfo, &panel);
  if (panel.plugin != 0) {
    // Another plug-in's panel makes its folders itself: these keys reach the host once
    // this call has returned.
    QueueKeyEvent(VK_OEM_PERIOD, LEFT_CTRL_PRESSED);
    QueueKeyEvent(VK_F7, 0);
    QueueKeyEvent(VK_OEM_PERIOD, LEFT_CTRL_PRESSED);
    QueueKeyEvent(VK_ESCAPE, 0);
  } else {
    RunMakeFolder();
  }
  return noPanelHandle;
}

void RunMakeFolder() {
  DialogItemTemplate templates[3];
  std::memcpy(templates, dialogTable, sizeof templates);
  templates[editItem].selected = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(historyName));
  DialogItemRecord items[3];
  BuildDialogItems(templates, items, 3);

  int32_t closedBy = HostServices.ShowDialog(HostServices.moduleNumber, -1, -1, dialogWidth,
                                             dialogHeight, helpTopic, items, 3);
  if (closedBy != editItem) return;
  char* text = items[editItem].data;
  text[sizeof items[editItem].data - 1] = 0;
  if (text[0] == 0) return;

  HANDLE screen = HostServices.SaveScreenArea(0, 0, -1, -1);
  ScanResult scan = ScanInput(text);
  if (scan.nestedBraces || scan.unbalancedBrace) {
    ShowWarning(scan.nestedBraces ? nestedBracesItems : unbalancedBraceItems,
                scan.nestedBraces ? MsgNestedBraces : MsgUnbalancedBrace);
    HostServices.RestoreScreenArea(screen);
    return;
  }
  if (!scan.hasCapital) ApplyNameCase(text);

  Request request;
  CommandProgress progress;
  SetCommandHooks(&request, &progress);
  if (MakeFolders(&request, text) == TextTooLong) {
    ShowWarning(nameTooLongItems, MsgNameTooLong);
    HostServices.RestoreScreenArea(screen);
    return;
  }
  ShowFailureSummary(&request);
  RefreshPanels(screen, request.firstCreated);
}

void BuildDialogItems(const DialogItemTemplate* templates, DialogItemRecord* items,
                      int32_t count) {
  for (int32_t i = 0; i < count; ++i) {
    const DialogItemTemplate& from = templates[i];
    DialogItemRecord& to = items[i];
    to.type = from.type;
    to.x1 = from.x1;
    to.y1 = from.y1;
    to.x2 = from.x2;
    to.y2 = from.y2;
    to.focus = from.focus;
    to.selected = from.selected;
    to.flags = from.flags;
    to.defaultButton = from.defaultButton;
    uint32_t text = from.text;
    if (text < firstTextAddress)
      SetItemText(&to, MessageText(static_cast<int32_t>(text)));
    else
      SetItemText(&to, reinterpret_cast<const char*>(static_cast<uintptr_t>(text)));
  }
}

void QueueKeyEvent(uint32_t keyCode, uint32_t controlState) {
  INPUT_RECORD record;
  std::memset(&record, 0, sizeof record);
  record.EventType = KEY_EVENT;
  record.Event.KeyEvent.bKeyDown = TRUE;
  record.Event.KeyEvent.wRepeatCount = 1;
  record.Event.KeyEvent.wVirtualKeyCode = static_cast<WORD>(keyCode);
  record.Event.KeyEvent.wVirtualScanCode = static_cast<WORD>(keyCode);
  record.Event.KeyEvent.uChar.AsciiChar = 0;
  record.Event.KeyEvent.dwControlKeyState = controlState;
  DWORD written = 0;
  WriteConsoleInputA(GetStdHandle(STD_INPUT_HANDLE), &record, 1, &written);
}
