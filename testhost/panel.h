// The active panel as the host keeps it, and the folder tree written after a case.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testhost {

// Every folder and file below the current folder, one line each, '/' between names,
// folders ending in '/', in byte order.
std::vector<std::string> Tree();

// Reads the current folder into host.panel.entries, the cursor kept on the entry it was on.
void ReadPanel();
// The panel entry at `index` as the trace shows it.
std::string PanelName(int32_t index);

}  // namespace testhost
