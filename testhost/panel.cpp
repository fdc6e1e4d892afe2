#include "panel.h"

#include <algorithm>
#include <string>
#include <vector>

#include "host_platform.h"
#include "host_state.h"

namespace testhost {

// The panel order: ".." first, then folders, then files, each in byte order.
std::vector<Entry> SortedListing(std::vector<Entry> entries) {
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    if (a.folder != b.folder) return a.folder;
    return a.name < b.name;
  });
  return entries;
}

// Every folder and file below `folder`, one line each, '/' between names, folders ending
// in '/', in byte order.
void CollectTree(const std::string& folder, const std::string& prefix,
                 std::vector<std::string>& lines) {
  for (const Entry& entry : ListFolder(folder)) {
    std::string name = prefix + entry.name;
    if (entry.folder) {
      lines.push_back(name + "/");
      CollectTree(folder.empty() ? entry.name : folder + "/" + entry.name, name + "/", lines);
    } else {
      lines.push_back(name);
    }
  }
}

std::vector<std::string> Tree() {
  std::vector<std::string> lines;
  CollectTree("", "", lines);
  std::sort(lines.begin(), lines.end());
  return lines;
}

// ---- the panel ---------------------------------------------------------------------------------

void ReadPanel() {
  std::string currentName =
      host.panel.current >= 0 && host.panel.current < static_cast<int32_t>(host.panel.entries.size())
          ? host.panel.entries[host.panel.current].name
          : "";
  host.panel.entries.clear();
  host.panel.entries.push_back({"..", true});
  for (const Entry& entry : SortedListing(ListFolder(""))) host.panel.entries.push_back(entry);
  // The cursor stays on the entry it was on, as a file panel's does.
  for (size_t i = 0; i < host.panel.entries.size(); ++i)
    if (!currentName.empty() && host.panel.entries[i].name == currentName) host.panel.current = static_cast<int32_t>(i);
  host.panel.current = std::clamp<int32_t>(host.panel.current, 0, static_cast<int32_t>(host.panel.entries.size()) - 1);
}

std::string PanelName(int32_t index) {
  if (index < 0 || index >= static_cast<int32_t>(host.panel.entries.size())) return "(none)";
  return Quoted(host.panel.entries[index].name);
}

}  // namespace testhost
