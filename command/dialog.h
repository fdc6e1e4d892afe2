// The make-folder dialog: the module's compact table of its items, and their expansion
// into the host's dialog items.
#pragma once

#include <cstddef>
#include <cstdint>

#include "host_records.h"

// Text values below this are message numbers; from it on, addresses of texts.
const uint32_t firstTextAddress = 2000;

#pragma pack(push, 1)
// The module's compact description of one dialog item.
struct DialogItemTemplate {
  uint8_t type;
  uint8_t x1;
  uint8_t y1;
  uint8_t x2;
  uint8_t y2;
  uint8_t focus;
  uint32_t selected;
  uint32_t flags;
  uint8_t defaultButton;
  uint32_t text;
};
#pragma pack(pop)
static_assert(sizeof(DialogItemTemplate) == 19, "DialogItemTemplate");
static_assert(offsetof(DialogItemTemplate, selected) == 6, "selected");
static_assert(offsetof(DialogItemTemplate, flags) == 10, "flags");
static_assert(offsetof(DialogItemTemplate, defaultButton) == 14, "defaultButton");
static_assert(offsetof(DialogItemTemplate, text) == 15, "text");

// Expands `count` templates into the host's dialog items.
void BuildDialogItems(const DialogItemTemplate* templates, DialogItemRecord* items,
                      int32_t count);

// Shows the make-folder dialog; the typed text when it was closed by Enter on the edit
// field, in the item's own field of `items`, else null.
char* ShowMakeFolderDialog(DialogItemRecord (&items)[3]);
