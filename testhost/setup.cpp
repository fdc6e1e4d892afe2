#include "setup.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <cstdlib>
#include <string>
#include <vector>

#include "host_platform.h"
#include "host_state.h"
#include "keys.h"

namespace testhost {

// Splits at single spaces into at most `limit` words, the last keeping its own spaces: "reg K N 1
// 00" with limit 2 gives "reg" and "K N 1 00". Two spaces in a row yield an empty word.
std::vector<std::string> Words(const std::string& line, size_t limit) {
  std::vector<std::string> words;
  size_t start = 0;
  while (start < line.size() && words.size() + 1 < limit) {
    size_t end = line.find(' ', start);
    if (end == std::string::npos) end = line.size();
    words.push_back(line.substr(start, end - start));
    start = end + 1;
  }
  // After a word that ends the line, start is size + 1 and nothing is added; a trailing space
  // makes it equal size and adds an empty last word.
  if (start <= line.size() && words.size() + 1 == limit) words.push_back(line.substr(std::min(start, line.size())));
  return words;
}

std::string HexBytes(const std::string& hex) {
  std::string bytes;
  if (hex == "-") return bytes;
  for (size_t i = 0; i + 1 < hex.size(); i += 2)
    bytes += static_cast<char>(std::strtol(hex.substr(i, 2).c_str(), nullptr, 16));
  return bytes;
}

// A whole decimal number, sign allowed.
bool Integer(const std::string& text, int32_t& value) {
  char* end = nullptr;
  long parsed = std::strtol(text.c_str(), &end, 10);
  // For an empty text strtol also stops at the terminator, hence the separate test. On failure
  // `value` keeps what it had.
  if (text.empty() || *end != 0) return false;
  value = static_cast<int32_t>(parsed);
  return true;
}

bool ReadSetup(const std::string& path, Setup& setup) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  int32_t number = 0, start = 0, step = 0;
  std::vector<INPUT_RECORD> events;
  for (std::string line; std::getline(file, line);) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> words = Words(line, 2);
    const std::string& verb = words[0];
    std::string rest = words.size() > 1 ? words[1] : "";
    if (verb == "name") {
      setup.name = rest;
    } else if (verb == "rootkey") {
      setup.rootKey = Unescaped(rest);
    } else if (verb == "reg") {
      std::vector<std::string> parts = Words(rest, 4);
      if (parts.size() != 4) return false;
      setup.values.push_back({Unescaped(parts[0]), Unescaped(parts[1]),
                              static_cast<uint32_t>(std::strtoul(parts[2].c_str(), nullptr, 0)),
                              HexBytes(parts[3])});
    } else if (verb == "columns" && Integer(rest, number) && number > 0) {
      setup.columns = number;
    } else if (verb == "lang" && !rest.empty()) {
      setup.language = rest;
    } else if (verb == "panel") {
      setup.pluginPanel = rest == "plugin";
    } else if (verb == "cursor") {
      setup.cursor = std::atoi(rest.c_str());
    } else if (verb == "top") {
      setup.top = std::atoi(rest.c_str());
    } else if (verb == "dir" || verb == "file") {
      setup.before.push_back({Unescaped(rest), verb == "dir"});
    } else if (verb == "call") {
      setup.calls.push_back(rest);
    } else if (verb == "message" && Integer(rest, number)) {
      setup.messageAnswers.push_back(number);
    } else if (verb == "key" && NamedKeyEvents(rest, events)) {
      setup.keys.push_back(rest);
    } else if (verb == "clock" && Words(rest, 2).size() == 2 && Integer(Words(rest, 2)[0], start) &&
               Integer(Words(rest, 2)[1], step)) {
      setup.fakeClock = true;
      setup.clockStart = static_cast<uint32_t>(start);
      setup.clockStep = static_cast<uint32_t>(step);
    } else if (verb == "answer" && !rest.empty()) {
      std::vector<std::string> parts = Words(rest, 2);
      setup.answers.push_back({std::atoi(parts[0].c_str()), parts.size() > 1 ? Unescaped(parts[1]) : ""});
    } else {
      std::fprintf(stderr, "testhost: %s: unknown or incomplete statement: %s\n", path.c_str(),
                   line.c_str());
      return false;
    }
  }
  if (setup.calls.empty()) setup.calls = {"SetStartupInfo", "OpenPlugin"};
  return true;
}

bool PrepareFolders(const Setup& setup) {
  // For "a/b/c" this makes a, then a/b, then the entry itself. Entries may share parents, so
  // MakeFolder has to succeed for a folder already there.
  for (const Entry& entry : setup.before) {
    // Parents first.
    for (size_t slash = entry.name.find('/'); slash != std::string::npos;
         slash = entry.name.find('/', slash + 1))
      if (!MakeFolder(entry.name.substr(0, slash))) return false;
    if (!(entry.folder ? MakeFolder(entry.name) : MakeFile(entry.name))) return false;
  }
  return true;
}

}  // namespace testhost
