#include "sides.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace console_test {

const fs::path kTop = DORVIK_SOURCE_DIR;

namespace {

// Under Wine, a path as the Windows program names it.
std::string WindowsPath(const fs::path& path) {
  std::string text = "Z:" + fs::absolute(path).lexically_normal().string();
  std::replace(text.begin(), text.end(), '/', '\\');
  return text;
}

void CollectTree(const fs::path& folder, const std::string& prefix,
                 Text (*decode)(const Side&, const std::string&), const Side& side, Lines& lines) {
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    std::string name = prefix + Escape(decode(side, entry.path().filename().string()));
    if (entry.is_directory() && !entry.is_symlink()) {
      lines.push_back(name + "/");
      CollectTree(entry.path(), name + "/", decode, side, lines);
    } else {
      lines.push_back(name);
    }
  }
}

}  // namespace

fs::path Side::Console() const { return build / "console" / (wine ? "dorvik.exe" : "dorvik"); }
fs::path Side::Host() const { return build / "testhost" / (wine ? "testhost.exe" : "testhost"); }
fs::path Side::Module() const { return build / "dorvik.dll"; }

std::map<std::string, std::string> Side::Environment() const {
  if (!wine) return {};
  // Wine takes its code pages (437 and 1252 here) and the encoding of file names from
  // the locale; C.UTF-8 is always there.
  const char* prefix = std::getenv("DORVIK_WINEPREFIX");
  return {{"LC_ALL", "C.UTF-8"},
          {"WINEPREFIX", prefix ? prefix : (kTop / "build" / "wineprefix").string()},
          {"WINEDEBUG", "-all"},
          {"WINEDLLOVERRIDES", "mscoree,mshtml="}};
}

Command Side::ConsoleCommand(const std::vector<std::string>& arguments, const fs::path& folder,
                             const std::map<std::string, std::string>& environment) const {
  Command command;
  if (wine) command.arguments.push_back("wine");
  command.arguments.push_back(Console().string());
  command.arguments.insert(command.arguments.end(), arguments.begin(), arguments.end());
  command.folder = folder;
  command.environment = Environment();
  for (const auto& [name, value] : environment) command.environment[name] = value;
  return command;
}

Command Side::HostCommand(const std::vector<fs::path>& cases, const fs::path& module) const {
  Command command;
  fs::path lang = kTop / "lang" / "dorvikEng.lng";
  if (wine)
    command.arguments = {"wine", Host().string(), "--dll", WindowsPath(module), "--lang",
                         WindowsPath(lang)};
  else
    command.arguments = {Host().string(), "--lang", lang.string()};
  for (const fs::path& folder : cases) {
    command.arguments.push_back("--case");
    command.arguments.push_back(wine ? WindowsPath(folder) : folder.string());
  }
  command.folder = cases.empty() ? fs::path() : cases.front();
  command.environment = Environment();
  return command;
}

std::optional<std::string> Side::EncodeArgument(const Text& text) const {
  if (wine) return ToUtf8(text);
  return ToAnsi(text);
}

std::string Side::EncodeName(const Text& text) const {
  if (wine) return ToUtf8(text);
  std::optional<std::string> bytes = ToAnsi(text);
  if (!bytes) throw std::invalid_argument("no ANSI name for " + ToUtf8(text));
  return *bytes;
}

Text Side::DecodeName(const std::string& bytes) const { return wine ? FromUtf8(bytes) : FromAnsi(bytes); }

Text Side::DecodePluginName(const std::string& bytes) const {
  return wine ? FromUtf8(bytes) : FromOem(bytes);
}

Text DecodeConsoleName(const Side& side, const std::string& bytes) { return side.DecodeName(bytes); }
Text DecodePluginName(const Side& side, const std::string& bytes) { return side.DecodePluginName(bytes); }

Lines Tree(const fs::path& folder, Text (*decode)(const Side&, const std::string&), const Side& side) {
  Lines lines;
  CollectTree(folder, "", decode, side, lines);
  std::sort(lines.begin(), lines.end());
  return lines;
}

void MakeEntry(const fs::path& folder, const std::string& name, bool isFolder) {
  fs::path path = folder / name;
  fs::create_directories(isFolder ? path : path.parent_path());
  if (!isFolder) std::ofstream(path, std::ios::binary).flush();
}

}  // namespace console_test
