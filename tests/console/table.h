// The table of command lines (cases.txt beside this file): each case's setup, arguments,
// and the exit status, output, errors and folder tree it is to end with.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "text.h"

namespace console_test {

struct Case {
  std::string name;
  std::string line;   // where it begins in the table
  std::string about;
  std::optional<std::string> only;  // the one side it runs on, and why
  std::string onlyReason;
  std::vector<std::pair<std::string, bool>> before;  // entries made first; true for a folder
  std::map<std::string, std::string> environment;
  Lines arguments;
  int status = 0;
  Lines output;   // standard output, one line a line
  Lines errors;   // standard error
  std::optional<Lines> tree;  // absent: the setup's entries alone
};

std::vector<Case> ReadTable(const std::filesystem::path& path);

}  // namespace console_test
