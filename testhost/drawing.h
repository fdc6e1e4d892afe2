// What the interactive mode draws: the dialog, message boxes and the panel, as text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "records.h"

namespace testhost {

void Draw(const std::string& text);
void DrawBox(const std::string& title, const std::vector<std::string>& lines,
             const std::string& buttons);
void DrawPanel(const std::string& why);
// Draws the dialog's items on a grid of its size: frames, texts and edit fields.
void DrawDialog(int32_t width, int32_t height, HostDialogItemRecord* items, int32_t count);

}  // namespace testhost
