// Creation of one folder path with every folder along it.
#pragma once

#include "platform.h"

// The first folder the current request created; emptied by the command before it starts.
extern char firstCreated[MAX_PATH];

// Creates `path` (at most 259 characters), parent before child, reporting each failure
// in a message box without stopping. The path is cut in place and restored.
void CreatePath(char* path);
