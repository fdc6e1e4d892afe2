// The console program, dorvik: each text of its command line made into folders (or
// listed, or counted) by the engine, as the make-folder command makes the typed text.
#pragma once

// The exit statuses.
const int exitDone = 0;
const int exitFailures = 1;  // some folder could not be made, or the list not written
const int exitRefused = 2;   // a text refused, or bad usage
const int exitStopped = 130;

// Runs the program on its arguments (the program's name not among them), each a UTF-8
// text; returns the exit status.
int RunConsole(int count, const char* const* arguments);
