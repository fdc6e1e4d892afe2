// The host's state for a run, the texts of its trace, and the trace file.
#pragma once

#include <cstdint>
#include <cstdio>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "escapes.h"
#include "records.h"

namespace testhost {

const int32_t kModuleNumber = 1097;
const uint32_t kNoPanel = 0xFFFFFFFFu;
const char* const kRegistryBase = "Software\\DorvikTestHost";

// ---- texts in the trace --------------------------------------------------------------

// Bytes outside the printable ASCII range, and '<' itself, are written as <NN> (hex).
using host_files::Escaped;
using host_files::Quoted;
using host_files::Unescaped;
std::string Format(const char* format, ...);
std::string Hex(uint32_t value);
// A count as people read it: 12,345.
std::string Count(size_t value);

// ---- files ---------------------------------------------------------------------------

// A file closed by its owner.
using File = std::unique_ptr<FILE, int (*)(FILE*)>;
File OpenFile(const std::string& path, const char* mode);

// ---- the host's state ------------------------------------------------------------------

struct Entry {
  std::string name;
  bool folder = false;
};

struct Answer {
  int32_t index = 2;
  std::string text;
};

// The type of a registry "value" that makes only its key.
const uint32_t kKeyOnly = 0xFFFFFFFFu;

struct RegistryValue {
  std::string key;  // below the case's registry base
  std::string name;
  uint32_t type = 0;
  std::string bytes;
};

struct Setup {
  std::string name;
  std::string rootKey = "Plugins";  // below the case's registry base
  std::vector<RegistryValue> values;
  bool pluginPanel = false;
  int32_t cursor = 0;
  int32_t top = 0;
  std::vector<Entry> before;        // folders and files made before the module is loaded
  std::vector<std::string> calls;
  std::deque<Answer> answers;
  std::deque<int32_t> messageAnswers;  // what messages with buttons return, in order
  std::vector<std::string> keys;       // typed into the console input before the first OpenPlugin
  bool fakeClock = false;              // the Linux build only: GetTickCount advances per call
  uint32_t clockStart = 0, clockStep = 0;
  std::string language;  // a language file in the case's folder for this case, or empty
  int32_t columns = 0;   // the Linux build only: the module's console this wide; 0: as it is
};

// The trace of every call, and where it goes.
struct TraceLog {
  std::vector<std::string> lines;
  std::vector<std::string> problems;  // the lines that show a fault, for the interactive mode
  std::string path;                   // where it is written, also when the run ends early
};

// The interactive mode's terminal: where it draws and what it reads.
struct Terminal {
  bool interactive = false;
  File file{nullptr, std::fclose};  // --display, when given
  FILE* display = stdout;   // the file, or standard output
  std::string presetText;   // the text typed into the dialog, when given
  bool hasPresetText = false;
  bool keyboard = true;     // keys can be read; without, a message takes its first button
};

// The module's language file.
struct Language {
  std::vector<std::string> messages;  // its texts, by number
  std::string noMessage;              // what an unknown number gets
};

// The active panel as last read: ".." first, then the folder's entries.
struct Panel {
  std::vector<Entry> entries;
  int32_t current = 0;
  int32_t top = 0;
  std::deque<std::vector<HostPanelItemRecord>> records;  // handed out, kept for the whole run
};

// The screen areas SaveScreenArea handed out and RestoreScreenArea has not taken back.
struct Screens {
  int saved = 0;
  std::set<uint32_t> open;
};

// What the host hands the module and keeps of what it gets back.
struct ModuleSide {
  std::string rootKey;                    // the full path in the start-up record
  std::map<const char*, int> menuLists;   // menu string lists seen, numbered from 1
  std::vector<std::string> sandboxRoots;  // ./try: the module makes folders only below these
};

struct Host {
  TraceLog log;
  Terminal terminal;
  Language language;
  Setup setup;
  Panel panel;
  Screens screens;
  ModuleSide module;
};

extern Host host;

void Trace(const std::string& line);
// Traces a line that shows a fault of the module or of the run, and keeps it among the
// problems that the interactive mode points out.
void Flag(const std::string& line);

extern int terminalEventsDropped;  // console input of the terminal itself, dropped at the start

bool WriteFile(const std::string& path, const std::string& content);
void WriteTrace();

// Ends the run at once with `status`, keeping the trace so far.
[[noreturn]] void Abandon(const std::string& why, int status = 3);

}  // namespace testhost
