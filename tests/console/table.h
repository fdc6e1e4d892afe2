// The table of command lines (cases.txt beside this file): each case's setup, its runs of
// the program with their arguments, and the exit status, output and errors each is to end
// with, and the folder tree and the files it leaves.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "text.h"

namespace console_test {

// One run of the program, and what is made just before it.
struct Step {
  std::vector<std::pair<std::string, bool>> before;  // entries made first; true for a folder
  std::vector<std::string> readOnly;  // folders then made read-only (mode 0555)
  std::vector<std::pair<std::string, std::string>> links;  // symbolic links and their targets
  // Files with their bytes, <here> in them the full path of the folder the run is in.
  std::vector<std::pair<std::string, std::string>> writes;
  std::optional<std::string> input;  // standard input's bytes; absent: none
  std::map<std::string, std::string> environment;
  Lines arguments;
  int status = 0;
  Lines output;   // standard output, one line a line
  Lines errors;   // standard error
  // What the run leaves; absent before the last run: not looked at. For the last, absent:
  // the setup's entries alone.
  std::optional<Lines> tree;
  std::map<std::string, Lines> files;  // files below the folder afterwards, by name
  // The same run in Russian, by "stdout ru" or "stderr ru", and "stderr ru native" or
  // "stderr ru wine" where the sides differ (the system's reasons): by those names.
  std::map<std::string, Lines> russian;

  // What the Russian run writes to the stream ("stdout", "stderr") on the side: its own
  // section, else the language's, else the English one.
  const Lines& Russian(const std::string& stream, const std::string& side) const;
};

struct Case {
  std::string name;
  std::string line;   // where it begins in the table
  std::string about;
  std::optional<std::string> only;  // the one side it runs on, and why
  std::string onlyReason;
  std::vector<Step> steps;  // in order; at least one
  bool russian = false;  // run again in Russian, with a ru section in some step
};

std::vector<Case> ReadTable(const std::filesystem::path& path);

// A file's bytes as the table writes them: <NN> is the byte NN, <u+XXXX> the character's
// UTF-8, every other character itself.
std::string RawBytes(const std::string& escaped);

}  // namespace console_test
