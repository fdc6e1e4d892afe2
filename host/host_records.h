// The host's start-up record, its services and the numbers the module passes to them.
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
  MsgProgressOf = 9,
  MsgEscToStop = 10,
  MsgStopQuestion = 11,
  MsgFoldersMade = 12,
  MsgStop = 13,
  MsgGoOn = 14,
  MsgGoOnQuietly = 15,
  MsgNotMade = 16,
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
#define noPanelHandle (reinterpret_cast<HANDLE>(static_cast<uintptr_t>(0xFFFFFFFFu)))
