#include "language.h"

#include <cstdio>
#include <string>

#include "host_state.h"

namespace testhost {

// ---- the language file -----------------------------------------------------------------------

bool LoadLanguage(const std::string& path) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) {
    std::fprintf(stderr, "testhost: cannot read the language file %s\n", path.c_str());
    return false;
  }
  std::string content;
  char buffer[4096];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) content.append(buffer, got);
  std::fclose(file);
  if (content.compare(0, 3, "\xEF\xBB\xBF") == 0) content.erase(0, 3);
  bool header = false;
  size_t start = 0;
  int lineNumber = 0;
  while (start < content.size()) {
    size_t end = content.find('\n', start);
    if (end == std::string::npos) end = content.size();
    std::string line = content.substr(start, end - start);
    start = end + 1;
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line.compare(first, 2, "//") == 0) continue;
    line = line.substr(first);
    if (!header) {
      if (line.compare(0, 10, ".Language=") != 0) {
        std::fprintf(stderr, "testhost: %s:%d: expected .Language=\n", path.c_str(), lineNumber);
        return false;
      }
      header = true;
      continue;
    }
    size_t last = line.find_last_of('"');
    if (line[0] != '"' || last == 0) {
      std::fprintf(stderr, "testhost: %s:%d: expected a quoted text\n", path.c_str(), lineNumber);
      return false;
    }
    host.messages.push_back(line.substr(1, last - 1));
  }
  if (!header) {
    std::fprintf(stderr, "testhost: %s: no .Language= line\n", path.c_str());
    return false;
  }
  return true;
}

std::string TextArgument(const char* text) {
  if (text == nullptr) return "null";
  for (size_t i = 0; i < host.messages.size(); ++i)
    if (text == host.messages[i].c_str()) return "msg" + std::to_string(i);
  return Quoted(text);
}

std::string ModuleArgument(int32_t moduleNumber) {
  return moduleNumber == kModuleNumber ? "" : Format(" module=%d!", moduleNumber);
}

}  // namespace testhost
