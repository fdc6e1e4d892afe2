#include "run.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "drawing.h"
#include "host_platform.h"
#include "host_state.h"
#include "keys.h"
#include "language.h"
#include "panel.h"
#include "services.h"
#include "setup.h"
#include "stdcall_call.h"

namespace testhost {

// ---- the calls into the module ---------------------------------------------------------------

std::string StackResult(int32_t delta) {
  // A __stdcall function pops its own arguments, so a difference means the module's export takes
  // another number of arguments, or another calling convention, than the host used. One 32-bit
  // argument too many or too few is 4 bytes.
  return delta == 0 ? "stack=ok" : Format("STACK MISMATCH delta=%d", delta);
}

// Kept outside the functions so that it outlives the SetStartupInfo call. Its rootKey points into
// host.module.rootKey, so that string must not change once the record is filled.
HostStartupRecord startupRecord;

// The trap of the Nth slot after the services the module calls.
template <int N>
void* Trap() {
  // The slot's offset is a template argument, so each slot gets a function of its own that knows
  // which one was called: N=0 is offset 300, N=8 is 332.
  return reinterpret_cast<void*>(&UnexpectedService<kMoreServicesOffset + 4 * N>);
}

// Needs host.module.rootKey in its final form, because only the address of its characters goes
// into the record.
void FillStartupRecord(const std::string& modulePath) {
  // Also leaves the last nine of the eighteen moreServices slots null, those beyond the bytes the
  // module keeps.
  std::memset(&startupRecord, 0, sizeof startupRecord);
  startupRecord.structSize = sizeof startupRecord;
  std::snprintf(startupRecord.moduleName, sizeof startupRecord.moduleName, "%s", modulePath.c_str());
  startupRecord.moduleNumber = kModuleNumber;
  startupRecord.rootKey = host.module.rootKey.c_str();
  startupRecord.menu = reinterpret_cast<void*>(&UnexpectedService<kMenuServiceOffset>);
  startupRecord.showDialog = reinterpret_cast<void*>(&ShowDialog);
  startupRecord.showMessage = reinterpret_cast<void*>(&ShowMessage);
  startupRecord.lookupMessage = reinterpret_cast<void*>(&LookupMessage);
  startupRecord.panelControl = reinterpret_cast<void*>(&PanelControl);
  startupRecord.saveScreenArea = reinterpret_cast<void*>(&SaveScreenArea);
  startupRecord.restoreScreenArea = reinterpret_cast<void*>(&RestoreScreenArea);
  // The slots up to the 336 bytes the module keeps.
  void* traps[] = {Trap<0>(), Trap<1>(), Trap<2>(), Trap<3>(), Trap<4>(),
                   Trap<5>(), Trap<6>(), Trap<7>(), Trap<8>()};
  // 300 + 9 * 4 = 336: adding or removing a trap without adjusting the record stops the build.
  static_assert(kMoreServicesOffset + sizeof traps == 336, "every slot the module keeps");
  for (size_t i = 0; i < sizeof traps / sizeof traps[0]; ++i) startupRecord.moreServices[i] = traps[i];
}

void CallSetStartupInfo(const Module& module) {
  Trace("> SetStartupInfo");
  // The record belongs to the host, so a copy is compared after the call to catch a module that
  // writes into it.
  HostStartupRecord before = startupRecord;
  uint32_t arguments[] = {static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&startupRecord))};
  int32_t delta = 0;
  CallStdcall(module.setStartupInfo, arguments, 1, &delta);
  bool unchanged = std::memcmp(&before, &startupRecord, sizeof before) == 0;
  std::string line = "< SetStartupInfo " + StackResult(delta) + (unchanged ? "" : " RECORD CHANGED");
  delta == 0 && unchanged ? Trace(line) : Flag(line);
}

