#include "runs.h"

#include <cctype>
#include <system_error>

namespace console_test {

Side side;

fs::path FreshFolder(const std::string& name) {
  fs::path folder = side.build / "console-tests" / name;
  std::error_code ignored;
  fs::remove_all(folder, ignored);
  fs::create_directories(folder);
  return folder;
}

Outcome RunConsole(const fs::path& folder, const std::vector<std::string>& arguments,
                   const std::map<std::string, std::string>& environment, const fs::path& input,
                   Language language) {
  fs::path work = folder / "work";
  fs::create_directories(work);
  Outcome outcome;
  std::string locale = language == Language::Russian ? "ru_RU.UTF-8" : "C.UTF-8";
  std::map<std::string, std::string> values = environment;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANGUAGE", "DORVIK_LANG"}) values.try_emplace(name, "");
  values.try_emplace("LANG", side.wine ? "" : locale);
  Command command = side.ConsoleCommand(arguments, work, values, side.wine ? locale : "");
  command.input = input;
  outcome.ended = RunToEnd(command, folder / "stdout", folder / "stderr");
  outcome.output = ReadFile(folder / "stdout");
  outcome.errors = ReadFile(folder / "stderr");
  outcome.tree = side.Tree(work);
  return outcome;
}

std::string SafeName(std::string name) {
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

OutputDecoder DecoderOf(bool utf8, Language language) {
  if (!side.wine || utf8) return FromUtf8;
  return language == Language::Russian ? FromRussianOem : FromOem;
}

Lines OutputLines(const std::string& bytes, bool utf8, Language language) {
  std::string end = side.LineEnd();
  OutputDecoder FromOutput = DecoderOf(utf8, language);
  Lines lines;
  size_t start = 0;
  for (size_t at; (at = bytes.find(end, start)) != std::string::npos; start = at + end.size())
    lines.push_back(Escape(FromOutput(bytes.substr(start, at - start))));
  if (start < bytes.size())
    lines.push_back(Escape(FromOutput(bytes.substr(start))) + " (no line end)");
  return lines;
}

}  // namespace console_test
