// The make-folder command: one request from the dialog to the refresh of both panels.
#pragma once

#include <cstdint>

#include "language.h"

// Runs one make-folder request to its end.
void RunMakeFolder();

// The warning the command shows for a verdict of the engine, or noWarning when the
// request goes on to its refresh.
const int32_t noWarning = -1;
int32_t VerdictWarning(TextVerdict verdict);
