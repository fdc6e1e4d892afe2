// What the interactive mode draws: the dialog, message boxes and the panel, as text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "records.h"

namespace testhost {

// Texts are in the console's code page. A status line, drawn again in place of the last one,
// ends (a new line begins) when anything else is drawn.
void Draw(const std::string& text);
// The parts of a status line, two spaces apart; the longest are shortened in their middle
// until the line fits the terminal's width.
void DrawStatus(std::vector<std::string> parts);
void DrawBox(const std::string& title, const std::vector<std::string>& lines,
             const std::string& buttons);
// The panel as the host shows it: a long listing is cut to its first entries and the
// cursor's, and says how many more there are.
void DrawPanel(const std::string& why);
// Draws the dialog's items on a grid of its size: frames, texts and edit fields.
void DrawDialog(int32_t width, int32_t height, HostDialogItemRecord* items, int32_t count);

}  // namespace testhost
