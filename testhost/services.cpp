/*
 * Answers the calls the module makes back into its host. Each service traces its arguments, works
 * on the shared host state and returns a result; dialogs and messages take theirs from the setup's
 * queues in a scripted run, or from the user in an interactive one. Each service also reads the
 * last-error value first and puts it back last, so that the host's own tracing, drawing and folder
 * reading never show up in the module's error handling. A new service has to keep that frame, with
 * no return in between.
 */
#include "services.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "drawing.h"
#include "host_platform.h"
#include "host_state.h"
#include "keys.h"
#include "language.h"
#include "panel.h"

namespace testhost {

// The screen handles SaveScreenArea hands out count up from here; the trace names them
// h1, h2...
const uint32_t kFirstScreenHandle = 0x5C000000u;

// ---- the services, each __stdcall --------------------------------------------------------------

int32_t WINAPI ShowDialog(int32_t moduleNumber, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                          const char* helpTopic, void* itemsAddress, int32_t count) {
  // The items are the module's own array, and the typed text is written back into it, into the
  // first edit field. The result is the answer's index, or -1 when the dialog was closed.
  DWORD error = LastError();
  std::string call = Format("ShowDialog%s rect=%d,%d,%d,%d help=%s count=%d", ModuleArgument(moduleNumber).c_str(),
                            x1, y1, x2, y2, TextArgument(helpTopic).c_str(), count);
  moduleNumber == kModuleNumber ? Trace(call) : Flag(call);
  auto* items = static_cast<HostDialogItemRecord*>(itemsAddress);
  int32_t edit = -1;
  for (int32_t i = 0; i < count && i < 64; ++i) {
    const HostDialogItemRecord& item = items[i];
    std::string selected = Hex(item.selected);
    // The lowest 64 KB of a Windows process hold no data, so a smaller value cannot be a name's
    // address and is printed as a number.
    if ((item.flags & kDialogHistoryFlag) && item.selected >= 0x10000)  // an address, not a number
      selected = Quoted(reinterpret_cast<const char*>(static_cast<uintptr_t>(item.selected)));
    // The search stops at the field's 512 bytes. A text without a terminator gives length 512, is
    // printed up to there and has its line flagged.
    size_t length = strnlen(item.text, sizeof item.text);
    (length == sizeof item.text ? Flag : Trace)(Format("  item%d type=%d x1=%d y1=%d x2=%d y2=%d focus=%d selected=%s flags=%s default=%d "
                 "text=%s%s",
                 i, item.type, item.x1, item.y1, item.x2, item.y2, item.focus, selected.c_str(),
                 Hex(item.flags).c_str(), item.defaultButton,
                 Quoted(std::string(item.text, length)).c_str(),
                 length == sizeof item.text ? " UNTERMINATED" : ""));
    if (item.type == kDialogEditItem && edit < 0) edit = i;
  }
  Answer answer;
  if (host.terminal.interactive) {
    // A corner that is not positive gets a default size, 76 by 6.
    int32_t width = x2 > 0 ? x2 : 76, height = y2 > 0 ? y2 : 6;
    // The preset text serves one dialog: the flag is cleared below, so the next dialog asks the
    // user.
    if (host.terminal.hasPresetText) {
      if (edit >= 0) {
        // Written before the drawing, so that the box shows the text as if it had been typed.
        std::snprintf(items[edit].text, sizeof items[edit].text, "%s", host.terminal.presetText.c_str());
      }
      DrawDialog(width, height, items, count);
      Draw("(the text is typed, then Enter)\n\n");
      answer.text = host.terminal.presetText;
      host.terminal.hasPresetText = false;
    } else {
      DrawDialog(width, height, items, count);
#ifdef _WIN32
      Draw("Type the folder name and press Enter (Enter alone closes it with nothing typed):\n> ");
#else
      Draw("Type the folder name and press Enter (Ctrl-D closes the dialog as Escape does):\n> ");
#endif
      char line[1024];
      SetKeyboardRaw(false);  // a line, typed with echo and editing
      bool got = std::fgets(line, sizeof line, stdin) != nullptr;
      SettleConsoleInput();  // the rest of the keys that typed the line
      SetKeyboardRaw(true);
      // The end of the input counts as Escape.
      if (!got) {
        answer.index = -1;
      } else {
        std::string text = line;
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
        // With line input an Escape key can arrive as a character in the text, so a line starting
        // with one closes the dialog.
        if (!text.empty() && text[0] == '\x1b') answer.index = -1;
        answer.text = text;
      }
      Draw(answer.index < 0 ? "\n(the dialog is closed as by Escape)\n\n" : "\n");
    }
  } else if (!host.setup.answers.empty()) {
    // Answers are used up in order: the second dialog of a run gets the setup's second answer.
    answer = host.setup.answers.front();
    host.setup.answers.pop_front();
  } else {
    Trace("  NO ANSWER LEFT: closed with Escape");
    answer.index = -1;
  }
  // A closed dialog leaves the module's text as it was.
  if (answer.index >= 0 && edit >= 0) {
    // Cuts the answer to 511 characters and a terminator. The trace reads the field back, so it
    // shows what the module will see.
    std::snprintf(items[edit].text, sizeof items[edit].text, "%s", answer.text.c_str());
    Trace(Format("  -> %d typed=%s", answer.index, Quoted(items[edit].text).c_str()));
  } else {
    Trace(Format("  -> %d", answer.index));
  }
  SetLastErrorValue(error);
  return answer.index;
}

namespace {

// A message with buttons in the interactive mode: the box, then a key picks the answer.
int32_t AskInteractively(uint32_t flags, DWORD error, const char* const* items, int32_t count,
                         int32_t buttons) {
  // Item 0 is the title, the last `buttons` items are the buttons, and the text lies between. With
  // count 5 and buttons 2, items 1 and 2 are text, and items 3 and 4 are answers 0 and 1.
  auto item = [&](int32_t i) { return std::string(items[i] ? items[i] : ""); };
  // At least 1, so that the title is never taken for a button, even when `buttons` equals `count`.
  int32_t textCount = std::max(count - buttons, 1);
  std::vector<std::string> lines;
  for (int32_t i = 1; i < textCount; ++i) lines.push_back(item(i));
  // Uses the value ShowMessage read on entry, because the current one may have changed since.
  if (flags & kMessageErrorText) lines.push_back(ErrorDescription(error) + Format(" (%u)", error));
  std::vector<std::string> names;
  for (int32_t i = textCount; i < count; ++i) names.push_back(item(i));
  std::string buttonRow;
  for (size_t i = 0; i < names.size(); ++i)
    buttonRow += (i ? " " : "") +
                 (names.size() == 1 ? "[ " + names[i] + " ]" : Format("[%zu %s]", i + 1, names[i].c_str()));
  DrawBox(item(0), lines, buttonRow);
  // Nobody can press a key here, so the first button is taken instead of waiting for ever.
  if (!host.terminal.keyboard || names.empty()) {
    Draw("(no keyboard: the first button)\n\n");
    return 0;
  }
  Draw(names.size() == 1 ? "Enter: " + names[0] + ", Esc: close  "
                         : Format("Enter: %s, 1-%zu: a button, Esc: close  ", names[0].c_str(), names.size()));
  int32_t answer = 0;
  for (;;) {
    int key = ReadKey();
    // A negative key ends the wait with the first button, as Enter does.
    if (key == kKeyEnter || key < 0) break;
    if (key == kKeyEscape) {
      answer = -1;
      break;
    }
    // With three buttons the keys 1 to 3 give 0 to 2; keys without a meaning are passed over.
    if (key >= '1' && key < '1' + static_cast<int>(names.size())) {
      answer = key - '1';
      break;
    }
  }
  Draw(answer < 0 ? "-> closed\n\n" : "-> " + names[answer] + "\n\n");
  return answer;
}

}  // namespace

// Without buttons the call returns 0 at once and uses up no answer. With buttons the answer comes
// from the user or from the setup's messageAnswers. When that queue is empty the result is 0, the
// first button, whereas ShowDialog closes with -1.
int32_t WINAPI ShowMessage(int32_t moduleNumber, uint32_t flags, const char* helpTopic,
                           const char* const* items, int32_t count, int32_t buttons) {
  DWORD error = LastError();  // first of all: the code the host describes
  std::string line = Format("ShowMessage%s flags=%u help=%s items=", ModuleArgument(moduleNumber).c_str(),
                            flags, TextArgument(helpTopic).c_str());
  for (int32_t i = 0; i < count && i < 64; ++i) line += (i ? "," : "") + TextArgument(items[i]);
  line += Format(" count=%d buttons=%d", count, buttons);
  if (flags & kMessageErrorText) line += Format(" lasterror=%u", error);
  moduleNumber == kModuleNumber ? Trace(line) : Flag(line);
  int32_t answer = 0;
  // Drawing reads the items directly, so it needs an array with at least the title in it.
  bool drawable = host.terminal.interactive && count > 0 && items;
  if (buttons <= 0) {
    // Drawn, and back at once: the module goes on while it shows.
    if (drawable) {
      std::vector<std::string> parts;
      for (int32_t i = 1; i < count; ++i) {
        std::string part = items[i] ? items[i] : "";
        // For a text of spaces only, nothing is found, and npos + 1 wraps round to 0, so the whole
        // text is erased.
        part.erase(part.find_last_not_of(' ') + 1);  // a box's padding
        parts.push_back(part);
      }
      DrawStatus(parts);
    }
  } else if (drawable) {
    answer = AskInteractively(flags, error, items, count, std::min(buttons, count));
    Trace(Format("  -> %d", answer));
  } else if (!host.terminal.interactive && !host.setup.messageAnswers.empty()) {
    answer = host.setup.messageAnswers.front();
    host.setup.messageAnswers.pop_front();
    Trace(Format("  -> %d", answer));
  } else {
    Trace("  -> 0 (no answer left)");
  }
  SetLastErrorValue(error);
  return answer;
}

// The result points into the host's language table, so it belongs to the host and holds only while
// that table is unchanged. A number outside the table is flagged and gets the noMessage text,
// never null.
const char* WINAPI LookupMessage(int32_t moduleNumber, int32_t number) {
  DWORD error = LastError();
  std::string call = Format("LookupMessage%s %d", ModuleArgument(moduleNumber).c_str(), number);
  moduleNumber == kModuleNumber ? Trace(call) : Flag(call);
  const char* text = host.language.noMessage.c_str();
  if (number >= 0 && number < static_cast<int32_t>(host.language.messages.size()))
    text = host.language.messages[number].c_str();
  else
    Flag("  -> no such message");
  SetLastErrorValue(error);  // a lookup leaves the last-error value alone
  return text;
}

// The result is 1 for every command, even an unknown one or a redraw without a record; such calls
// show only as flagged lines.
int32_t WINAPI PanelControl(void* panel, int32_t command, void* parameter) {
  DWORD error = LastError();
  uint32_t handle = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(panel));
  std::string prefix = "PanelControl" + (handle == kNoPanel ? std::string() : " panel=" + Hex(handle) + "!");
  uint32_t value = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(parameter));
  // Chosen once for all commands, so that a wrong panel value flags the line whichever command
  // came with it.
  void (*trace)(const std::string&) = handle == kNoPanel ? Trace : Flag;
  switch (command) {
    case kGetActivePanelInfo: {
      auto* info = static_cast<HostPanelInfoRecord*>(parameter);
      // Clears the full 496 bytes, so the module must pass a whole record. Fields not set below
      // read as 0.
      std::memset(info, 0, sizeof *info);
      // Each call adds an array of its own instead of refilling the last one, so entries the
      // module still holds from an earlier call are not overwritten.
      host.panel.records.emplace_back(host.panel.entries.size());
      std::vector<HostPanelItemRecord>& records = host.panel.records.back();
      for (size_t i = 0; i < host.panel.entries.size(); ++i) {
        std::memset(&records[i], 0, sizeof records[i]);
        records[i].fileAttributes = host.panel.entries[i].folder ? kAttributeFolder : kAttributeArchive;
        std::snprintf(records[i].fileName, sizeof records[i].fileName, "%s",
                      host.panel.entries[i].name.c_str());
      }
      info->structSize = sizeof *info;
      info->plugin = host.setup.pluginPanel ? 1 : 0;
      info->visible = 1;
      info->focus = 1;
      info->items = records.data();
      info->itemCount = static_cast<int32_t>(records.size());
      info->currentItem = host.panel.current;
      info->topItem = host.panel.top;
      trace(Format("%s GetActivePanelInfo -> plugin=%d count=%d current=%d top=%d", prefix.c_str(),
                   info->plugin, info->itemCount, info->currentItem, info->topItem));
      break;
    }
    case kUpdateActivePanel:
    case kUpdateOtherPanel:
      // Values up to 65535 are printed as plain numbers, larger ones in hex, as an address would
      // be.
      trace(Format("%s %s %s", prefix.c_str(), command == kUpdateActivePanel ? "UpdateActivePanel" : "UpdateOtherPanel",
                   value <= 0xFFFF ? std::to_string(value).c_str() : Hex(value).c_str()));
      // Rereading is what lets a later GetActivePanelInfo show folders the module has just made.
      // The other panel is not modelled, so its update is only traced.
      if (command == kUpdateActivePanel) ReadPanel();
      break;
    case kRedrawActivePanel: {
      if (parameter == nullptr) {
        Flag(prefix + " RedrawActivePanel null");
        break;
      }
      auto* redraw = static_cast<HostPanelRedrawRecord*>(parameter);
      // Stored as given, with no check against the number of entries.
      host.panel.current = redraw->currentItem;
      host.panel.top = redraw->topItem;
      trace(Format("%s RedrawActivePanel current=%d top=%d %s", prefix.c_str(), redraw->currentItem,
                   redraw->topItem, PanelName(redraw->currentItem).c_str()));
      if (host.terminal.interactive) DrawPanel("redrawn");
      break;
    }
    case kRedrawOtherPanel:
      trace(prefix + " RedrawOtherPanel " + (parameter ? Hex(value) : "null"));
      break;
    default:
      Flag(Format("%s command=%d parameter=%s", prefix.c_str(), command, Hex(value).c_str()));
  }
  SetLastErrorValue(error);
  return 1;
}

void* WINAPI SaveScreenArea(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  DWORD error = LastError();
  // Counted up before use, so the first handle is 0x5C000001, traced as h1, and no handle is null.
  uint32_t handle = kFirstScreenHandle + static_cast<uint32_t>(++host.screens.saved);
  host.screens.open.insert(handle);
  Trace(Format("SaveScreenArea %d,%d,%d,%d -> h%d", x1, y1, x2, y2, host.screens.saved));
  SetLastErrorValue(error);
  return reinterpret_cast<void*>(static_cast<uintptr_t>(handle));
}

void WINAPI RestoreScreenArea(void* screen) {
  DWORD error = LastError();
  uint32_t handle = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(screen));
  // A handle can be restored once: a second try finds it gone from the set and is flagged, like a
  // handle never given out.
  if (host.screens.open.erase(handle))
    Trace(Format("RestoreScreenArea h%u", handle - kFirstScreenHandle));
  else
    Flag("RestoreScreenArea unknown " + Hex(handle) + "!");
  SetLastErrorValue(error);
}

}  // namespace testhost
