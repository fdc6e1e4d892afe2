// A case's setup: reading setup.txt, and making the folders and files it asks for.
#pragma once

#include <string>

#include "host_state.h"

namespace testhost {

// setup.txt, one statement a line (names and texts with <NN> escapes):
//   name CASE                 the case's name, which keys its registry
//   rootkey PATH              rootKey below the case's registry key (default Plugins)
//   reg KEY NAME TYPE HEX     a registry value below the case's key; HEX is - for none
//   panel files|plugin        the kind of the active panel
//   cursor N / top N          the panel's current and top items before the first request
//   dir NAME / file NAME      made before the module is loaded ('/' separates folders)
//   call SetStartupInfo|GetPluginInfo|OpenPlugin
//   answer INDEX TEXT         what the next ShowDialog returns and leaves in the edit item
//   message N                 what the next message with buttons returns (-1: closed by
//                             Esc); once none is left, 0
//   key NAME                  a key (esc, enter, a letter or digit) typed into the console
//                             input just before the first OpenPlugin, after its flush
//   clock START STEP          the Linux build: GetTickCount starts at START and advances by
//                             STEP ms at each reading (Windows has the real clock only)
//   columns N                 the Linux build: the module's console window is N columns
//                             wide (Windows has the real console only)
//   lang FILE                 the language of this case: FILE in the case's folder
bool ReadSetup(const std::string& path, Setup& setup);

// Makes the setup's folders and files (parents first) in the current folder.
bool PrepareFolders(const Setup& setup);

}  // namespace testhost
