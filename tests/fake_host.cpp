#include "fake_host.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <filesystem>
#include <sstream>

#include "host_services.h"
#include "keys.h"
#include "numbers.h"

namespace {

// Not owned: the installed FakeHost must outlive every call to the services. A second Install
// redirects all of them to the newer fake.
FakeHost* active = nullptr;

// The panel's entries as the host hands them out; valid until the next listing.
std::vector<unsigned char> panelItems;

std::string Quoted(const char* text) { return text ? "\"" + std::string(text) + "\"" : "null"; }

// "mN", and "," between digit groups; a text with counts keeps its places for them: "% m9 %" for the paths done of
// those named, "% mN" for the others.
std::string DefaultMessage(int32_t number) {
  if (number == MsgDigitGroup) return ",";
  std::string name = "m" + std::to_string(number);
  for (int32_t form : {MsgPathsDone1, MsgPathsDone21, MsgPathsDone2, MsgPathsDone5})
    if (number == form) return "% " + name + " %";
  for (int32_t form : {MsgFoldersMade1, MsgFoldersMade21, MsgFoldersMade2, MsgFoldersMade5,
                       MsgNotMade1, MsgNotMade21, MsgNotMade2, MsgNotMade5})
    if (number == form) return "% " + name;
  return name;
}

// The last error is put back because growing or trimming the store may change it, and a caller may
// look up texts between a failed call and the ShowMessage that reports its code.
const char* WINAPI LookupMessage(int32_t, int32_t number) {
  // Every text handed out stays valid for a long while, as the host's do.
  static std::deque<std::string> handedOut;
  DWORD error = GetLastError();
  // The sign is tested before the cast, which would turn a negative number into a huge index.
  // Numbers outside the list get the default text; an entry set to an empty string is handed out
  // empty.
  bool known = number >= 0 && static_cast<size_t>(number) < active->messages.size();
  handedOut.push_back(known ? active->messages[number] : DefaultMessage(number));
  // Trimming happens at 100001 texts and leaves the newest 50001. A deque keeps its other elements
  // in place when the front is erased or the back grows, so pointers to the remaining texts stay
  // good; a vector would move them.
  if (handedOut.size() > 100000) handedOut.erase(handedOut.begin(), handedOut.begin() + 50000);
  SetLastError(error);
  return handedOut.back().c_str();
}

int32_t WINAPI ShowDialog(int32_t moduleNumber, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                          const char* help, void* items, int32_t count) {
  std::ostringstream line;
  line << "ShowDialog module=" << moduleNumber << " rect=" << x1 << "," << y1 << "," << x2 << ","
       << y2 << " help=" << Quoted(help) << " count=" << count;
  active->trace.push_back(line.str());
  const unsigned char* bytes = static_cast<const unsigned char*>(items);
  // Copied before the typed text goes in, so dialogItems shows what the caller passed. A negative
  // count copies nothing.
  active->dialogItems.assign(bytes, bytes + (count > 0 ? count : 0) * 548);
  if (count > 2) {
    // Item 2 starts at byte 1096 and its text 36 bytes further on; the 512 bytes of text end
    // exactly where the item does.
    char* edit = static_cast<char*>(items) + 2 * 548 + 36;
    if (active->fillWholeField) {
      // `typed` must not be empty here, as its size is the divisor. "ab" fills the field with
      // "abab..." to the last byte.
      for (size_t i = 0; i < 512; ++i) edit[i] = active->typed[i % active->typed.size()];
    } else {
      std::strncpy(edit, active->typed.c_str(), 511);
      edit[511] = 0;
    }
  }
  return active->dialogResult;
}

int32_t WINAPI ShowMessage(int32_t moduleNumber, uint32_t flags, const char* help,
                           const char* const* items, int32_t itemCount, int32_t buttons) {
  // Read before anything else, because building the line or running onMessage may change it; the
  // same value is put back at the end.
  DWORD error = GetLastError();
  std::ostringstream line;
  line << "ShowMessage module=" << moduleNumber << " flags=" << flags << " help=" << Quoted(help)
       << " items=";
  for (int32_t i = 0; i < itemCount; ++i) line << (i ? "|" : "") << (items[i] ? items[i] : "null");
  line << " buttons=" << buttons;
  if (flags & MsgFlagSystemError) line << " error=" << error;
  active->trace.push_back(line.str());
  // Runs before the answer is taken, so the callback can still queue the answer to this very
  // message.
  if (active->onMessage) active->onMessage();
  int32_t answer = buttons > 0 ? 0 : -1;
  if (buttons > 0 && !active->answers.empty()) {
    answer = active->answers.front();
    active->answers.pop_front();
  }
  SetLastError(error);
  return answer;
}

void FillPanelInfo(unsigned char* record) {
  std::vector<std::string>& names = active->panelNames;
  // The extra byte gives even an empty panel a non-null address. Zero filling also ends each name,
  // of which at most 259 bytes are copied.
  panelItems.assign(names.size() * 366 + 1, 0);
  for (size_t i = 0; i < names.size(); ++i)
    std::strncpy(reinterpret_cast<char*>(&panelItems[i * 366 + 44]), names[i].c_str(), 259);
  // The caller's record must hold 496 bytes. Fields not set below read as zero.
  std::memset(record, 0, 496);
  int32_t plugin = active->pluginPanel ? 1 : 0;
  uint32_t address = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(panelItems.data()));
  int32_t count = static_cast<int32_t>(names.size());
  std::memcpy(record + 4, &plugin, 4);
  std::memcpy(record + 24, &address, 4);
  std::memcpy(record + 28, &count, 4);
  std::memcpy(record + 40, &active->currentItem, 4);
  std::memcpy(record + 44, &active->topItem, 4);
}

