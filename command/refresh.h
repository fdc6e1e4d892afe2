// The end of every request that got as far as creating: both panels read again and
// redrawn, the active panel's cursor on the first folder made.
#pragma once

#include <cstdint>

#include "host_records.h"

// Restores `screen`, then updates and redraws both panels.
void RefreshPanels(HANDLE screen, const char* firstCreated);

// The index of the entry that the first name of `path` stands for, as the file system
// compares names (letter case ignored, trailing dots and spaces dropped), or -1.
int32_t FindPanelItem(const PanelInfoRecord& panel, const char* path);
