/*
 * Goes through the file once, line by line, and notes a malformed line as a fault instead of
 * stopping, so a single reading reports them all.
 */
#include "language_file.h"

#include <fstream>

namespace host_files {

namespace {

std::string Trimmed(const std::string& line) {
  size_t first = line.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  return line.substr(first, line.find_last_not_of(" \t") - first + 1);
}

bool IsQuotedText(const std::string& line) {
  // The size test refuses a lone quote, which is both front and back; the search from 1 must end
  // at the last character, so an inner quote is refused too.
  return line.size() >= 2 && line.front() == '"' && line.back() == '"' &&
         line.find('"', 1) == line.size() - 1;
}

}  // namespace

std::optional<LanguageFile> ReadLanguageFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  LanguageFile file;
  bool header = false;
  int number = 0;
  for (std::string raw; std::getline(in, raw);) {
    // Skipped lines count too, so a fault names the line's place in the file.
    ++number;
    if (number == 1 && raw.compare(0, 3, "\xEF\xBB\xBF") == 0) raw.erase(0, 3);
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    std::string line = Trimmed(raw);
    if (line.empty() || line.compare(0, 2, "//") == 0) continue;
    std::string where = "line " + std::to_string(number) + ": ";
    if (!header) {
      // Set even when the line is wrong: a bad header gives one fault and the next line is read as
      // a text.
      header = true;
      file.header = line;
      if (line.compare(0, 10, ".Language=") != 0) file.faults.push_back(where + "expected .Language=");
    } else if (IsQuotedText(line)) {
      file.texts.push_back(line.substr(1, line.size() - 2));
    } else {
      // No text is added, so later ones move down: after "a" and a bad line, "c" gets number 1.
      file.faults.push_back(where + "expected one text in double quotes");
    }
  }
  if (!header) file.faults.push_back("no .Language= line");
  return file;
}

}  // namespace host_files
