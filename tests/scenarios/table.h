// The scenario table as read from its file, and the trace each of its cases expects.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "text.h"

namespace scenarios {

struct Case {
  std::string name;
  std::string line;  // file:line of its header
  std::string about;
  std::optional<std::pair<std::string, std::string>> only;  // side, reason
  std::string language;  // a language file of lang/ in place of the table's, or empty
  Lines setup;
  Lines trace;
  Lines tree;
};

using Macros = std::map<std::string, Lines>;

struct Table {
  Macros macros;
  std::vector<Case> cases;
};

Table ReadTable(const fs::path& path);
Lines ReadMessages(const fs::path& path);
Lines ExpectedTrace(const Case& scenario, const Macros& macros, const Lines& messages);

}  // namespace scenarios
