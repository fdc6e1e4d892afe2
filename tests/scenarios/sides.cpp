#include "sides.h"

#include <sys/wait.h>

#include <cctype>
#include <cstring>
#include <exception>
#include <stdexcept>

namespace scenarios {

// ---- the two sides ----------------------------------------------------------------------

const fs::path kTop = DORVIK_SOURCE_DIR;

Outputs RunNative(const fs::path& build, const Options& options, const Lines& folders) {
  std::string host = (build / "testhost" / "testhost").string();
  std::vector<std::string> said(folders.size());
  ForEachInParallel(folders.size(), Processors(), [&](size_t i) {
    try {
      ChildOptions child;
      child.folder = folders[i];
      Finished done = Collect({host, "--lang", options.lang.string(), "--case", folders[i]}, child,
                              options.timeout, false);
      said[i] = done.timedOut ? "timed out after " + std::to_string(options.timeout) + " s"
                              : done.output;
    } catch (const std::exception& error) {
      said[i] = error.what();
    }
  });
  Outputs outputs;
  for (size_t i = 0; i < folders.size(); ++i) outputs[folders[i]] = said[i];
  return outputs;
}

namespace {

// wine-run owns the Wine environment: the prefix and the locale.
std::string WineRun() { return (kTop / "scripts" / "wine-run").string(); }

void PrepareWine() {
  int status = Wait(Spawn({WineRun(), "--prepare"}, {}));
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw std::runtime_error(WineRun() + " --prepare failed");
}

}  // namespace

// One Wine process per batch of cases, each on a pseudo-terminal of its own.
Outputs RunWine(const fs::path& build, const fs::path& dll, const Options& options,
                const Lines& folders) {
  std::vector<Lines> groups;
  for (int i = 0; i < options.batches && static_cast<size_t>(i) < folders.size(); ++i) {
    groups.emplace_back();
    for (size_t f = i; f < folders.size(); f += options.batches) groups.back().push_back(folders[f]);
  }
  PrepareWine();
  std::string host = (build / "testhost" / "testhost.exe").string();
  std::vector<std::string> said(groups.size());
  ForEachInParallel(groups.size(), groups.size(), [&](size_t g) {
    Lines command = {WineRun(), host, "--dll", WinPath(dll), "--lang", WinPath(options.lang)};
    for (const std::string& folder : groups[g]) command.insert(command.end(), {"--case", WinPath(folder)});
    ChildOptions child;
    child.folder = groups[g][0];
    try {
      // Standard input stays open until the host is done: at the end of its input script
      // would pass an end-of-file character to the terminal, which Wine's console reads
      // as a key, in among the keys the module queues.
      Finished done = Collect(OnPseudoTerminal(command), child, options.timeout, true);
      said[g] = done.output;
      if (done.signalled) said[g] += "\nkilled after " + std::to_string(options.timeout) + " s";
    } catch (const std::exception& error) {
      said[g] = error.what();
    }
  });
  Outputs outputs;
  for (size_t g = 0; g < groups.size(); ++g)
    for (const std::string& folder : groups[g]) outputs[folder] = said[g];
  return outputs;
}

}  // namespace scenarios
