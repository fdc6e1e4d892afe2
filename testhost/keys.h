// Key events as a keyboard makes them: for the keys a case types before the request, and
// for the bytes a terminal sends while it runs (the Linux build's interactive mode).
#pragma once

#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include "platform.h"
#endif

namespace testhost {

// One key event as a console holds it.
INPUT_RECORD KeyStroke(WORD key, bool down, WORD scan = 0, char character = 0);

const int kKeyEnter = '\r';
const int kKeyEscape = 0x1B;

// A key-down and its key-up for NAME: esc, enter, or a single letter or digit. False for
// any other name.
bool NamedKeyEvents(const std::string& name, std::vector<INPUT_RECORD>& events);

// The keys a terminal's bytes stand for, each a key-down and a key-up. An escape sequence
// (an arrow key, a function key) is dropped whole; a lone ESC byte is the Esc key.
std::vector<INPUT_RECORD> TypedKeyEvents(const std::string& bytes);

// What a key-down means to a message box: kKeyEnter, kKeyEscape, the character typed, or
// 0 for a key-up and keys without a character.
int KeyOf(const INPUT_RECORD& event);

}  // namespace testhost
