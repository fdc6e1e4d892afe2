// Whole requests: any typed text of up to 511 bytes and any settings, through the command
// with the recording fake host and a CreateDirectoryA that records instead of creating.
// Checked besides the sanitizers: every message is one the module has, the screen is
// saved and restored in pairs, every name reaching the file system fits a path buffer,
// the cursor goes to the entry of the first folder made, and Esc answered Stop makes no
// further call.
#include <fuzzer/FuzzedDataProvider.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "create_path.h"
#include "exports.h"
#include "fake_host.h"
#include "host_services.h"
#include "make_folder.h"
#include "os_doubles.h"
#include "stand_in.h"
#include "startup.h"

namespace {

// A request such as {0-7fffffff} makes billions of calls, each like the one before; the
// first ones show what there is to see. Then Esc is pressed and answered Stop; so too
// after some 800 paths that make no call at all.
constexpr int maxCalls = 300;
int calls = 0;
bool stopAnswered = false;  // the question was shown after Esc, and gets Stop
bool escapePressed = false;
constexpr DWORD escapeTime = 20000;  // of the fake clock: some 800 paths
FakeHost* theHost = nullptr;

std::string typedText;

[[noreturn]] void Fail(const std::string& what, const std::vector<std::string>& trace) {
  std::fprintf(stderr, "%s\ntyped (%zu bytes): \"%s\"\ntrace:\n", what.c_str(), typedText.size(),
               typedText.c_str());
  for (const std::string& line : trace) std::fprintf(stderr, "  %s\n", line.c_str());
  std::abort();
}

bool StartsWith(const std::string& text, const std::string& start) {
  return text.compare(0, start.size(), start) == 0;
}

// The panel entry the first name of `path` stands for, as the file system compares
// names (the panel's names are plain ASCII); 0, where the host's cursor stands, for none.
int32_t EntryOf(const std::string& path, const std::vector<std::string>& panel) {
  std::string name = path.substr(0, path.find_first_of("\\/"));
  while (!name.empty() && (name.back() == '.' || name.back() == ' ')) name.pop_back();
  if (name.empty()) return 0;
  for (size_t i = 0; i < panel.size(); ++i) {
    std::string entry = panel[i];
    while (!entry.empty() && (entry.back() == '.' || entry.back() == ' ')) entry.pop_back();
    if (entry.size() != name.size()) continue;
    bool same = true;
    for (size_t c = 0; c < name.size(); ++c)
      same = same && std::toupper(static_cast<unsigned char>(name[c])) ==
                         std::toupper(static_cast<unsigned char>(entry[c]));
    if (same) return static_cast<int32_t>(i);
  }
  return 0;
}

void CheckTrace(const std::vector<std::string>& trace) {
  int saved = 0;
  for (const std::string& line : trace) {
    if (StartsWith(line, "ShowMessage") && !fake_trace::IsModuleMessage(line)) Fail("unknown message", trace);
    if (StartsWith(line, "SaveScreenArea")) {
      if (saved != 0) Fail("screen saved twice", trace);
      ++saved;
    }
    if (StartsWith(line, "RestoreScreenArea")) {
      if (saved != 1) Fail("screen restored without a save", trace);
      --saved;
    }
  }
  if (saved != 0) Fail("screen saved and never restored", trace);
}

// Every CreateDirectoryA call of the module, on its way to the recording double: its name
// fits a path buffer, and none comes after Esc was answered Stop.
void CheckCall(const char* name, int) {
  if (std::strlen(name) > 259) Fail("a name over 259 characters: " + std::string(name), {});
  if (stopAnswered) Fail("a call after Esc was answered Stop", theHost->trace);
  // The keyboard is looked at within four readings of the clock, one a path.
  if (++calls > maxCalls + 4 * 260) Fail("Esc was never seen", theHost->trace);
}

// Looks at the console input with the module: after enough calls, or enough paths that
// make none (blank paths and roots), Esc is pressed, and the question will get Stop.
void PressEscapeInTime() {
  if (escapePressed || (calls < maxCalls && os_doubles::ClockReading() < escapeTime)) return;
  escapePressed = true;
  theHost->answers.clear();  // the question gets the first button: Stop
  os_doubles::ConsoleInput().push_back(KeyEvent(VK_ESCAPE));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The typed text runs to the first zero byte; the rest chooses the settings.
  const uint8_t* zero = static_cast<const uint8_t*>(std::memchr(data, 0, size));
  size_t typedLength = zero ? static_cast<size_t>(zero - data) : size;
  if (typedLength > 511) return -1;  // the edit field holds no more
  typedText.assign(reinterpret_cast<const char*>(data), typedLength);
  FuzzedDataProvider input(data + typedLength, size - typedLength);

  static FakeHost host;
  theHost = &host;
  host.Install();
  host.typed = typedText;
  host.trace.clear();
  host.dialogResult = input.ConsumeBool() ? 1 : 2;
  host.panelNames = {"..", "a", "A", "x1", "new Folder"};
  createUppercase = input.ConsumeIntegral<uint32_t>();
  createCapitalized = input.ConsumeIntegral<uint32_t>();
  // Loading a pair of code pages is slow: only on a change.
  static int oemPage = 437;
  int wantedOem = input.ConsumeBool() ? 866 : 437;
  if (wantedOem != oemPage) stand_in::SetCodePages(wantedOem, wantedOem == 866 ? 1251 : 1252);
  oemPage = wantedOem;
  os_doubles::Reset();
  os_doubles::RecordCreateDirectory();
  os_doubles::OnCreateDirectory(CheckCall);
  if (input.ConsumeBool()) {
    const DWORD codes[] = {ERROR_ACCESS_DENIED, ERROR_DISK_FULL, ERROR_WRITE_PROTECT,
                           ERROR_FILENAME_EXCED_RANGE, ERROR_PATH_NOT_FOUND,
                           ERROR_ALREADY_EXISTS};
    int nth = input.ConsumeIntegralInRange<int>(1, 64);
    DWORD code = input.PickValueInArray(codes);
    os_doubles::FailCreateDirectory(nth, code, input.ConsumeBool());
  }
  // Answers to the messages: OK, Esc, and the question's three buttons.
  host.answers.clear();
  for (int i = input.ConsumeIntegralInRange<int>(0, 4); i > 0; --i)
    host.answers.push_back(input.ConsumeIntegralInRange<int32_t>(-1, 2));
  // Every reading of the clock is 25 ms on: the keyboard is looked at every few calls.
  os_doubles::UseFakeClock(0, 25);
  os_doubles::UseConsoleInput();
  os_doubles::SetConsoleInputFeeder(PressEscapeInTime);
  escapePressed = false;

  calls = 0;
  stopAnswered = false;
  host.onMessage = [] {
    bool question = fake_trace::IsQuestion(theHost->trace.back());
    if (question && escapePressed && theHost->answers.empty()) stopAnswered = true;
  };
  OpenPlugin(0, 0);
  CheckTrace(host.trace);

  // The cursor goes to the entry of the first folder made (record-only, every call that
  // was not failed on purpose makes one).
  const std::vector<std::string>& made = os_doubles::Made();
  bool created = !host.trace.empty() && host.trace.back() == fake_trace::redrawOther;
  if (created) {
    const std::string redraw = host.trace[host.trace.size() - 3];
    int32_t expected = made.empty() ? 0 : EntryOf(made.front(), host.panelNames);
    if (redraw != fake_trace::Redraw(expected, 0))
      Fail("the cursor is not on the first folder made (" + std::to_string(expected) + ")",
           host.trace);
  }
  os_doubles::Reset();
  return 0;
}
