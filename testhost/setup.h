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
bool ReadSetup(const std::string& path, Setup& setup);

// Makes the setup's folders and files (parents first) in the current folder.
bool PrepareFolders(const Setup& setup);

}  // namespace testhost