void CallGetPluginInfo(const Module& module) {
  Trace("> GetPluginInfo");
  HostPluginInfoRecord info;
  // A pattern instead of zeros, so that a field the module set to 0 can be told from one it never
  // wrote, which the trace shows as "kept".
  std::memset(&info, 0xA5, sizeof info);
  uint32_t arguments[] = {static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&info))};
  int32_t delta = 0;
  CallStdcall(module.getPluginInfo, arguments, 1, &delta);
  auto word = [](uint32_t value) { return value == 0xA5A5A5A5u ? std::string("kept") : std::to_string(value); };
  std::string list = "null";
  std::string entries;
  // An untouched pointer still holds the pattern and must not be followed; it is traced as "null",
  // like a real null.
  if (info.menuStringList != nullptr && info.menuStringList != reinterpret_cast<const char* const*>(0xA5A5A5A5u)) {
    const char* key = reinterpret_cast<const char*>(info.menuStringList);
    // Lists are numbered by address, so the trace shows whether a second call returned the same
    // list without printing an address that varies between runs. The right side is evaluated
    // first, so the first list finds size 0 and becomes L1.
    if (!host.module.menuLists.count(key)) host.module.menuLists[key] = static_cast<int>(host.module.menuLists.size()) + 1;
    list = "L" + std::to_string(host.module.menuLists[key]);
    // Reads 16 entries at most, however large the count. An untouched count is negative as a
    // signed number, so no entry is read.
    for (int32_t i = 0; i < info.menuStringCount && i < 16; ++i)
      entries += (i ? "," : "") + TextArgument(info.menuStringList[i]);
    list += "[" + entries + "]";
  }
  std::string line = Format("< GetPluginInfo size=%s w4=%s w8=%s w12=%s n16=%s list=%s n24=%s w28=%s n32=%s w36=%s %s",
               word(info.structSize).c_str(), word(info.word4).c_str(), word(info.word8).c_str(),
               word(info.list12).c_str(), word(info.count16).c_str(), list.c_str(),
               word(static_cast<uint32_t>(info.menuStringCount)).c_str(), word(info.list28).c_str(),
               word(info.count32).c_str(), word(info.word36).c_str(), StackResult(delta).c_str());
  delta == 0 ? Trace(line) : Flag(line);
}

std::string EventText(const INPUT_RECORD& event) {
  // The interactive form is shorter and names just the keys listed here, others by their code.
  // Both forms must start with "ConsoleInput ", because RunInteractive picks these lines out of
  // the trace by that prefix.
  if (host.terminal.interactive && event.EventType == KEY_EVENT) {
    const KEY_EVENT_RECORD& key = event.Event.KeyEvent;
    std::string name = key.wVirtualKeyCode == VK_OEM_PERIOD ? "."
                       : key.wVirtualKeyCode == VK_F7       ? "F7"
                       : key.wVirtualKeyCode == VK_ESCAPE   ? "Esc"
                                                            : Hex(key.wVirtualKeyCode);
    std::string event_text = Format("ConsoleInput %s%s %s",
                                    key.dwControlKeyState & LEFT_CTRL_PRESSED ? "Ctrl+" : "",
                                    name.c_str(), key.bKeyDown ? "down" : "up");
    return event_text;
  }
  if (event.EventType != KEY_EVENT) return Format("ConsoleInput event type=%u", event.EventType);
  const KEY_EVENT_RECORD& key = event.Event.KeyEvent;
  return Format("ConsoleInput key down=%d vk=%s scan=%s char=%d ctrl=%s", key.bKeyDown,
                Hex(key.wVirtualKeyCode).c_str(), Hex(key.wVirtualScanCode).c_str(),
                static_cast<unsigned char>(key.uChar.AsciiChar), Hex(key.dwControlKeyState).c_str());
}

// The setup's keys, typed once: before the first request.
void TypeSetupKeys() {
  for (const std::string& name : host.setup.keys) {
    std::vector<INPUT_RECORD> events;
    NamedKeyEvents(name, events);
    WriteConsoleEvents(events) ? Trace("Typed " + name) : Flag("Typed " + name + ": NO CONSOLE to type into");
  }
  host.setup.keys.clear();
}

void CallOpenPlugin(const Module& module) {
  // Has to come before the typing, or it would throw the setup's keys away. It also keeps older
  // input out of the events read back below.
  FlushConsoleInput();
  TypeSetupKeys();
  // Raw mode lasts for the module's call only; ShowDialog leaves it for a while to read a line.
  if (host.terminal.interactive) SetKeyboardRaw(true);
  Trace("> OpenPlugin 1 0");
  uint32_t arguments[] = {1, 0};
  int32_t delta = 0;
  uint32_t result = CallStdcall(module.openPlugin, arguments, 2, &delta);
  if (host.terminal.interactive) SetKeyboardRaw(false);
  std::string line = Format("< OpenPlugin -> %d %s", static_cast<int32_t>(result), StackResult(delta).c_str());
  delta == 0 ? Trace(line) : Flag(line);
  // What the module queued into the console input, as the host reads it next.
  bool available = false;
  std::vector<INPUT_RECORD> events = ReadConsoleEvents(available);
  if (!available) Trace("# no console: the input events cannot be read back");
  for (const INPUT_RECORD& event : events) Trace(EventText(event));
  // RestoreScreenArea removes a handle from this set, so whatever is left was saved and never
  // restored. Clearing it keeps a later OpenPlugin from being blamed for the same handles.
  if (!host.screens.open.empty()) Flag(Format("SCREEN NOT RESTORED (%zu)", host.screens.open.size()));
  host.screens.open.clear();
}