int32_t WINAPI PanelControl(HANDLE panel, int32_t command, void* parameter) {
  std::ostringstream line;
  line << "PanelControl panel=" << static_cast<int32_t>(reinterpret_cast<intptr_t>(panel))
       << " command=" << command;
  if (command == GetActivePanelInfo) {
    // The folder is read at the moment the panel is asked about, so folders made since the last
    // listing appear. It replaces any panelNames a test has set.
    if (active->panelFromFolder) active->panelNames = ListCurrentFolder();
    FillPanelInfo(static_cast<unsigned char*>(parameter));
  } else if (command == RedrawActivePanel) {
    int32_t fields[2];
    std::memcpy(fields, parameter, 8);
    line << " current=" << fields[0] << " top=" << fields[1];
  } else {
    // The parameter is printed as a number and never followed, so a small value passed in place of
    // a pointer reads "param=1".
    line << " param=" << (parameter ? std::to_string(reinterpret_cast<uintptr_t>(parameter)) : "null");
  }
  active->trace.push_back(line.str());
  return 1;
}

HANDLE WINAPI SaveScreenArea(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  std::ostringstream line;
  line << "SaveScreenArea " << x1 << "," << y1 << "," << x2 << "," << y2;
  active->trace.push_back(line.str());
  // In decimal this is 6049506, the handle that the `restore` line expects.
  return reinterpret_cast<HANDLE>(static_cast<uintptr_t>(0x5C4EE2));
}

void WINAPI RestoreScreenArea(HANDLE screen) {
  active->trace.push_back("RestoreScreenArea " +
                          std::to_string(reinterpret_cast<uintptr_t>(screen)));
}

}  // namespace

void FakeHost::Install(const char* rootKey) {
  active = this;
  // Services not assigned below stay null.
  std::memset(&HostServices, 0, sizeof HostServices);
  HostServices.moduleNumber = 7;
  HostServices.rootKey = rootKey;
  HostServices.ShowDialog = ::ShowDialog;
  HostServices.ShowMessage = ::ShowMessage;
  HostServices.LookupMessage = ::LookupMessage;
  HostServices.PanelControl = ::PanelControl;
  HostServices.SaveScreenArea = ::SaveScreenArea;
  HostServices.RestoreScreenArea = ::RestoreScreenArea;
}

std::vector<std::string> ListCurrentFolder() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator("."))
    names.push_back(entry.path().filename().string());
  // Directory iteration has no promised order and leaves out "..". That entry goes in after the
  // sort, because names such as "!a" would sort ahead of it.
  std::sort(names.begin(), names.end());
  names.insert(names.begin(), "..");
  return names;
}

