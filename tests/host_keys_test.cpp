// The stand-in host's keys: the bytes a terminal sends, as the key events the module reads
// (an arrow key must not pass for Esc), and the keys a case names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "keys.h"

namespace testhost {
namespace {

// The keys pressed, as KeyOf gives them; each must be a key-down followed by its key-up.
std::vector<int> Pressed(const std::vector<INPUT_RECORD>& events) {
  std::vector<int> keys;
  for (size_t i = 0; i < events.size(); i += 2) {
    EXPECT_LT(i + 1, events.size());
    if (i + 1 >= events.size()) break;
    EXPECT_TRUE(events[i].Event.KeyEvent.bKeyDown);
    EXPECT_FALSE(events[i + 1].Event.KeyEvent.bKeyDown);
    EXPECT_EQ(events[i].Event.KeyEvent.wVirtualKeyCode, events[i + 1].Event.KeyEvent.wVirtualKeyCode);
    EXPECT_EQ(KeyOf(events[i + 1]), 0) << "a key-up is no key";
    keys.push_back(KeyOf(events[i]));
  }
  return keys;
}

TEST(HostKeys, TerminalBytesAreTheKeysTyped) {
  struct Case {
    std::string bytes;
    std::vector<int> keys;
  };
  const Case cases[] = {
      {"\x1b", {kKeyEscape}},
      {"\x1b\x1b", {kKeyEscape, kKeyEscape}},
      {"\r", {kKeyEnter}},
      {"\n", {kKeyEnter}},
      {"2", {'2'}},
      {"aZ", {'a', 'Z'}},
      // Arrow keys, a function key and Ctrl+Right: whole sequences, no Esc among them.
      {"\x1b[A", {}},
      {"\x1bOP", {}},
      {"\x1b[1;5C", {}},
      {"a\x1b[Bb\x1b", {'a', 'b', kKeyEscape}},
      {"\x1b[", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Pressed(TypedKeyEvents(c.bytes)), c.keys) << "bytes of length " << c.bytes.size();
}

TEST(HostKeys, NamedKeysAndTheirCodes) {
  struct Case {
    const char* name;
    WORD virtualKey;
    WORD scanCode;
    int key;
  };
  const Case cases[] = {
      {"esc", 0x1B, 0x01, kKeyEscape},
      {"enter", 0x0D, 0x1C, kKeyEnter},
      {"a", 'A', 0x1E, 'a'},
      {"1", '1', 0x02, '1'},
      {"0", '0', 0x0B, '0'},
  };
  for (const Case& c : cases) {
    std::vector<INPUT_RECORD> events;
    ASSERT_TRUE(NamedKeyEvents(c.name, events)) << c.name;
    ASSERT_EQ(events.size(), 2u) << c.name;
    EXPECT_EQ(events[0].EventType, KEY_EVENT) << c.name;
    EXPECT_EQ(events[0].Event.KeyEvent.wVirtualKeyCode, c.virtualKey) << c.name;
    EXPECT_EQ(events[0].Event.KeyEvent.wVirtualScanCode, c.scanCode) << c.name;
    EXPECT_EQ(events[0].Event.KeyEvent.wRepeatCount, 1) << c.name;
    EXPECT_EQ(Pressed(events), std::vector<int>{c.key}) << c.name;
  }
  for (const char* refused : {"", "f7", "ab", "escape", "-"}) {
    std::vector<INPUT_RECORD> events;
    EXPECT_FALSE(NamedKeyEvents(refused, events)) << refused;
    EXPECT_TRUE(events.empty()) << refused;
  }
}

}  // namespace
}  // namespace testhost
