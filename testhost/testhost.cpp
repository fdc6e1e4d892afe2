// The stand-in host: plays the host's side of every record and service for the module,
// records every call in a trace, and runs either scripted (a scenario's setup in, a trace
// and a folder tree out) or interactively in a terminal.
//
// Under Windows (and Wine) it loads dorvik.dll with LoadLibraryA and resolves the three
// exports by name; under Linux the module is linked in and the Win32 calls it makes are
// the POSIX stand-in's (platform/stand_in.h).
//
//   testhost [--dll PATH] --lang FILE --case DIR [--case DIR ...]
//       Scripted: for each DIR, reads DIR/setup.txt, runs in DIR/work, and writes
//       DIR/trace.txt and DIR/tree.txt.
//   testhost [--dll PATH] --lang FILE --interactive [--setup FILE] [--text TEXT]
//            [--display FILE] [--trace FILE] [--no-keys]
//       Interactive: the current folder is the active panel's folder; the dialog is
//       drawn in the terminal and reads one line (or takes TEXT as typed). While the
//       request runs, Esc reaches the module; a message waits for a key. With --no-keys
//       (no keyboard) each message takes its first button. The drawing, on the terminal or
//       in FILE, is UTF-8.
//   --sandbox ROOT    (repeatable; the Windows build) the module's CreateDirectoryA
//       refuses, with access denied, every folder whose full path is not below a ROOT
//       such as M:\ ; the host fails to load the module when it cannot guard it.
//   --codepages OEM,ANSI    the console's code pages (437,1252 or 866,1251): the Linux
//       build switches its stand-in to them; the Windows build only checks that the
//       system has them (under Wine the locale chooses them).

// The parts:
//   host_state       the host's state, the texts of the trace and the trace file
//   host_platform    what differs between the Windows and the Linux build (one .cpp each)
//   setup            a case's setup.txt, and the folders and files it asks for
//   language         the language file, and how text arguments show in the trace
//   services         the services handed to the module in the start-up record
//   panel            the active panel, and the folder tree written after a case
//   drawing          what the interactive mode draws
//   run              loading and calling the module, in either mode
//   stdcall_call     the call helper that measures the stack
// This file: the stack check's own check, and the command line.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "host_platform.h"
#include "host_state.h"
#include "language.h"
#include "run.h"
#include "stdcall_call.h"

namespace {

// ---- the stack check's own check ---------------------------------------------------------------

uint32_t WINAPI SumStdcall(uint32_t a, uint32_t b) { return a + b; }
extern "C" __attribute__((cdecl, noinline)) uint32_t SumCdecl(uint32_t a, uint32_t b) { return a * b; }

// The helper must report a callee that leaves its arguments on the stack, and only that.
int CheckStackCheck() {
  uint32_t arguments[] = {6, 7};
  int32_t stdcallDelta = 1, cdeclDelta = 1;
  uint32_t sum = CallStdcall(reinterpret_cast<const void*>(&SumStdcall), arguments, 2, &stdcallDelta);
  uint32_t product = CallStdcall(reinterpret_cast<const void*>(&SumCdecl), arguments, 2, &cdeclDelta);
  bool ok = sum == 13 && stdcallDelta == 0 && product == 42 && cdeclDelta == -8;
  std::printf("__stdcall callee: result %u, stack delta %d; __cdecl callee: result %u, stack delta %d: %s\n",
              sum, stdcallDelta, product, cdeclDelta, ok ? "as expected" : "WRONG");
  return ok ? 0 : 1;
}

}  // namespace

using namespace testhost;

int main(int argc, char** argv) {
  if (argc == 2 && std::string(argv[1]) == "--check-stack-check") return CheckStackCheck();
  std::string modulePath, languagePath, setupPath, tracePath, displayPath;
  std::vector<std::string> cases;
  bool interactive = false;
  std::string codePages;
  for (int i = 1; i < argc; ++i) {
    std::string argument = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "testhost: %s needs a value\n", argument.c_str());
        std::exit(2);
      }
      return argv[++i];
    };
    if (argument == "--dll") modulePath = value();
    else if (argument == "--lang") languagePath = value();
    else if (argument == "--case") cases.push_back(value());
    else if (argument == "--interactive") interactive = true;
    else if (argument == "--setup") setupPath = value();
    else if (argument == "--trace") tracePath = value();
    else if (argument == "--display") displayPath = value();
    else if (argument == "--text") host.terminal.presetText = value(), host.terminal.hasPresetText = true;
    else if (argument == "--no-keys") host.terminal.keyboard = false;
    else if (argument == "--codepages") codePages = value();
    else if (argument == "--sandbox") host.module.sandboxRoots.push_back(value());
    else {
      std::fprintf(stderr, "testhost: unknown argument %s\n", argument.c_str());
      return 2;
    }
  }
#ifdef _WIN32
  if (modulePath.empty()) {
    std::fprintf(stderr, "testhost: --dll PATH is needed\n");
    return 2;
  }
#endif
  if (languagePath.empty() || (!interactive && cases.empty())) {
    std::fprintf(stderr, "usage: testhost [--dll PATH] --lang FILE (--case DIR... | --interactive ...)\n");
    return 2;
  }
  InitPlatform();
  if (!codePages.empty()) {
    int oem = 0, ansi = 0;
    if (std::sscanf(codePages.c_str(), "%d,%d", &oem, &ansi) != 2 || !UseCodePages(oem, ansi)) {
      std::fprintf(stderr, "testhost: the code pages %s cannot be had here (%s)\n", codePages.c_str(),
                   CodePages().c_str());
      return 2;
    }
  }
  if (!LoadLanguage(languagePath)) return 2;
  terminalEventsDropped = SettleConsoleInput();
#ifdef _WIN32
  // The command line comes in the ANSI code page; what a user types into a console host's
  // dialog is in the console's (OEM) one.
  if (host.terminal.hasPresetText) {
    std::vector<char> oem(host.terminal.presetText.size() + 1);
    CharToOemA(host.terminal.presetText.c_str(), oem.data());
    host.terminal.presetText = oem.data();
  }
#endif
  if (!displayPath.empty()) {
    // Text mode: on Windows each new line is CR LF, which also shows right on a terminal
    // that a pseudo-terminal's owner has put in raw mode.
    host.terminal.file = OpenFile(displayPath, "w");
    if (!host.terminal.file) return 2;
    host.terminal.display = host.terminal.file.get();
  }
  if (interactive) return RunInteractive(modulePath, setupPath, tracePath);
  int status = 0;
  for (const std::string& folder : cases) status |= RunCase(folder, modulePath);
  return status;
}
