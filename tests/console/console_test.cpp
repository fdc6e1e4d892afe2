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
std::map<std::string, Outcome> outcomes;  // by case, once the suite's set-up has run
std::map<std::string, std::string> setupFailures;

bool RunsHere(const Case& c) { return !c.only || *c.only == side.Name(); }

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
      for (const auto& [name, isFolder] : c.before)
        MakeEntry(folder / "work", side.EncodeName(Unescape(name)), isFolder);
      std::vector<std::string> arguments;
      for (const std::string& argument : c.arguments) {
        std::optional<std::string> encoded = side.EncodeArgument(Unescape(argument));
        if (!encoded) throw std::runtime_error("cannot pass " + argument + " on " + side.Name());
        arguments.push_back(*encoded);
      }
      Outcome outcome = RunConsole(folder, arguments, c.environment);
      std::lock_guard<std::mutex> hold(lock);
      outcomes[c.name] = outcome;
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

Lines ExpectedTree(const Case& c) {
  if (c.tree) return Normalized(*c.tree);
  Lines tree;
  for (const auto& [name, isFolder] : c.before) {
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
    if (!RunsHere(c)) GTEST_SKIP() << *c.only << " only: " << c.onlyReason;
    SCOPED_TRACE(c.line + (c.about.empty() ? "" : ": " + c.about));
    auto failed = setupFailures.find(c.name);
    ASSERT_TRUE(failed == setupFailures.end()) << failed->second;
    const Outcome& outcome = outcomes.at(c.name);
    EXPECT_EQ(outcome.ended.signal, 0);
    EXPECT_EQ(outcome.ended.status, c.status);
    bool utf8 = std::find(c.arguments.begin(), c.arguments.end(), "--utf8") != c.arguments.end();
    EXPECT_EQ(Join(OutputLines(outcome.output, utf8), "\n"), Join(Normalized(c.output), "\n"));
    EXPECT_EQ(Join(OutputLines(outcome.errors, utf8), "\n"), Join(Normalized(c.errors), "\n"));
    EXPECT_EQ(Join(outcome.tree, "\n"), Join(ExpectedTree(c), "\n"));
  }

 private:
  const Case* case_;
};

void RegisterTableTests() {
  table = ReadTable(kTop / "tests" / "console" / "cases.txt");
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