// Run at the start of both modes, so that list numbers and screen handles count from 1 again. The
// setup is not touched here; the callers replace it themselves.
void ResetHost() {
  host.log.lines.clear();
  host.log.problems.clear();
  host.panel.entries.clear();
  host.panel.records.clear();
  host.panel.current = 0;
  host.panel.top = 0;
  host.screens.saved = 0;
  host.screens.open.clear();
  host.module.menuLists.clear();
}

// Applies the setup's registry values and folders, reads the panel, loads the module and
// makes the calls. False when the setup itself failed.
bool RunCalls(const std::string& modulePath) {
  const Setup& setup = host.setup;
  Trace("# host codepages " + CodePages());
  if (terminalEventsDropped)
    Trace(Format("# %d console input events of the terminal dropped at the start", terminalEventsDropped));
  ClearRegistry(setup.name);
  host.module.rootKey = CaseRegistryPath(setup.name) + "\\" + setup.rootKey;
  for (const RegistryValue& value : setup.values)
    if (!SetRegistryValue(setup.name, value)) {
      Trace("SETUP FAILED: registry value " + Escaped(value.key + "\\" + value.name));
      return false;
    }
  if (!PrepareFolders(setup)) {
    Trace("SETUP FAILED: folders");
    return false;
  }
  if (!UseClock(setup.fakeClock, setup.clockStart, setup.clockStep))
    Trace("# clock: the real one (a fake clock is the Linux build's)");
  if (!UseConsoleColumns(setup.columns))
    Trace("# console: the real one (a console of given columns is the Linux build's)");
  ReadPanel();
  host.panel.current = std::clamp<int32_t>(setup.cursor, 0, static_cast<int32_t>(host.panel.entries.size()) - 1);
  host.panel.top = setup.top;
  Module module;
  if (!LoadModule(modulePath, module)) return true;
  FillStartupRecord(modulePath);
  for (const std::string& call : setup.calls) {
    if (call == "SetStartupInfo")
      CallSetStartupInfo(module);
    else if (call == "GetPluginInfo")
      CallGetPluginInfo(module);
    else if (call == "OpenPlugin")
      CallOpenPlugin(module);
    else
      Flag("UNKNOWN CALL " + call);
  }
  UnloadModule(module);
  ClearRegistry(setup.name);
  return true;
}

// ---- scripted mode -----------------------------------------------------------------------------

int RunCase(const std::string& caseFolder, const std::string& modulePath) {
  ResetHost();
#ifdef _WIN32
  const std::string separator = "\\";
#else
  const std::string separator = "/";
#endif
  host.log.path = caseFolder + separator + "trace.txt";
  host.setup = Setup();
  if (!ReadSetup(caseFolder + separator + "setup.txt", host.setup)) {
    Trace("SETUP FAILED: cannot read setup.txt");
    WriteTrace();
    return 1;
  }
  if (host.setup.name.empty()) host.setup.name = "case";
  std::string work = caseFolder + separator + "work";
  MakeFolder(work);
  if (!ChangeFolder(work)) {
    Trace("SETUP FAILED: cannot enter " + work);
    WriteTrace();
    return 1;
  }
  // A case's own language for this case only. The texts handed out stay where they are,
  // in the buffers the moves take along, for a module that keeps one.
  static std::vector<std::vector<std::string>> retired;
  std::vector<std::string> texts = std::move(host.language.messages);
  host.language.messages.clear();
  bool ownLanguage = !host.setup.language.empty();
  if (ownLanguage && !LoadLanguage(caseFolder + separator + host.setup.language)) {
    host.language.messages = std::move(texts);
    Trace("SETUP FAILED: cannot read " + host.setup.language);
    WriteTrace();
    return 1;
  }
  if (!ownLanguage) host.language.messages = std::move(texts);
  bool ok = RunCalls(modulePath);
  std::string tree;
  for (const std::string& line : Tree()) tree += Escaped(line) + "\n";
  ChangeFolder(caseFolder);
  WriteFile(caseFolder + separator + "tree.txt", tree);
  WriteTrace();
  if (ownLanguage) {
    retired.push_back(std::move(host.language.messages));
    host.language.messages = std::move(texts);
  }
  return ok ? 0 : 1;
}

