// A recording fake of the host's services for the unit tests. Each call the module makes
// becomes one line of the trace, so that a test compares a whole request at once.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform.h"

struct FakeHost {
  std::vector<std::string> trace;

  // The dialog items ShowDialog was last given, as raw bytes (548 a item).
  std::vector<unsigned char> dialogItems;

  // What ShowDialog answers: the index of the closing item and the text typed into the
  // edit item (item 2).
  int32_t dialogResult = 2;
  std::string typed;
  // Fill all 512 bytes of the edit field with `typed` repeated, and no terminator.
  bool fillWholeField = false;

  // The active panel that GetActivePanelInfo describes.
  bool pluginPanel = false;
  std::vector<std::string> panelNames;  // ".." first, as the host lists them
  int32_t currentItem = 0;
  int32_t topItem = 0;
  // Re-read the panel from the current folder at UpdateActivePanel.
  bool panelFromFolder = false;

  // Message texts: number N reads "mN" unless set here; one with counts has a '%' for
  // each, "% m12" (and "% m9 %" for the paths done of those named).
  std::vector<std::string> messages;

  // What ShowMessage answers for a message with buttons, in turn; 0 (the first button)
  // once none is left. A message without buttons answers -1 and takes none.
  std::deque<int32_t> answers;
  // Called at every ShowMessage, after its line is traced.
  std::function<void()> onMessage;

  // Fills HostServices with this fake's services, module number 7 and `rootKey`.
  void Install(const char* rootKey = "Software\\Host\\Plugins");
};

// The folder listing a real host would show for the current folder: ".." then the
// entries in name order.
std::vector<std::string> ListCurrentFolder();

// A key's press (or release) as the console input holds it.
INPUT_RECORD KeyEvent(WORD code, bool down = true);

// Builders of the lines the fake traces.
namespace fake_trace {

extern const std::string panelInfo;  // GetActivePanelInfo
extern const std::string dialog;     // the make-folder dialog shown
extern const std::string save;       // the screen saved
extern const std::string restore;    // and restored, by the handle the fake hands out
extern const std::string updateActive;  // the refresh's first panel command
extern const std::string updateOther;
extern const std::string redrawOther;  // the last call of a refresh

// A creation failure: the name, and the code the last-error value held.
std::string Failure(const std::string& name, int error);
// Whether `line` is a creation failure; its name and code.
bool IsFailure(const std::string& line, std::string* name, int* error);
// A one-line warning with message `message`.
std::string Warning(int message);
// The question Esc asks, with its counts line ("5 m19 20, 5 m22": 5 of 20 paths done,
// 5 folders made, in the forms the counts take).
std::string Question(const std::string& counts);
bool IsQuestion(const std::string& line);
// A progress message, which has no buttons.
bool IsProgress(const std::string& line);
// The summary of failures counted without being shown: "COUNT m16" (in the form the count
// takes), the first of them and its code.
std::string Summary(int count, const std::string& name, int error);
// Any line that is a message the module has: the warnings, a failure, the summary,
// progress, the question.
bool IsModuleMessage(const std::string& line);
// The refresh's redraw of the active panel; the cursor a redraw line gives, or -1.
std::string Redraw(int current, int top);
int RedrawnCurrent(const std::string& line);

}  // namespace fake_trace
