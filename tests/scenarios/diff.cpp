/*
 * Saves both line lists as files and lets the diff program compare them, run as a child process
 * through Collect.
 */
#include "diff.h"

#include "processes.h"

namespace scenarios {

namespace {

fs::path WriteLines(const fs::path& path, const Lines& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  WriteFile(path, text);
  return path;
}

}  // namespace

std::string UnifiedDiff(const fs::path& folder, const std::string& name, const Lines& expected,
                        const Lines& actual, size_t context) {
  fs::path before = WriteLines(folder / (name + ".expected"), expected);
  fs::path after = WriteLines(folder / (name + ".actual"), actual);
  // Collect merges both output streams, so an error message from diff comes back as the result
  // too; the labels keep the file paths out of the header.
  Finished done = Collect({"diff", "--label", "expected", "--label", "actual",
                           "-U" + std::to_string(context), before.string(), after.string()},
                          {}, 60, false);
  if (!done.output.empty() && done.output.back() == '\n') done.output.pop_back();
  return done.output;
}

}  // namespace scenarios
