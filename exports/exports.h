// The module's three entry points, as the host calls them: by undecorated name, each
// removing its own arguments.
#pragma once

#include <cstdint>

#include "host_records.h"

extern "C" {
void WINAPI SetStartupInfo(const StartupRecord* record);
void WINAPI GetPluginInfo(PluginInfoRecord* info);
HANDLE WINAPI OpenPlugin(int32_t openFrom, int32_t item);
}
