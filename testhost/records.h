// The host's side of the records exchanged with the module, written from the host's byte
// offsets and not from the module's own headers, so that a layout mistake on either side
// shows up as a failing scenario.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

static_assert(sizeof(void*) == 4, "the host's records hold 32-bit addresses");

// The values the records and services carry, named once.
// A dialog item: the edit field's type, and the flag that makes its `selected` the
// address of a history name.
const uint32_t kDialogEditItem = 4;
const uint32_t kDialogHistoryFlag = 0x40000;
// ShowMessage's flags: a warning's colours, and the last-error value's text as a line.
const uint32_t kMessageWarning = 1;
const uint32_t kMessageErrorText = 2;
// PanelControl's commands.
enum PanelCommand : int32_t {
  kGetActivePanelInfo = 1,
  kUpdateActivePanel = 3,
  kUpdateOtherPanel = 4,
  kRedrawActivePanel = 5,
  kRedrawOtherPanel = 6,
};
// A panel entry's attributes.
const uint32_t kAttributeFolder = 0x10;
const uint32_t kAttributeArchive = 0x20;

#pragma pack(push, 1)

// StartupRecord: the module keeps the first 336 bytes; this host hands over a
// longer record, as a real host does, with traps in the service slots the module must
// never call.
struct HostStartupRecord {
  int32_t structSize;         // 0
  char moduleName[260];       // 4
  int32_t moduleNumber;       // 264
  const char* rootKey;        // 268
  void* menu;                 // 272: a service the module does not use
  void* showDialog;           // 276
  void* showMessage;          // 280
  void* lookupMessage;        // 284
  void* panelControl;         // 288
  void* saveScreenArea;       // 292
  void* restoreScreenArea;    // 296
  void* moreServices[18];     // 300 to 371
};
static_assert(offsetof(HostStartupRecord, moduleNumber) == 264, "moduleNumber");
static_assert(offsetof(HostStartupRecord, rootKey) == 268, "rootKey");
static_assert(offsetof(HostStartupRecord, showDialog) == 276, "ShowDialog");
static_assert(offsetof(HostStartupRecord, showMessage) == 280, "ShowMessage");
static_assert(offsetof(HostStartupRecord, lookupMessage) == 284, "LookupMessage");
static_assert(offsetof(HostStartupRecord, panelControl) == 288, "PanelControl");
static_assert(offsetof(HostStartupRecord, saveScreenArea) == 292, "SaveScreenArea");
static_assert(offsetof(HostStartupRecord, restoreScreenArea) == 296, "RestoreScreenArea");
static_assert(sizeof(HostStartupRecord) == 372, "a record longer than the 336 bytes kept");
const int kMenuServiceOffset = offsetof(HostStartupRecord, menu);
const int kMoreServicesOffset = offsetof(HostStartupRecord, moreServices);

// PluginInfoRecord, 40 bytes.
struct HostPluginInfoRecord {
  uint32_t structSize;        // 0
  uint32_t word4;             // 4
  uint32_t word8;             // 8
  uint32_t list12;            // 12
  uint32_t count16;           // 16
  const char* const* menuStringList;  // 20
  int32_t menuStringCount;    // 24
  uint32_t list28;            // 28
  uint32_t count32;           // 32
  uint32_t word36;            // 36
};
static_assert(offsetof(HostPluginInfoRecord, menuStringList) == 20, "menuStringList");
static_assert(offsetof(HostPluginInfoRecord, menuStringCount) == 24, "menuStringCount");
static_assert(offsetof(HostPluginInfoRecord, word36) == 36, "word36");
static_assert(sizeof(HostPluginInfoRecord) == 40, "PluginInfoRecord");

// DialogItemRecord, 548 bytes.
struct HostDialogItemRecord {
  int32_t type;               // 0
  int32_t x1, y1, x2, y2;     // 4, 8, 12, 16
  int32_t focus;              // 20
  uint32_t selected;          // 24
  uint32_t flags;             // 28
  int32_t defaultButton;      // 32
  char text[512];             // 36
};
static_assert(offsetof(HostDialogItemRecord, selected) == 24, "selected");
static_assert(offsetof(HostDialogItemRecord, defaultButton) == 32, "default button");
static_assert(offsetof(HostDialogItemRecord, text) == 36, "text");
static_assert(sizeof(HostDialogItemRecord) == 548, "DialogItemRecord");

// PanelItemRecord, 366 bytes: WIN32_FIND_DATAA first, the name at offset 44.
struct HostPanelItemRecord {
  uint32_t fileAttributes;    // 0
  uint8_t times[24];          // 4
  uint32_t sizeHigh, sizeLow; // 28, 32
  uint32_t reserved[2];       // 36
  char fileName[260];         // 44
  char alternateName[14];     // 304
  uint8_t rest[48];           // 318
};
static_assert(offsetof(HostPanelItemRecord, fileName) == 44, "cFileName");
static_assert(sizeof(HostPanelItemRecord) == 366, "PanelItemRecord stride");

// PanelInfoRecord, 496 bytes; the module reads five fields.
struct HostPanelInfoRecord {
  int32_t structSize;         // 0
  int32_t plugin;             // 4
  int32_t panelType;          // 8
  int32_t visible;            // 12
  int32_t focus;              // 16
  int32_t format;             // 20
  HostPanelItemRecord* items; // 24
  int32_t itemCount;          // 28
  void* selectedItems;        // 32
  int32_t selectedCount;      // 36
  int32_t currentItem;        // 40
  int32_t topItem;            // 44
  uint8_t rest[448];          // 48
};
static_assert(offsetof(HostPanelInfoRecord, plugin) == 4, "plug-in flag");
static_assert(offsetof(HostPanelInfoRecord, items) == 24, "entries");
static_assert(offsetof(HostPanelInfoRecord, itemCount) == 28, "number of entries");
static_assert(offsetof(HostPanelInfoRecord, currentItem) == 40, "current item");
static_assert(offsetof(HostPanelInfoRecord, topItem) == 44, "top item");
static_assert(sizeof(HostPanelInfoRecord) == 496, "PanelInfoRecord");

// PanelRedrawRecord.
struct HostPanelRedrawRecord {
  int32_t currentItem;        // 0
  int32_t topItem;            // 4
};
static_assert(sizeof(HostPanelRedrawRecord) == 8, "PanelRedrawRecord");

#pragma pack(pop)
