// Start-up: the host's services kept, the two settings flags read once, and the menu entry.
#pragma once

#include <cstdint>

#include "host_records.h"
#include "platform.h"

extern uint32_t createUppercase;
extern uint32_t createCapitalized;
extern const char* menuStrings[1];

// Keeps the first 336 bytes of the host's record and reads both settings.
void ReadStartupInfo(const StartupRecord* record);

// Fills the host's record with the one menu entry, and no byte the module does not own.
void FillPluginInfo(PluginInfoRecord* info);

// A 32-bit value below HKEY_CURRENT_USER\keyPath, whatever its registry type; 0 (off) when
// the key or the value is missing or the value is longer than 4 bytes.
uint32_t ReadSettingFlag(const char* keyPath, const char* valueName);

// HKEY_CURRENT_USER\keyPath opened for reading values; null when it cannot be, and for an
// empty key path, which would name HKEY_CURRENT_USER itself.
HKEY OpenSettingsKey(const char* keyPath);