INPUT_RECORD KeyEvent(WORD code, bool down) { return testhost::KeyStroke(code, down); }

namespace fake_trace {

const std::string panelInfo = "PanelControl panel=-1 command=1";
const std::string dialog = "ShowDialog module=7 rect=-1,-1,76,6 help=\"Contents\" count=3";
const std::string save = "SaveScreenArea 0,0,-1,-1";
const std::string restore = "RestoreScreenArea 6049506";
const std::string updateActive = "PanelControl panel=-1 command=3 param=1";
const std::string updateOther = "PanelControl panel=-1 command=4 param=1";
const std::string redrawOther = "PanelControl panel=-1 command=6 param=null";

namespace {

// Must stay above the strings built from it: within one source file, such constants are
// initialized in the order they are written.
const std::string messageHead = "ShowMessage module=7 ";
const std::string questionHead = messageHead + "flags=1 help=null items=m1|m11|";
const std::string questionTail = "|m13|m14|m15 buttons=3";
const std::string progressHead = messageHead + "flags=0 help=null items=m1|";
const std::string progressTail = "|m10 buttons=0";
const std::string failureHead = messageHead + "flags=3 help=null items=m5|";
const std::string failureTail = "|m7 buttons=1 error=";
const std::string redrawHead = "PanelControl panel=-1 command=5 current=";

bool StartsWith(const std::string& text, const std::string& start) {
  return text.compare(0, start.size(), start) == 0;
}

bool EndsWith(const std::string& text, const std::string& end) {
  // Without the size test the subtraction would wrap around for a short text and compare would
  // throw.
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

std::string Failure(const std::string& name, int error) {
  return failureHead + "m6|" + name + failureTail + std::to_string(error);
}

bool IsFailure(const std::string& line, std::string* name, int* error) {
  const std::string head = failureHead + "m6|";
  // The last match is taken, so a name that itself contains the tail's text comes back whole. The
  // "m6|" in the head keeps summaries out, which have a count there. On false, the outputs are
  // left alone.
  size_t at = line.rfind(failureTail);
  if (!StartsWith(line, head) || at == std::string::npos) return false;
  *name = line.substr(head.size(), at - head.size());
  *error = std::stoi(line.substr(at + failureTail.size()));
  return true;
}

// The first item is an empty text, hence the "|" straight after "items=".
std::string Warning(int message) {
  return "ShowMessage module=7 flags=1 help=null items=|m" + std::to_string(message) +
         "|m7 buttons=1";
}

std::string Question(const std::string& counts) { return questionHead + counts + questionTail; }

bool IsQuestion(const std::string& line) {
  return StartsWith(line, questionHead) && EndsWith(line, questionTail);
}

bool IsProgress(const std::string& line) {
  return StartsWith(line, progressHead) && EndsWith(line, progressTail);
}

std::string Summary(int count, const std::string& name, int error) {
  // PluralFormOf's result indexes this array, so the forms must stand in the order of its values.
  const int32_t forms[PluralFormCount] = {MsgNotMade1, MsgNotMade21, MsgNotMade2, MsgNotMade5};
  return failureHead + std::to_string(count) + " m" +
         std::to_string(forms[PluralFormOf(static_cast<uint64_t>(count))]) + "|" + name +
         failureTail + std::to_string(error);
}

bool IsModuleMessage(const std::string& line) {
  for (int warning : {3, 4, 8})
    if (line == Warning(warning)) return true;
  // The shorter head, without "m6|", accepts failures and summaries alike. The tail is searched
  // for rather than expected at the end, since the error number follows it.
  bool failureOrSummary = StartsWith(line, failureHead) && line.find(failureTail) != std::string::npos;
  return failureOrSummary || IsProgress(line) || IsQuestion(line);
}

int RedrawnCurrent(const std::string& line) {
  // Parsing stops at the space before "top=", so "current=12 top=3" gives 12.
  return StartsWith(line, redrawHead) ? std::stoi(line.substr(redrawHead.size())) : -1;
}

std::string Redraw(int current, int top) {
  return redrawHead + std::to_string(current) + " top=" + std::to_string(top);
}

}  // namespace fake_trace