// ---- interactive mode --------------------------------------------------------------------------

// The folders that are in `after` and not in `before`, as an indented tree, each below the
// folder it was made in (marked when that folder was there before). A long list is cut.
std::string FoldersMade(const std::vector<std::string>& before, const std::vector<std::string>& after) {
  // Relies on Tree's byte order, which puts a folder before its contents and keeps them together.
  // With "a/" there before and "a/b/" and "a/b/c/" new, "a/" is passed over at first, then added
  // as "a  (was there)" when "a/b/" needs it; "b" and "c" follow, indented by 4 and 6 spaces, and
  // the count is 2.
  const size_t shown = 20;  // lines
  std::set<std::string> old(before.begin(), before.end());
  std::set<std::string> listed;
  std::vector<std::string> lines;
  size_t made = 0;
  auto add = [&](const std::string& path, const std::string& note) {
    std::string name = path.substr(0, path.size() - 1);  // without its '/'
    size_t depth = std::count(name.begin(), name.end(), '/');
    size_t slash = name.rfind('/');
    lines.push_back(std::string(2 * depth + 2, ' ') + (slash == std::string::npos ? name : name.substr(slash + 1)) +
                    note);
    listed.insert(path);
  };
  for (const std::string& path : after) {
    if (old.count(path) || path.back() != '/') continue;
    // Visits each parent from the outside in and stops at the slash that ends the path. For "a/b/"
    // the slash at 1 gives "a/", and the one at 3 is the last character.
    for (size_t slash = path.find('/'); slash + 1 < path.size(); slash = path.find('/', slash + 1)) {
      std::string parent = path.substr(0, slash + 1);
      if (!listed.count(parent)) add(parent, "  (was there)");
    }
    add(path, "");
    ++made;
  }
  if (made == 0) return "No folder was made in the panel's folder.\n";
  std::string out = "Folders made (" + Count(made) + "):\n";
  for (size_t i = 0; i < lines.size() && i < shown; ++i) out += lines[i] + "\n";
  // Lines include the parents that were there before, so this number can differ from the folders
  // made minus those shown.
  if (lines.size() > shown) out += "  ... and " + Count(lines.size() - shown) + " more\n";
  return out;
}

// Returns 2 when the setup file cannot be read and 1 when applying it failed. Without a setup file
// the defaults below are used.
int RunInteractive(const std::string& modulePath, const std::string& setupPath, const std::string& tracePath) {
  ResetHost();
  host.terminal.interactive = true;
  host.log.path = tracePath;
  host.setup = Setup();
  if (!setupPath.empty() && !ReadSetup(setupPath, host.setup)) {
    std::fprintf(stderr, "testhost: cannot read %s\n", setupPath.c_str());
    return 2;
  }
  if (host.setup.name.empty()) host.setup.name = "interactive";
  if (host.setup.calls.empty()) host.setup.calls = {"SetStartupInfo", "OpenPlugin"};
  RootDrivesAtCurrentFolder();
  // Taken before RunCalls, so that the difference to the tree afterwards is what the run made.
  std::vector<std::string> before = Tree();
  if (!RunCalls(modulePath)) {
    std::fprintf(stderr, "testhost: the setup failed\n");
    WriteTrace();
    return 1;
  }
  for (const std::string& line : host.log.problems) Draw("host: " + line + "\n");
  if (host.setup.pluginPanel) {
    Draw("The panel is another plug-in's: the module queued keys, which the host reads next:\n");
    // 13 is the length of "ConsoleInput ", the prefix EventText gives each event.
    for (const std::string& line : host.log.lines)
      if (line.compare(0, 13, "ConsoleInput ") == 0) Draw("  " + line.substr(13) + "\n");
  }
  Draw("\n");
  Draw(FoldersMade(before, Tree()));
  WriteTrace();
  return 0;
}

}  // namespace testhost
