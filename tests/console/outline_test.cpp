// What the table of outlines cannot hold: an outline of a billion paths in the memory of a
// small one, and outlines at the limits of their depth and of their brace groups.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "runs.h"

namespace console_test {
namespace {

// The most memory the process has held so far, in kilobytes; -1 once it is gone.
long PeakKilobytes(pid_t pid) {
  std::string status = ReadFile("/proc/" + std::to_string(pid) + "/status");
  std::smatch match;
  if (!std::regex_search(status, match, std::regex("VmHWM:\\s*([0-9]+) kB"))) return -1;
  return std::stol(match[1].str());
}

// The outline's temporary file is kept where the system's are: natively, below the
// stand-in's drive, which is the case's folder, as the table's runs have it.
std::map<std::string, std::string> Environment(const fs::path& folder,
                                               std::map<std::string, std::string> environment = {}) {
  if (!side.wine) {
    environment["DORVIK_POSIX_DRIVE_ROOT"] = folder.string();
    environment["TMPDIR"] = folder.string();
  }
  return environment;
}

struct Listed {
  Ended ended;
  size_t lines = 0;
  std::string first;
  std::string last;
  long peak = -1;  // once `sampleAt` lines have come, while the writer waits on the pipe
};

Listed ListOutline(const fs::path& folder, const std::string& outline, size_t sampleAt,
                   const std::map<std::string, std::string>& environment = {}) {
  Running running = Start(side.ConsoleCommand({"--list", "-t", outline}, folder / "work", Environment(folder, environment)),
                          folder / "stderr");
  Listed listed;
  const std::string end = side.LineEnd();
  std::string pending;
  char block[65536];
  for (ssize_t got; (got = read(running.output, block, sizeof block)) > 0;) {
    pending.append(block, static_cast<size_t>(got));
    size_t start = 0;
    for (size_t at; (at = pending.find(end, start)) != std::string::npos; start = at + end.size()) {
      std::string line = pending.substr(start, at - start);
      if (listed.lines++ == 0) listed.first = line;
      listed.last = line;
    }
    pending.erase(0, start);
    if (listed.peak < 0 && listed.lines >= sampleAt) listed.peak = PeakKilobytes(running.pid);
  }
  listed.ended = Finish(running);
  return listed;
}

// Three levels of a thousand: 1,001,001,000 paths. Counted without a walk, and walked to
// about its millionth path in the peak memory of an outline of a tenth of a million paths:
// what the walk keeps does not grow with the paths, nor with the lines walked again.
TEST(Outline, ABillionPathsInTheMemoryOfASmallOne) {
  fs::path folder = FreshFolder("outline-billion");
  fs::create_directories(folder / "work");
  WriteFile(folder / "work" / "billion.txt", "{000-999}\n {000-999}\n  {000-999}\n");
  WriteFile(folder / "work" / "small.txt", "{0-9}\n {0-9}\n  {000-999}\n");

  Outcome counted = RunConsole(folder, {"--count", "-t", "billion.txt"}, Environment(folder));
  EXPECT_EQ(counted.ended.status, 0);
  EXPECT_EQ(OutputLines(counted.output), Lines{"1001001000"});

  Listed small = ListOutline(folder, "small.txt", 50000);
  EXPECT_EQ(small.ended.status, 0);
  EXPECT_EQ(small.lines, 100110u);
  EXPECT_EQ(small.last, "9\\9\\999");
  EXPECT_EQ(ReadFile(folder / "stderr"), "");

  // Stopped at its 200th block of 64 KB written, about its millionth path.
  Listed billion = ListOutline(folder, "billion.txt", 900000, {{"DORVIK_TEST_STOP_AFTER", "200writes"}});
  EXPECT_EQ(billion.ended.status, 130);
  EXPECT_GT(billion.lines, 900000u);
  EXPECT_EQ(billion.first, "000");
  // Each first-level folder, then each of its second-level folders and its thousand:
  // 1,001 lines a second-level folder, 1,001,001 a first-level one.
  auto three = [](size_t n) {
    return std::string{char('0' + n / 100), char('0' + n / 10 % 10), char('0' + n % 10)};
  };
  size_t last = billion.lines - 1;
  size_t inFirst = last % 1001001;
  std::string expected = three(last / 1001001);
  if (inFirst != 0) expected += "\\" + three((inFirst - 1) / 1001);
  if (inFirst != 0 && (inFirst - 1) % 1001 != 0) expected += "\\" + three((inFirst - 1) % 1001 - 1);
  EXPECT_EQ(billion.last, expected);
  std::string count = std::to_string(billion.lines);
  for (size_t at = count.size(); at > 3; at -= 3) count.insert(at - 3, ",");
  EXPECT_EQ(OutputLines(ReadFile(folder / "stderr")), Lines{"dorvik: stopped; " + count + " paths listed"});

  ASSERT_GT(small.peak, 0);
  ASSERT_GT(billion.peak, 0);
  EXPECT_LT(billion.peak - small.peak, 512)
      << small.peak << " kB at most for 100,110 paths, " << billion.peak << " kB for the first 10^6 of 10^9";
}

// `levels` lines, each one space deeper than the one above, each of `text`.
std::string Nested(size_t levels, const std::string& text) {
  std::string outline;
  for (size_t i = 0; i < levels; ++i) outline += std::string(i, ' ') + text + "\n";
  return outline;
}

// The deepest outline there may be, each of its 128 lines with two groups (256 along the
// branch), walked to its end; one level more, or one group more, is refused by its line.
TEST(Outline, TheDeepestOutlineIsWalkedAndADeeperOneRefused) {
  fs::path folder = FreshFolder("outline-limits");
  fs::create_directories(folder / "work");
  WriteFile(folder / "work" / "deepest.txt", Nested(128, "{a}{b}"));
  WriteFile(folder / "work" / "deeper.txt", Nested(129, "x"));
  WriteFile(folder / "work" / "groups.txt", Nested(127, "{a}{b}") + std::string(127, ' ') + "{a}{b}{c}\n");

  Outcome walked = RunConsole(folder, {"--list", "-t", "deepest.txt"}, Environment(folder));
  EXPECT_EQ(walked.ended.status, 0) << walked.errors;
  Lines lines = OutputLines(walked.output);
  ASSERT_EQ(lines.size(), 128u);
  std::string path = "ab";
  for (size_t i = 1; i < 128; ++i) path += "\\ab";
  EXPECT_EQ(lines.back(), path);
  // And made: the engine's walk of each path at the bottom of the deepest recursion.
  Outcome made = RunConsole(folder, {"-t", "deepest.txt"}, Environment(folder));
  EXPECT_EQ(made.ended.status, 0) << made.errors;
  EXPECT_TRUE(fs::is_directory(folder / "work" / scenarios::ReplaceAll(path, "\\", "/")));

  Outcome deeper = RunConsole(folder, {"--list", "-t", "deeper.txt"}, Environment(folder));
  EXPECT_EQ(deeper.ended.status, 2);
  EXPECT_EQ(deeper.output, "");
  EXPECT_EQ(OutputLines(deeper.errors),
            Lines{"dorvik: refused \"x\" (deeper.txt, line 129): an outline nests at most 128 levels deep; nothing was made"});

  Outcome groups = RunConsole(folder, {"--list", "-t", "groups.txt"}, Environment(folder));
  EXPECT_EQ(groups.ended.status, 2);
  EXPECT_EQ(OutputLines(groups.errors),
            Lines{"dorvik: refused \"{a}{b}{c}\" (groups.txt, line 128): a line and the lines that hold it have more "
                  "than 256 brace groups; nothing was made"});
}

// A line's text holds 259 characters, its indentation not counted; a line of more than
// the 4,096 bytes -f's reading takes is refused as too long, shown without its
// indentation, and the lines after it are still judged.
TEST(Outline, ALinesTextHolds259CharactersBesideItsIndentation) {
  fs::path folder = FreshFolder("outline-long-lines");
  fs::create_directories(folder / "work");
  std::string indent(100, ' ');
  WriteFile(folder / "work" / "fits.txt", "a\n" + indent + std::string(259, 'b') + "\n");
  WriteFile(folder / "work" / "long.txt", "a\n" + indent + std::string(260, 'b') + "\n" + indent + std::string(5000, 'c') +
                                              "\n" + indent + "}\n");

  Outcome fits = RunConsole(folder, {"--list", "-t", "fits.txt"}, Environment(folder));
  EXPECT_EQ(fits.ended.status, 0) << fits.errors;
  EXPECT_EQ(OutputLines(fits.output), (Lines{"a", "a\\" + std::string(259, 'b')}));

  Outcome refused = RunConsole(folder, {"--list", "-t", "long.txt"}, Environment(folder));
  EXPECT_EQ(refused.ended.status, 2);
  EXPECT_EQ(refused.output, "");
  const std::string tooLong = "too long: a folder path holds at most 259 characters; nothing was made";
  EXPECT_EQ(OutputLines(refused.errors),
            (Lines{"dorvik: refused \"" + std::string(77, 'b') + "...\" (long.txt, line 2): " + tooLong,
                   "dorvik: refused \"" + std::string(77, 'c') + "...\" (long.txt, line 3): " + tooLong,
                   "dorvik: refused \"}\" (long.txt, line 4): a closing brace has no opening one; nothing was made"}));
}

std::vector<std::string> Components(const std::string& path) {
  std::vector<std::string> parts;
  for (size_t start = 0;;) {
    size_t at = path.find('\\', start);
    parts.push_back(path.substr(start, at - start));
    if (at == std::string::npos) return parts;
    start = at + 1;
  }
}

// The help's outline: each row a line of it (its indentation two spaces a level), then
// what that line makes, "A ... B" from its first path to its last; then the order. Each
// line's own paths are those of its depth whose last name its text gives.
TEST(Outline, TheHelpsOutlineIsTrue) {
  fs::path folder = FreshFolder("outline-help");
  Lines help = OutputLines(RunConsole(folder, {"--help"}).output);
  auto intro = std::find_if(help.begin(), help.end(),
                            [](const std::string& line) { return StartsWith(line, "An outline (-t FILE)"); });
  ASSERT_NE(intro, help.end());
  static const std::regex row("^  ( *\\S+) {2,}(\\S.*)$");
  static const std::regex order("^Made depth first: (.+) \\.\\.\\.$");
  std::vector<std::pair<std::string, std::string>> rows;
  std::string outline;
  std::smatch match;
  auto line = intro + 1;
  for (; line != help.end() && !std::regex_match(*line, match, order); ++line) {
    std::smatch cells;
    if (!std::regex_match(*line, cells, row)) continue;
    rows.push_back({cells[1].str(), cells[2].str()});
    outline += cells[1].str() + "\n";
  }
  ASSERT_NE(line, help.end()) << "the order after the outline";
  ASSERT_EQ(rows.size(), 5u);
  WriteFile(folder / "work" / "help.txt", outline);
  Outcome listed = RunConsole(folder, {"--list", "-t", "help.txt"}, Environment(folder));
  ASSERT_EQ(listed.ended.status, 0) << listed.errors;
  Lines paths = OutputLines(listed.output);

  for (const auto& [text, makes] : rows) {
    SCOPED_TRACE(text + "  " + makes);
    size_t depth = text.find_first_not_of(' ') / 2;
    Lines names = OutputLines(RunConsole(FreshFolder("outline-help-line"), {"--list", "--", Strip(text)}).output);
    Lines own;
    for (const std::string& path : paths) {
      std::vector<std::string> parts = Components(path);
      if (parts.size() == depth + 1 && std::find(names.begin(), names.end(), parts.back()) != names.end())
        own.push_back(path);
    }
    ASSERT_FALSE(own.empty());
    size_t dots = makes.find(" ... ");
    EXPECT_EQ(own.front(), dots == std::string::npos ? makes : makes.substr(0, dots));
    EXPECT_EQ(own.back(), dots == std::string::npos ? makes : makes.substr(dots + 5));
  }
  size_t at = 0;
  for (const std::string& part : scenarios::SplitAt(match[1].str(), ',')) {
    ASSERT_LT(at, paths.size());
    EXPECT_EQ(paths[at++], Strip(part));
  }
}

}  // namespace
}  // namespace console_test
