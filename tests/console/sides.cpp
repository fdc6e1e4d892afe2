#include "sides.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

#include "../scenarios/text.h"

namespace console_test {

const fs::path kTop = DORVIK_SOURCE_DIR;

namespace {

using scenarios::WinPath;

// The side's way to start a program of its build: under Wine through wine-run, which owns
// Wine's environment (its prefix, and the locale that gives it the code pages 437/1252).
std::vector<std::string> Starting(const Side& side, const fs::path& program) {
  if (side.wine) return {(kTop / "scripts" / "wine-run").string(), program.string()};
  return {program.string()};
}

// Goes down depth first, with prefix carrying the escaped path so far: a file c in a/b is listed
// as a/b/c, after a/ and a/b/.
void CollectTree(const Side& side, const fs::path& folder, const std::string& prefix,
                 bool pluginNames, Lines& lines) {
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    std::string bytes = entry.path().filename().string();
    std::string name = prefix + Escape(pluginNames ? side.DecodePluginName(bytes) : side.DecodeName(bytes));
    // is_directory follows links, so the second test lists a link to a folder as a plain entry and
    // keeps the walk from leaving the tree or looping.
    if (entry.is_directory() && !entry.is_symlink()) {
      lines.push_back(name + "/");
      CollectTree(side, entry.path(), name + "/", pluginNames, lines);
    } else {
      lines.push_back(name);
    }
  }
}

}  // namespace

fs::path Side::Console() const { return build / "console" / (wine ? "dorvik.exe" : "dorvik"); }
fs::path Side::StoppingConsole() const {
  return build / "console" / (wine ? "stopping_dorvik.exe" : "stopping_dorvik");
}
fs::path Side::Host() const { return build / "testhost" / (wine ? "testhost.exe" : "testhost"); }
fs::path Side::Module() const { return build / "dorvik.dll"; }

Command Side::ConsoleCommand(const std::vector<std::string>& arguments, const fs::path& folder,
                             const std::map<std::string, std::string>& environment) const {
  Command command;
  bool stops = environment.count("DORVIK_TEST_STOP_AFTER") != 0;
  command.arguments = Starting(*this, stops ? StoppingConsole() : Console());
  command.arguments.insert(command.arguments.end(), arguments.begin(), arguments.end());
  command.folder = folder;
  command.environment = environment;
  return command;
}

Command Side::HostCommand(const std::vector<fs::path>& cases, const fs::path& module) const {
  Command command;
  fs::path lang = kTop / "lang" / "dorvikEng.lng";
  command.arguments = Starting(*this, Host());
  // The Windows host needs its paths in Windows form; natively module is ignored.
  if (wine)
    command.arguments.insert(command.arguments.end(), {"--dll", WinPath(module), "--lang", WinPath(lang)});
  else
    command.arguments.insert(command.arguments.end(), {"--lang", lang.string()});
  for (const fs::path& folder : cases) {
    command.arguments.push_back("--case");
    command.arguments.push_back(wine ? WinPath(folder) : folder.string());
  }
  // With no cases the folder stays empty, and Spawn then leaves the current folder as it is.
  command.folder = cases.empty() ? fs::path() : cases.front();
  return command;
}

std::optional<std::string> Side::EncodeArgument(const Text& text) const { return ToUtf8(text); }

std::string Side::EncodeName(const Text& text) const { return ToUtf8(text); }

Text Side::DecodeName(const std::string& bytes) const { return FromUtf8(bytes); }

Text Side::DecodePluginName(const std::string& bytes) const {
  return wine ? FromUtf8(bytes) : FromOem(bytes);
}

// Natively only the last part of folder counts: x/work becomes C:\work.
std::string Side::ProgramPath(const fs::path& folder) const {
  if (wine) return WinPath(folder);
  return "C:\\" + folder.filename().string();  // the table's runs put the drive at its parent
}

Lines Side::Tree(const fs::path& folder, bool pluginNames) const {
  Lines lines;
  CollectTree(*this, folder, "", pluginNames, lines);
  // Directory iteration has no set order, so sorting is what makes two listings comparable.
  std::sort(lines.begin(), lines.end());
  return lines;
}

void MakeEntry(const fs::path& folder, const std::string& name, bool isFolder) {
  fs::path path = folder / name;
  fs::create_directories(isFolder ? path : path.parent_path());
  // Opening for output also empties a file that already exists.
  if (!isFolder) std::ofstream(path, std::ios::binary).flush();
}

}  // namespace console_test
