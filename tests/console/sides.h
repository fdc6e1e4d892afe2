// The two sides the console tests run on: the Linux build's programs over the platform
// stand-in, or the Windows build's under Wine; what differs between them is here.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "child.h"
#include "text.h"

namespace console_test {

struct Side {
  bool wine = false;
  fs::path build;  // the build folder of the side's programs

  std::string Name() const { return wine ? "wine" : "native"; }
  fs::path Console() const;   // dorvik
  // dorvik with a stand-in for Ctrl+C (tests/console/stopping_dorvik.cpp)
  fs::path StoppingConsole() const;
  fs::path Host() const;      // the stand-in host
  fs::path Module() const;    // the plug-in, loaded by the host under Wine
  std::string LineEnd() const { return wine ? "\r\n" : "\n"; }

  // dorvik with its arguments, run in `folder`; the stopping one when the environment sets
  // DORVIK_TEST_STOP_AFTER.
  Command ConsoleCommand(const std::vector<std::string>& arguments, const fs::path& folder,
                         const std::map<std::string, std::string>& environment = {}) const;
  // The stand-in host on the case folders given, each with its setup.txt; under Wine it
  // loads the plug-in `module`.
  Command HostCommand(const std::vector<fs::path>& cases, const fs::path& module) const;

  // An argument as the side's command line passes it: UTF-8 on both, which Wine turns
  // into the program's UTF-16. None when the characters cannot be passed.
  std::optional<std::string> EncodeArgument(const Text& text) const;
  // A file name on disk as the program's characters, and back: UTF-8 on both sides. The
  // plug-in's names natively are OEM bytes.
  std::string EncodeName(const Text& text) const;
  Text DecodeName(const std::string& bytes) const;
  Text DecodePluginName(const std::string& bytes) const;

  // The full path of the folder a run of the program starts in, as the program names it:
  // under Wine on its drive Z:; natively on the platform's drive C:, which the table's
  // runs put at its parent (DORVIK_POSIX_DRIVE_ROOT).
  std::string ProgramPath(const fs::path& folder) const;

  // Every entry below `folder`, one relative name a line in the tables' escapes, sorted;
  // folders end with a slash. Names decoded as the plug-in's, or as the program's.
  Lines Tree(const fs::path& folder, bool pluginNames = false) const;
};

// The project's top folder.
extern const fs::path kTop;

// Makes the setup's entry (a folder, or an empty file) and its parents below `folder`.
void MakeEntry(const fs::path& folder, const std::string& name, bool isFolder);

}  // namespace console_test
