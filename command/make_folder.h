// The make-folder command: one request from the dialog to the refresh of both panels.
#pragma once

// Runs one make-folder request to its end.
void RunMakeFolder();
