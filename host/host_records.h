// Every record the host and the module exchange, the host's services, and the numbers the
// module passes to them. The layouts are the host's, byte for byte.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform.h"

typedef int32_t(WINAPI* ShowDialogService)(int32_t moduleNumber, int32_t x1, int32_t y1,
                                            int32_t x2, int32_t y2, const char* helpTopic,
                                            void* items, int32_t itemCount);
typedef int32_t(WINAPI* ShowMessageService)(int32_t moduleNumber, uint32_t flags,
                                             const char* helpTopic, const char* const* items,
                                             int32_t itemCount, int32_t buttonCount);
typedef const char*(WINAPI* LookupMessageService)(int32_t moduleNumber, int32_t messageNumber);
typedef int32_t(WINAPI* PanelControlService)(HANDLE panel, int32_t command, void* parameter);
typedef HANDLE(WINAPI* SaveScreenAreaService)(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
typedef void(WINAPI* RestoreScreenAreaService)(HANDLE screen);

// The first 336 bytes of the host's start-up record: all the module keeps of it.
struct StartupRecord {
  uint8_t reserved0[264];
  int32_t moduleNumber;
  const char* rootKey;
  uint8_t reserved1[4];
  ShowDialogService ShowDialog;
  ShowMessageService ShowMessage;
  LookupMessageService LookupMessage;
  PanelControlService PanelControl;
  SaveScreenAreaService SaveScreenArea;
  RestoreScreenAreaService RestoreScreenArea;
  uint8_t reserved2[36];
};

static_assert(sizeof(void*) == 4, "the host's records hold 32-bit addresses");
static_assert(offsetof(StartupRecord, moduleNumber) == 264, "moduleNumber");
static_assert(offsetof(StartupRecord, rootKey) == 268, "rootKey");
static_assert(offsetof(StartupRecord, ShowDialog) == 276, "ShowDialog");
static_assert(offsetof(StartupRecord, ShowMessage) == 280, "ShowMessage");
static_assert(offsetof(StartupRecord, LookupMessage) == 284, "LookupMessage");
static_assert(offsetof(StartupRecord, PanelControl) == 288, "PanelControl");
static_assert(offsetof(StartupRecord, SaveScreenArea) == 292, "SaveScreenArea");
static_assert(offsetof(StartupRecord, RestoreScreenArea) == 296, "RestoreScreenArea");
static_assert(sizeof(StartupRecord) == 336, "the module keeps 336 bytes");

// A text with a count comes in the four forms of PluralForm: the first at its own number,
// the other three from MsgPathsDone21 on. A '%' in such a text stands for a count.
enum MessageNumber : int32_t {
  MsgMenuTitle = 0,
  MsgDialogTitle = 1,
  MsgPrompt = 2,
  MsgNestedBraces = 3,
  MsgUnbalancedBrace = 4,
  MsgErrorTitle = 5,
  MsgCreateFailed = 6,
  MsgOk = 7,
  MsgNameTooLong = 8,
  MsgPathsDone1 = 9,  // "% of % path done": the paths done and named, the form for the total
  MsgEscToStop = 10,
  MsgStopQuestion = 11,
  MsgFoldersMade1 = 12,  // "% folder made"
  MsgStop = 13,
  MsgGoOn = 14,
  MsgGoOnQuietly = 15,
  MsgNotMade1 = 16,  // "% folder could not be made"
  MsgPathsDone21 = 17,
  MsgPathsDone2 = 18,
  MsgPathsDone5 = 19,
  MsgFoldersMade21 = 20,
  MsgFoldersMade2 = 21,
  MsgFoldersMade5 = 22,
  MsgNotMade21 = 23,
  MsgNotMade2 = 24,
  MsgNotMade5 = 25,
  MsgDigitGroup = 26,  // what stands between groups of three digits: "," or a no-break space
  MsgCount = 27
};

enum : uint32_t {
  MsgFlagWarning = 1,
  MsgFlagSystemError = 2,
};

enum PanelCommand : int32_t {
  GetActivePanelInfo = 1,
  UpdateActivePanel = 3,
  UpdateOtherPanel = 4,
  RedrawActivePanel = 5,
  RedrawOtherPanel = 6,
};

// The panel handle passed with every panel command, and OpenPlugin's result.
const HANDLE noPanelHandle = reinterpret_cast<HANDLE>(static_cast<uintptr_t>(0xFFFFFFFFu));

// The host's record that GetPluginInfo fills; the module writes only some of its fields.
struct PluginInfoRecord {
  uint32_t structSize;
  uint32_t flags;
  uint32_t reserved8;
  const char* const* firstList;
  int32_t firstListCount;
  const char* const* menuStringList;
  int32_t menuStringCount;
  const char* const* lastList;
  int32_t lastListCount;
  uint32_t reserved36;
};

static_assert(offsetof(PluginInfoRecord, structSize) == 0, "structSize");
static_assert(offsetof(PluginInfoRecord, flags) == 4, "flags");
static_assert(offsetof(PluginInfoRecord, firstList) == 12, "firstList");
static_assert(offsetof(PluginInfoRecord, firstListCount) == 16, "firstListCount");
static_assert(offsetof(PluginInfoRecord, menuStringList) == 20, "menuStringList");
static_assert(offsetof(PluginInfoRecord, menuStringCount) == 24, "menuStringCount");
static_assert(offsetof(PluginInfoRecord, lastList) == 28, "lastList");
static_assert(offsetof(PluginInfoRecord, lastListCount) == 32, "lastListCount");
static_assert(sizeof(PluginInfoRecord) == 40, "PluginInfoRecord");

enum DialogItemType : uint8_t {
  ItemText = 0,
  ItemBox = 3,
  ItemEdit = 4,
};

const uint32_t ItemFlagHistory = 0x40000;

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
