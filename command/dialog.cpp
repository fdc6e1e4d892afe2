/*
 * Builds the three items of the make-folder dialog, has the host show them and hands back the
 * typed text. A copy of the constant table receives the history's name, then each entry is
 * expanded into a host item. The returned pointer lies inside the caller's items, so it lasts only
 * as long as they do.
 */
#include "dialog.h"

#include <cstring>

#include "host_services.h"
#include "text_buffers.h"

namespace {

const char emptyText[] = "";
const char historyName[] = "DorvikHistory";
const char helpTopic[] = "Contents";

const uint32_t dialogWidth = 76;
const uint32_t dialogHeight = 6;
// Both the edit field's place in the table and the host's answer when the dialog is closed on it;
// reordering the table must change it too.
const int32_t editItem = 2;

const DialogItemTemplate dialogTable[3] = {
    {ItemBox, 3, 1, 72, 4, 0, 0, 0, 0, MsgDialogTitle},
    {ItemText, 5, 2, 0, 0, 0, 0, 0, 0, MsgPrompt},
    {ItemEdit, 5, 3, 70, 3, 1, 0, ItemFlagHistory, 1,
     static_cast<uint32_t>(reinterpret_cast<uintptr_t>(emptyText))},
};

// Copies a text into a dialog item's field, cut at the field's 511 characters.
void SetItemText(DialogItemRecord* item, const char* text) {
  // The length is cut first because CopyChars refuses a count that does not fit instead of
  // shortening it.
  size_t length = std::strlen(text);
  if (length >= sizeof item->data) length = sizeof item->data - 1;
  CopyChars(item->data, sizeof item->data, text, length);
}

}  // namespace

char* ShowMakeFolderDialog(DialogItemRecord (&items)[3]) {
  DialogItemTemplate templates[3];
  std::memcpy(templates, dialogTable, sizeof templates);
  // The edit item's `selected` carries an address, filled in here on the local copy since the
  // table is const.
  templates[editItem].selected = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(historyName));
  BuildDialogItems(templates, items, 3);
  int32_t closedBy = HostServices.ShowDialog(HostServices.moduleNumber, -1, -1, dialogWidth,
                                             dialogHeight, helpTopic, items, 3);
  if (closedBy != editItem) return nullptr;
  // The host may fill the whole field: the text ends within it all the same.
  char* text = items[editItem].data;
  text[sizeof items[editItem].data - 1] = 0;
  return text;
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
