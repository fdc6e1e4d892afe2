// Start-up, the two settings flags and the menu entry.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform.h"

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

// The registry path below HKEY_CURRENT_USER that OpenSettingsKey opens; after start-up
// the module's own key, or empty when that path does not fit.
extern char settingsKeyPath[80];
extern uint32_t createUppercase;
extern uint32_t createCapitalized;
extern const char* menuStrings[1];

// A 32-bit value of the key settingsKeyPath (with `subkey` below it, when not empty),
// whatever its registry type; `defaultValue` when it is missing or longer than 4 bytes.
uint32_t ReadSettingFlag(HKEY root, const char* subkey, const char* valueName,
                         uint32_t defaultValue);

// settingsKeyPath (and `subkey` below it) opened for reading values; null when it cannot be.
HKEY OpenSettingsKey(HKEY root, const char* subkey);
