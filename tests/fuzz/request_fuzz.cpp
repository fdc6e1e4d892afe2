// Whole requests: any typed text of up to 511 bytes and any settings, through the command
// with the recording fake host and a CreateDirectoryA that records instead of creating.
// Checked besides the sanitizers: every message is one the module has, the screen is
// saved and restored in pairs, every name reaching the file system fits a path buffer,
// and firstCreated holds the first folder made.
#include <fuzzer/FuzzedDataProvider.h>

#include <csetjmp>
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
#include "stand_in.h"
#include "startup.h"

namespace {

// A request such as {0-7fffffff} makes billions of calls, each like the one before; the
// first ones show what there is to see. The run is then left by longjmp: the module's
// frames hold nothing that needs unwinding.
constexpr int maxCalls = 1000;
int calls = 0;
std::jmp_buf enough;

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

// A message the module shows: a brace or length warning, or a creation failure.
bool KnownMessage(const std::string& line) {
  for (const char* warning : {"m3", "m4", "m8"})
    if (line == std::string("ShowMessage module=7 flags=1 help=null items=|") + warning +
                    "|m7 buttons=1")
      return true;
  const std::string failure = "ShowMessage module=7 flags=3 help=null items=m5|m6|";
  return StartsWith(line, failure) && line.find("|m7 buttons=1 error=") != std::string::npos;
}

void CheckTrace(const std::vector<std::string>& trace, bool finished) {
  int saved = 0;
  for (const std::string& line : trace) {
    if (StartsWith(line, "ShowMessage") && !KnownMessage(line)) Fail("unknown message", trace);
    if (StartsWith(line, "SaveScreenArea")) {
      if (saved != 0) Fail("screen saved twice", trace);
      ++saved;
    }
    if (StartsWith(line, "RestoreScreenArea")) {
      if (saved != 1) Fail("screen restored without a save", trace);
      --saved;
    }
  }
  if (finished && saved != 0) Fail("screen saved and never restored", trace);
}

}  // namespace

// Every CreateDirectoryA call of the module passes here on its way to the stand-in.
extern "C" BOOL WINAPI __real_CreateDirectoryA(LPCSTR name, void* security);
extern "C" BOOL WINAPI __wrap_CreateDirectoryA(LPCSTR name, void* security) {
  if (std::strlen(name) > 259) Fail("a name over 259 characters: " + std::string(name), {});
  if (++calls > maxCalls) std::longjmp(enough, 1);
  return __real_CreateDirectoryA(name, security);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The typed text runs to the first zero byte; the rest chooses the settings.
  const uint8_t* zero = static_cast<const uint8_t*>(std::memchr(data, 0, size));
  size_t typedLength = zero ? static_cast<size_t>(zero - data) : size;
  if (typedLength > 511) return -1;  // the edit field holds no more
  typedText.assign(reinterpret_cast<const char*>(data), typedLength);
  FuzzedDataProvider input(data + typedLength, size - typedLength);

  static FakeHost host;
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
  stand_in::ResetCreateDirectory();
  stand_in::SetCreateDirectoryRecordOnly(true);
  if (input.ConsumeBool()) {
    const DWORD codes[] = {ERROR_ACCESS_DENIED, ERROR_DISK_FULL, ERROR_WRITE_PROTECT,
                           ERROR_FILENAME_EXCED_RANGE, ERROR_PATH_NOT_FOUND,
                           ERROR_ALREADY_EXISTS};
    int nth = input.ConsumeIntegralInRange<int>(1, 64);
    DWORD code = input.PickValueInArray(codes);
    stand_in::FailCreateDirectory(nth, code, input.ConsumeBool());
  }
  std::strcpy(firstCreated, "before");

  calls = 0;
  bool finished = setjmp(enough) == 0;
  if (finished) OpenPlugin(0, 0);
  CheckTrace(host.trace, finished);

  // Once creation began, firstCreated is the first name made. (Record-only, the empty
  // name before a leading backslash is made too, and leaves firstCreated empty.)
  const std::vector<std::string>& made = stand_in::CreateDirectoryCalls();
  bool created = !host.trace.empty() && host.trace.back() == "PanelControl panel=-1 command=6 param=null";
  if (finished && created) {
    std::string first;
    for (const std::string& name : made)
      if (!name.empty()) {
        first = name;
        break;
      }
    if (first != firstCreated) Fail("firstCreated is not the first folder made: " + first, host.trace);
  }
  stand_in::ResetCreateDirectory();
  return 0;
}
