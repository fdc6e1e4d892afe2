/*
 * Turns key names and terminal bytes into console key events, and key events back into the codes a
 * message box reads. Both builders append through AddStroke, so each key becomes a key-down
 * followed by its key-up, in typing order. KeyOf answers only for the key-down, so one stroke
 * counts once.
 */
#include "keys.h"

#include <cctype>
#include <cstring>

namespace testhost {

namespace {

const WORD kVkReturn = 0x0D;
const WORD kVkEscape = 0x1B;

// The keyboard's scan code of a key (set 1), as a console reports it; 0 when unknown.
WORD ScanCode(char c) {
  static const char* const rows[] = {"1234567890", "qwertyuiop", "asdfghjkl", "zxcvbnm"};
  static const WORD firsts[] = {0x02, 0x10, 0x1E, 0x2C};
  // Codes within a row are consecutive, so 'e', third in its row, gives 0x10 + 2 = 0x12.
  for (int row = 0; row < 4; ++row)
    if (const char* at = std::strchr(rows[row], std::tolower(static_cast<unsigned char>(c))))
      return static_cast<WORD>(firsts[row] + (at - rows[row]));
  return 0;
}

void AddStroke(std::vector<INPUT_RECORD>& events, WORD key, WORD scan, char character) {
  events.push_back(KeyStroke(key, true, scan, character));
  events.push_back(KeyStroke(key, false, scan, character));
}

void AddCharacter(std::vector<INPUT_RECORD>& events, char c) {
  unsigned char byte = static_cast<unsigned char>(c);
  // Letters and digits use their upper-case ASCII code as the key: 'a' gives 0x41 but keeps 'a' as
  // its character. Punctuation gets key 0, and KeyOf still finds it by its character.
  WORD key = std::isalnum(byte) ? static_cast<WORD>(std::toupper(byte)) : 0;
  AddStroke(events, key, ScanCode(c), c);
}

}  // namespace

INPUT_RECORD KeyStroke(WORD key, bool down, WORD scan, char character) {
  INPUT_RECORD event;
  // Zeroing leaves no modifier keys set, even for a capital letter.
  std::memset(&event, 0, sizeof event);
  event.EventType = KEY_EVENT;
  event.Event.KeyEvent.bKeyDown = down ? TRUE : FALSE;
  event.Event.KeyEvent.wRepeatCount = 1;
  event.Event.KeyEvent.wVirtualKeyCode = key;
  event.Event.KeyEvent.wVirtualScanCode = scan;
  event.Event.KeyEvent.uChar.AsciiChar = character;
  return event;
}

bool NamedKeyEvents(const std::string& name, std::vector<INPUT_RECORD>& events) {
  if (name == "esc") {
    AddStroke(events, kVkEscape, 0x01, 0x1B);
  } else if (name == "enter") {
    AddStroke(events, kVkReturn, 0x1C, '\r');
  } else if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0]))) {
    AddCharacter(events, name[0]);
  } else {
    return false;
  }
  return true;
}

std::vector<INPUT_RECORD> TypedKeyEvents(const std::string& bytes) {
  std::vector<INPUT_RECORD> events;
  for (size_t i = 0; i < bytes.size(); ++i) {
    char c = bytes[i];
    if (c == 0x1B && i + 1 < bytes.size() && (bytes[i + 1] == '[' || bytes[i + 1] == 'O')) {
      // CSI or SS3: parameters, then a final byte from '@' to '~'.
      i += 2;
      while (i < bytes.size() && !(bytes[i] >= '@' && bytes[i] <= '~')) ++i;
      // Here i is on the final byte, which the loop's own ++i passes: ESC [ A stops at index 2. A
      // sequence cut short by the end of the bytes is dropped too.
      continue;
    }
    if (c == 0x1B) NamedKeyEvents("esc", events);
    else if (c == '\r' || c == '\n') NamedKeyEvents("enter", events);
    else AddCharacter(events, c);
  }
  return events;
}

int KeyOf(const INPUT_RECORD& event) {
  if (event.EventType != KEY_EVENT || !event.Event.KeyEvent.bKeyDown) return 0;
  const KEY_EVENT_RECORD& key = event.Event.KeyEvent;
  if (key.wVirtualKeyCode == kVkReturn) return kKeyEnter;
  if (key.wVirtualKeyCode == kVkEscape) return kKeyEscape;
  // The cast keeps high bytes positive: 0xE1 gives 225, not -31 where char is signed.
  return static_cast<unsigned char>(key.uChar.AsciiChar);
}

}  // namespace testhost
