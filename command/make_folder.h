// The make-folder command: the dialog, the choice of literal, list or pattern, and the
// refresh of both panels; on a panel another plug-in serves, a hand-off to the host.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform.h"

enum DialogItemType : uint8_t {
  ItemText = 0,
  ItemBox = 3,
  ItemEdit = 4,
};

const uint32_t ItemFlagHistory = 0x40000;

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

// The host's dialog item.
struct DialogItemRecord {
  uint32_t type;
  uint32_t x1;
  uint32_t y1;
  uint32_t x2;
  uint32_t y2;
  uint32_t focus;
  uint32_t selected;
  uint32_t flags;
  uint32_t defaultButton;
  char data[512];
};
static_assert(offsetof(DialogItemRecord, selected) == 24, "selected");
static_assert(offsetof(DialogItemRecord, flags) == 28, "flags");
static_assert(offsetof(DialogItemRecord, defaultButton) == 32, "defaultButton");
static_assert(offsetof(DialogItemRecord, data) == 36, "data");
static_assert(sizeof(DialogItemRecord) == 548, "DialogItemRecord");

// One entry of the host's panel: a find-data record and more; the module reads the name.
struct PanelItemRecord {
  uint8_t findDataHead[44];
  char fileName[260];
  uint8_t rest[62];
};
static_assert(offsetof(PanelItemRecord, fileName) == 44, "fileName");
static_assert(sizeof(PanelItemRecord) == 366, "PanelItemRecord");
#ifdef _WIN32
static_assert(offsetof(WIN32_FIND_DATAA, cFileName) == 44, "the entry begins with find data");
#endif

// The host's description of a panel; the module reads only the named fields.
struct PanelInfoRecord {
  int32_t reserved0;
  int32_t plugin;
  uint8_t reserved8[16];
  PanelItemRecord* items;
  int32_t itemCount;
  uint8_t reserved32[8];
  int32_t currentItem;
  int32_t topItem;
  uint8_t reserved48[448];
};
static_assert(offsetof(PanelInfoRecord, plugin) == 4, "plugin");
static_assert(offsetof(PanelInfoRecord, items) == 24, "items");
static_assert(offsetof(PanelInfoRecord, itemCount) == 28, "itemCount");
static_assert(offsetof(PanelInfoRecord, currentItem) == 40, "currentItem");
static_assert(offsetof(PanelInfoRecord, topItem) == 44, "topItem");
static_assert(sizeof(PanelInfoRecord) == 496, "PanelInfoRecord");

struct PanelRedrawRecord {
  int32_t currentItem;
  int32_t topItem;
};
static_assert(sizeof(PanelRedrawRecord) == 8, "PanelRedrawRecord");

// Runs one make-folder request to its end.
void RunMakeFolder();

// Expands `count` templates into the host's dialog items.
void BuildDialogItems(const DialogItemTemplate* templates, DialogItemRecord* items,
                      int32_t count);

// Queues one key-down event into the console input, for the host to read.
void QueueKeyEvent(uint32_t keyCode, uint32_t controlState);
