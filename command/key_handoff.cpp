/*
 * Writes made-up key presses to the console input one record at a time, so the order of the calls
 * is the order in which the host reads them.
 */
#include "key_handoff.h"

#include <cstring>

#include "os_calls.h"

void HandOverToHost() {
  QueueKeyEvent(VK_OEM_PERIOD, LEFT_CTRL_PRESSED);
  QueueKeyEvent(VK_F7, 0);
  QueueKeyEvent(VK_OEM_PERIOD, LEFT_CTRL_PRESSED);
  QueueKeyEvent(VK_ESCAPE, 0);
}

void QueueKeyEvent(uint32_t keyCode, uint32_t controlState) {
  INPUT_RECORD record;
  // Zeroed first, so that the parts of the record not set below hold no stack bytes.
  std::memset(&record, 0, sizeof record);
  record.EventType = KEY_EVENT;
  record.Event.KeyEvent.bKeyDown = TRUE;
  record.Event.KeyEvent.wRepeatCount = 1;
  record.Event.KeyEvent.wVirtualKeyCode = static_cast<WORD>(keyCode);
  record.Event.KeyEvent.wVirtualScanCode = static_cast<WORD>(keyCode);
  record.Event.KeyEvent.uChar.AsciiChar = 0;
  record.Event.KeyEvent.dwControlKeyState = controlState;
  DWORD written = 0;
  os.WriteConsoleInputA(os.GetStdHandle(STD_INPUT_HANDLE), &record, 1, &written);
}
