// The console program, dorvik: each text of its command line made into folders (or
// listed, or counted) by the engine, as the make-folder command makes the typed text.
#pragma once

#include "exit_status.h"

// Runs the program on its arguments (the program's name not among them), each a UTF-8
// text; returns the exit status.
int RunConsole(int count, const char* const* arguments);
