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
      host.current >= 0 && host.current < static_cast<int32_t>(host.panel.size())
          ? host.panel[host.current].name
          : "";
  host.panel.clear();
  host.panel.push_back({"..", true});
  for (const Entry& entry : SortedListing(ListFolder(""))) host.panel.push_back(entry);
  // The cursor stays on the entry it was on, as a file panel's does.
  for (size_t i = 0; i < host.panel.size(); ++i)
    if (!currentName.empty() && host.panel[i].name == currentName) host.current = static_cast<int32_t>(i);
  host.current = std::clamp<int32_t>(host.current, 0, static_cast<int32_t>(host.panel.size()) - 1);
}

std::string PanelName(int32_t index) {
  if (index < 0 || index >= static_cast<int32_t>(host.panel.size())) return "(none)";
  return Quoted(host.panel[index].name);
}

}  // namespace testhost
