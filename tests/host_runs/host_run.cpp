#include "host_run.h"

#include <system_error>

#include "processes.h"
#include "text.h"

namespace host_runs {

namespace {

namespace fs = std::filesystem;

const fs::path kTop = DORVIK_SOURCE_DIR;

Lines HostCommand(const Side& side, const fs::path& folder) {
  fs::path lang = kTop / "lang" / "dorvikEng.lng";
  if (side.name == "native")
    return {(side.build / "testhost" / "testhost").string(), "--lang", lang.string(), "--case", folder.string()};
  // The DLL alone in a folder of its own, as a user installs it.
  fs::path dll = side.build / "host_runs" / "dll" / "dorvik.dll";
  fs::create_directories(dll.parent_path());
  fs::copy_file(side.build / "dorvik.dll", dll, fs::copy_options::overwrite_existing);
  using scenarios::WinPath;
  return scenarios::OnPseudoTerminal({(kTop / "scripts" / "wine-run").string(),
                                      (side.build / "testhost" / "testhost.exe").string(), "--dll",
                                      WinPath(dll), "--lang", WinPath(lang), "--case", WinPath(folder)});
}

}  // namespace

HostRun RunHost(const Side& side, const std::string& name, const Lines& setup, int timeoutSeconds) {
  fs::path folder = fs::absolute(side.build / "host_runs" / name);
  std::error_code ignored;
  fs::remove_all(folder, ignored);
  fs::create_directories(folder / "work");
  scenarios::WriteFile(folder / "setup.txt", "name " + name + "\n" + scenarios::Join(setup, "\n") + "\n");

  scenarios::ChildOptions child;
  child.folder = folder.string();
  // Standard input stays open until the host is done: at its end, script would type an
  // end-of-file character into the console, among the keys of the case.
  scenarios::Finished done = scenarios::Collect(HostCommand(side, folder), child, timeoutSeconds, true);

  HostRun run;
  run.said = done.output;
  run.timedOut = done.timedOut;
  for (const std::string& line : scenarios::ReadLines(folder / "trace.txt").value_or(Lines()))
    if (line.compare(0, 1, "#") != 0) run.trace.push_back(line);
  run.tree = scenarios::ReadLines(folder / "tree.txt").value_or(Lines());
  return run;
}

}  // namespace host_runs
