#include "drawing.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "host_platform.h"
#include "host_state.h"

namespace testhost {

// ---- drawing (interactive mode) ------------------------------------------------------------

namespace {

size_t statusWidth = 0;  // the status line's length while it is the last thing drawn

void Write(const std::string& text) { WriteDisplay(host.terminal.display, text); }

}  // namespace

void Draw(const std::string& text) {
  // The status line was left without a line end, so other output would run on from it.
  if (statusWidth > 0) Write("\n");
  statusWidth = 0;
  Write(text);
}

void DrawStatus(std::vector<std::string> parts) {
  // The last column stays free: a line that fills it wraps on some terminals.
  const size_t width = static_cast<size_t>(std::max(TerminalColumns() - 1, 20));
  auto joined = [&] {
    std::string line;
    for (const std::string& part : parts)
      if (!part.empty()) line += (line.empty() ? "" : "  ") + part;
    return line;
  };
  // The first part (the module's counts, fitted to the console by the module) is never
  // cut: the longest of the others gives way, shortened in the middle, or left out once
  // fewer than 8 of its characters would stay. The first part alone may wrap.
  std::string line = joined();
  while (line.size() > width && parts.size() > 1) {
    std::string& longest = *std::max_element(parts.begin() + 1, parts.end(),
        [](const std::string& a, const std::string& b) { return a.size() < b.size(); });
    if (longest.empty()) break;
    size_t keep = longest.size() - std::min(longest.size(), line.size() - width + 3);
    longest = keep < 8 ? std::string()
                       : longest.substr(0, keep - keep / 2) + "..." + longest.substr(longest.size() - keep / 2);
    line = joined();
  }
  // Blanks over what is left of a longer line before it.
  Write("\r" + line + std::string(statusWidth > line.size() ? statusWidth - line.size() : 0, ' '));
  statusWidth = std::max<size_t>(line.size(), 1);
}

void DrawBox(const std::string& title, const std::vector<std::string>& lines,
             const std::string& buttons) {
  size_t width = std::max(title.size() + 4, buttons.size());
  for (const std::string& line : lines) width = std::max(width, line.size());
  // Room for "| " and " |"; as the width covers the longest text, the paddings below cannot go
  // negative.
  width += 4;
  std::string top = "+" + std::string(width - 2, '-') + "+";
  if (!title.empty()) top.replace((width - title.size() - 2) / 2, title.size() + 2, " " + title + " ");
  std::string out = top + "\n";
  for (const std::string& line : lines)
    out += "| " + line + std::string(width - 4 - line.size(), ' ') + " |\n";
  // An odd blank left over goes to the right of the buttons.
  size_t pad = (width - 2 - buttons.size()) / 2;
  out += "|" + std::string(pad, ' ') + buttons + std::string(width - 2 - pad - buttons.size(), ' ') +
         "|\n";
  out += "+" + std::string(width - 2, '-') + "+\n";
  Draw(out);
}

void DrawPanel(const std::string& why) {
  const size_t shown = 12;  // entries drawn of a long panel, the cursor's among them
  size_t count = host.panel.entries.size();
  size_t cursor = static_cast<size_t>(std::max<int32_t>(host.panel.current, 0));
  // A panel of 13 is drawn whole, as cutting it would hide a single entry.
  bool cut = count > shown + 1;
  // With 30 entries and the cursor at 20, entries 0 to 10 are drawn, then the cursor's, which
  // makes 12 and leaves 18 unshown.
  size_t head = !cut ? count : cursor < shown ? shown : shown - 1;
  auto line = [&](size_t i) {
    const Entry& entry = host.panel.entries[i];
    std::string text = (i == cursor ? " > " : "   ") + entry.name;
    if (entry.folder) text += std::string(entry.name.size() < 30 ? 30 - entry.name.size() : 1, ' ') + "<DIR>";
    return text + "\n";
  };
  std::string out = "Active panel: " + CurrentFolder() + "  (" + why + ")\n";
  for (size_t i = 0; i < head; ++i) out += line(i);
  if (cut && cursor >= head && cursor < count) out += "   ...\n" + line(cursor);
  if (cut) out += "   (" + Count(count) + " entries, " + Count(count - shown) + " of them not shown)\n";
  Draw(out);
}

void DrawDialog(int32_t width, int32_t height, HostDialogItemRecord* items, int32_t count) {
  width = std::clamp(width, 10, 200);
  height = std::clamp(height, 3, 60);
  std::vector<std::string> grid(height, std::string(width, ' '));
  auto put = [&](int32_t x, int32_t y, const std::string& text) {
    // Clipping here lets items reach outside the grid without writing past it.
    if (y < 0 || y >= height) return;
    for (size_t i = 0; i < text.size(); ++i)
      if (x + static_cast<int32_t>(i) >= 0 && x + static_cast<int32_t>(i) < width)
        grid[y][x + i] = text[i];
  };
  for (int32_t i = 0; i < count; ++i) {
    HostDialogItemRecord& item = items[i];
    // Bounded, as a text may fill its field with no terminating zero.
    std::string text(item.text, strnlen(item.text, sizeof item.text));
    if (item.type == 3 || item.type == 2) {  // a frame, its title in the top edge
      for (int32_t x = item.x1; x <= item.x2; ++x) put(x, item.y1, "="), put(x, item.y2, "=");
      for (int32_t y = item.y1; y <= item.y2; ++y) put(item.x1, y, "|"), put(item.x2, y, "|");
      // Corners come after the edges, which have already written to these cells.
      put(item.x1, item.y1, "+"), put(item.x2, item.y1, "+");
      put(item.x1, item.y2, "+"), put(item.x2, item.y2, "+");
      if (!text.empty())
        put(item.x1 + (item.x2 - item.x1 + 1 - static_cast<int32_t>(text.size()) - 2) / 2,
            item.y1, " " + text + " ");
    } else if (item.type == 4) {  // an edit field
      int32_t fieldWidth = item.x2 - item.x1 + 1;
      // A text too long for the field shows its end.
      std::string shown = text.size() > static_cast<size_t>(fieldWidth)
                              ? text.substr(text.size() - fieldWidth)
                              : text + std::string(fieldWidth - text.size(), '_');
      put(item.x1, item.y1, shown);
    } else {
      put(item.x1, item.y1, text);
    }
  }
  std::string out;
  for (std::string row : grid) {
    // On a blank row the search gives npos, and adding 1 wraps it to 0, which empties the row.
    row.erase(row.find_last_not_of(' ') + 1);
    out += row + "\n";
  }
  Draw(out);
}

}  // namespace testhost
