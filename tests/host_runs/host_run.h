// Runs the stand-in host on one case, natively or under Wine with the real DLL, and reads
// what it left: the trace of every service call and the folder tree.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace host_runs {

using Lines = std::vector<std::string>;

struct Side {
  std::string name;             // native (the Linux build) or wine (the Windows build)
  std::filesystem::path build;  // that build's folder
};

struct HostRun {
  Lines trace;       // the host's # lines left out
  Lines tree;        // one entry a line, folders ending in '/'
  std::string said;  // the host's own output, for a failure's message
  bool timedOut = false;
};

// Runs the case `name` in a fresh folder of its own below the build's, with the host's
// setup statements `setup` (setup.h of the host lists them).
HostRun RunHost(const Side& side, const std::string& name, const Lines& setup, int timeoutSeconds);

}  // namespace host_runs
