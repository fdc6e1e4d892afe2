// The two sides a case runs on: the Linux build's host with the module linked in, or the
// Windows build's host with the real DLL under Wine; and the options of a run.
#pragma once

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "processes.h"
#include "text.h"

namespace scenarios {

struct Options {
  std::string side;
  fs::path build;
  fs::path table;
  fs::path lang;
  Lines only;  // case names; empty: every case
  int batches = static_cast<int>(std::min<size_t>(6, Processors()));
  int timeout = 600;
  bool verbose = false;
};

// The project's top folder: scripts, language file and table are found from it.
extern const fs::path kTop;

// What each case's host said, by folder.
using Outputs = std::map<std::string, std::string>;

Outputs RunNative(const fs::path& build, const Options& options, const Lines& folders);
Outputs RunWine(const fs::path& build, const fs::path& dll, const Options& options,
                const Lines& folders);

}  // namespace scenarios
