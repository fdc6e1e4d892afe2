// The console program's tests, run through the built program: natively on the Linux
// build, or under Wine on the Windows build's dorvik.exe.
//
//   console_test --side native --build build/linux32 [gtest options]
//   console_test --side wine --build build/win32 [gtest options]
//
// Here: the table of command lines (cases.txt, its format at its top) and the command
// line. Beside it: behaviour_test.cpp (what a table cannot hold: streaming and memory,
// the console's progress line, signals, a closed output) and agreement_test.cpp (the
// scenario table's texts through the plug-in and the program, the same folders made).

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "../scenarios/processes.h"
#include "runs.h"
#include "table.h"

namespace console_test {

void RegisterAgreementTests();

namespace {

std::vector<Case> table;
std::map<std::string, std::vector<Outcome>> outcomes;  // by case, a run a step, once the
                                                       // suite's set-up has run
// The files a step names, as each step left them: by case, a map a step, by name.
std::map<std::string, std::vector<std::map<std::string, std::string>>> filesAfter;
std::map<std::string, std::vector<Outcome>> russianOutcomes;  // the same runs in Russian
std::map<std::string, std::string> setupFailures;

// A folder's read-only attribute does not stop Windows from making folders in it; here it
// is the mode 0555, which stops every user but root.
bool HasReadOnly(const Case& c) {
  for (const Step& step : c.steps)
    if (!step.readOnly.empty()) return true;
  return false;
}

bool RunsHere(const Case& c) {
  return (!c.only || *c.only == side.Name()) && (!HasReadOnly(c) || geteuid() == 0);
}

// One run of a case in its folder, after the step's setup.
Outcome RunStep(const fs::path& folder, const Step& step, Language language) {
  for (const auto& [name, isFolder] : step.before)
    MakeEntry(folder / "work", side.EncodeName(Unescape(name)), isFolder);
  for (const auto& [name, bytes] : step.writes) {
    MakeEntry(folder / "work", name, false);
    WriteFile(folder / "work" / name, scenarios::ReplaceAll(bytes, "<here>", side.ProgramPath(folder / "work")));
  }
  for (const auto& [name, target] : step.links)
    fs::create_directory_symlink(fs::absolute(folder / "work" / target), folder / "work" / name);
  for (const std::string& name : step.readOnly)
    fs::permissions(folder / "work" / side.EncodeName(Unescape(name)),
                    fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                        fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  fs::path input;
  if (step.input) {
    input = folder / "stdin";
    WriteFile(input, *step.input);
  }
  std::vector<std::string> arguments;
  for (const std::string& argument : step.arguments) {
    std::optional<std::string> encoded = side.EncodeArgument(Unescape(argument));
    if (!encoded) throw std::runtime_error("cannot pass " + argument + " on " + side.Name());
    arguments.push_back(*encoded);
  }
  std::map<std::string, std::string> environment = step.environment;
  // Natively the case's folder is the drive, its own temporary folder too, unless the case
  // says otherwise.
  if (!side.wine && environment.count("DORVIK_POSIX_DRIVE_ROOT") == 0) {
    environment["DORVIK_POSIX_DRIVE_ROOT"] = folder.string();
    environment["TMPDIR"] = folder.string();
  }
  return RunConsole(folder, arguments, environment, input, language);
}

// What the program wrote, line by line, with the full path of the folder it ran in, as
// the program names it, shown as <here> (escaped, as the table's lines are compared).
Lines LinesHere(const std::string& bytes, const fs::path& folder, bool utf8 = false,
                Language language = Language::English) {
  Lines lines = OutputLines(bytes, utf8, language);
  std::string here = Escape(FromAnsi(side.ProgramPath(folder / "work") + "\\"));
  std::string shown = Escape(FromAnsi("<here>\\"));
  // The folder itself, at a line's end (a journal's run line).
  std::string folderItself = here.substr(0, here.size() - 1);
  std::string folderShown = shown.substr(0, shown.size() - 1);
  for (std::string& line : lines) {
    line = scenarios::ReplaceAll(line, here, shown);
    if (line.size() >= folderItself.size() &&
        line.compare(line.size() - folderItself.size(), folderItself.size(), folderItself) == 0)
      line.replace(line.size() - folderItself.size(), folderItself.size(), folderShown);
  }
  return lines;
}

// Every case's run at once, spread over processes.
void RunTable() {
  std::vector<const Case*> runs;
  for (const Case& c : table)
    if (RunsHere(c)) runs.push_back(&c);
  std::mutex lock;
  scenarios::ForEachInParallel(runs.size(), Workers(), [&](size_t i) {
    const Case& c = *runs[i];
    try {
      fs::path folder = FreshFolder("table/" + c.name);
      std::vector<Outcome> steps;
      std::vector<std::map<std::string, std::string>> files;
      for (const Step& step : c.steps) {
        steps.push_back(RunStep(folder, step, Language::English));
        files.emplace_back();
        for (const auto& [name, lines] : step.files) files.back()[name] = ReadFile(folder / "work" / name);
      }
      std::vector<Outcome> russian;
      if (c.russian) {
        fs::path russianFolder = FreshFolder("table-ru/" + c.name);
        for (const Step& step : c.steps) russian.push_back(RunStep(russianFolder, step, Language::Russian));
      }
      std::lock_guard<std::mutex> hold(lock);
      outcomes[c.name] = steps;
      russianOutcomes[c.name] = russian;
      filesAfter[c.name] = files;
    } catch (const std::exception& error) {
      std::lock_guard<std::mutex> hold(lock);
      setupFailures[c.name] = error.what();
    }
  });
}

Lines Normalized(const Lines& lines) {
  Lines normalized;
  for (const std::string& line : lines) normalized.push_back(Escape(Unescape(line)));
  return normalized;
}

// The Russian sections are written in UTF-8, their escapes as in every other section.
Lines NormalizedUtf8(const Lines& lines) {
  Lines escaped;
  for (const std::string& line : lines) {
    std::string ascii;
    for (char32_t c : FromUtf8(line)) {
      char code[16];
      std::snprintf(code, sizeof code, "<u+%04x>", static_cast<unsigned>(c));
      ascii += c < 0x80 ? std::string(1, static_cast<char>(c)) : std::string(code);
    }
    escaped.push_back(ascii);
  }
  return Normalized(escaped);
}

// The last run's tree: as the table gives it, else the setup's entries alone.
Lines ExpectedTree(const Case& c) {
  if (c.steps.back().tree) return Normalized(*c.steps.back().tree);
  Lines tree;
  std::vector<std::pair<std::string, bool>> before;
  for (const Step& step : c.steps) {
    before.insert(before.end(), step.before.begin(), step.before.end());
    for (const auto& [name, bytes] : step.writes) before.push_back({name, false});
    for (const auto& [name, target] : step.links) before.push_back({name, false});
  }
  for (const auto& [name, isFolder] : before) {
    std::string escaped = Escape(Unescape(name));
    // Each parent of an entry is in the tree too.
    for (size_t slash = escaped.find('/'); slash != std::string::npos; slash = escaped.find('/', slash + 1))
      tree.push_back(escaped.substr(0, slash + 1));
    tree.push_back(isFolder ? escaped + "/" : escaped);
  }
  std::sort(tree.begin(), tree.end());
  tree.erase(std::unique(tree.begin(), tree.end()), tree.end());
  return tree;
}

class ConsoleTable : public ::testing::Test {
 public:
  static void SetUpTestSuite() { RunTable(); }
};

class TableCase : public ConsoleTable {
 public:
  explicit TableCase(const Case* c) : case_(c) {}

  void TestBody() override {
    const Case& c = *case_;
    if (!RunsHere(c) && c.only) GTEST_SKIP() << *c.only << " only: " << c.onlyReason;
    if (!RunsHere(c)) GTEST_SKIP() << "a read-only folder as Windows has it only for root";
    SCOPED_TRACE(c.line + (c.about.empty() ? "" : ": " + c.about));
    auto failed = setupFailures.find(c.name);
    ASSERT_TRUE(failed == setupFailures.end()) << failed->second;
    const std::vector<Outcome>& steps = outcomes.at(c.name);
    fs::path folder = side.build / "console-tests" / "table" / c.name;
    for (size_t i = 0; i < steps.size(); ++i) {
      SCOPED_TRACE(steps.size() == 1 ? "" : "run " + std::to_string(i + 1));
      const Outcome& outcome = steps[i];
      const Step& step = c.steps[i];
      ExpectStreams(outcome, step, folder, Language::English, Normalized(step.output),
                    Normalized(step.errors));
      if (i + 1 < steps.size() && step.tree) {
        EXPECT_EQ(Join(outcome.tree, "\n"), Join(Normalized(*step.tree), "\n"));
      }
      for (const auto& [name, lines] : step.files) {  // a journal is UTF-8 on both sides
        SCOPED_TRACE("the file " + name);
        EXPECT_EQ(Join(LinesHere(filesAfter.at(c.name)[i].at(name), folder, true), "\n"),
                  Join(Normalized(lines), "\n"));
      }
    }
    EXPECT_EQ(Join(steps.back().tree, "\n"), Join(ExpectedTree(c), "\n"));
    if (c.russian) ExpectRussian(c);
  }

 private:
  // A run's end (no signal, the step's status) and both its streams, in `language`,
  // against the step's.
  static void ExpectStreams(const Outcome& outcome, const Step& step, const fs::path& folder,
                            Language language, const Lines& output, const Lines& errors) {
    EXPECT_EQ(outcome.ended.signal, 0);
    EXPECT_EQ(outcome.ended.status, step.status);
    bool utf8 = std::find(step.arguments.begin(), step.arguments.end(), "--utf8") != step.arguments.end();
    EXPECT_EQ(Join(LinesHere(outcome.output, folder, utf8, language), "\n"), Join(output, "\n"));
    EXPECT_EQ(Join(LinesHere(outcome.errors, folder, utf8, language), "\n"), Join(errors, "\n"));
  }

  // A stream's lines in Russian, or the English ones where the step has none.
  static Lines RussianLines(const Step& step, const std::string& stream) {
    const Lines& lines = step.Russian(stream, side.Name());
    bool english = &lines == &step.output || &lines == &step.errors;
    return english ? Normalized(lines) : NormalizedUtf8(lines);
  }

  // The same runs in Russian: the same statuses and folders, the Russian lines.
  void ExpectRussian(const Case& c) {
    SCOPED_TRACE("in Russian");
    const std::vector<Outcome>& steps = russianOutcomes.at(c.name);
    fs::path folder = side.build / "console-tests" / "table-ru" / c.name;
    for (size_t i = 0; i < steps.size(); ++i) {
      SCOPED_TRACE(steps.size() == 1 ? "" : "run " + std::to_string(i + 1));
      const Outcome& outcome = steps[i];
      const Step& step = c.steps[i];
      ExpectStreams(outcome, step, folder, Language::Russian, RussianLines(step, "stdout"),
                    RussianLines(step, "stderr"));
    }
    EXPECT_EQ(Join(steps.back().tree, "\n"), Join(ExpectedTree(c), "\n"));
  }

  const Case* case_;
};

void RegisterTableTests() {
  for (const char* file : {"cases.txt", "plans.txt", "outlines.txt", "paths.txt"}) {
    std::vector<Case> read = ReadTable(kTop / "tests" / "console" / file);
    table.insert(table.end(), read.begin(), read.end());
  }
  for (const Case& c : table) {
    const Case* pointer = &c;
    ::testing::RegisterTest("ConsoleTable", SafeName(c.name).c_str(), nullptr, nullptr, __FILE__, __LINE__,
                            [pointer]() -> ConsoleTable* { return new TableCase(pointer); });
  }
}

int Usage() {
  std::fprintf(stderr, "usage: console_test --side native|wine --build BUILD [gtest options]\n");
  return 2;
}

}  // namespace

}  // namespace console_test

int main(int argc, char** argv) {
  using namespace console_test;
  ::testing::InitGoogleTest(&argc, argv);
  std::string sideName;
  for (int i = 1; i < argc; ++i) {
    std::string argument = argv[i];
    if (argument == "--side" && i + 1 < argc)
      sideName = argv[++i];
    else if (argument == "--build" && i + 1 < argc)
      side.build = fs::absolute(argv[++i]);
    else
      return Usage();
  }
  if ((sideName != "native" && sideName != "wine") || side.build.empty()) return Usage();
  side.wine = sideName == "wine";
  try {
    RegisterTableTests();
    RegisterAgreementTests();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "console_test: %s\n", error.what());
    return 2;
  }
  return RUN_ALL_TESTS();
}
