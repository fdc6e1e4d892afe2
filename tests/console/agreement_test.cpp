// The plug-in and the program agree: each typed text of the scenario table (its lines
// "type TEXT"), with the folders and files its case sets up first, goes through the
// plug-in in the stand-in host and through dorvik, with each of the case settings; both
// must make the same folders, report the same failures and refuse the same texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <mutex>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "../scenarios/processes.h"
#include "../scenarios/table.h"
#include "runs.h"

namespace console_test {
namespace {

enum Setting { NoCase, Upper, Capital };

// A hyphen inside braces with a character beyond ASCII on either side of it.
bool HasRangeBeyondAscii(const Text& text) {
  bool inGroup = false;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == U'{') inGroup = true;
    if (text[i] == U'}') inGroup = false;
    if (!inGroup || text[i] != U'-' || i == 0 || i + 1 == text.size()) continue;
    if (text[i - 1] > 0x7F || text[i + 1] > 0x7F) return true;
  }
  return false;
}
const char* const settingNames[] = {"as_typed", "upper", "capital"};

// The part of a scenario this test takes: the texts typed (in the OEM code page, with the
// table's escapes) and the entries made first.
struct Typed {
  std::string name;
  Lines texts;
  std::vector<std::pair<std::string, bool>> before;
};

struct Trial {
  const Typed* typed;
  Setting setting;
  std::string name;
  fs::path folder;
  // No range of the texts has a bound beyond ASCII: the program's run over code points,
  // the plug-in's over the OEM page's bytes, so there the two make different folders.
  bool comparable = true;
};

struct Report {  // what one side did
  Lines treeBefore;  // the setup's entries
  Lines tree;
  Lines failures;  // "NAME (CODE)" in the tables' escapes
  std::string refusal;  // the kind of the first refusal; empty when none
  std::string problem;  // when the run itself went wrong
};

std::vector<Typed> typedTexts;
std::vector<Trial> trials;
std::map<std::string, std::pair<Report, Report>> reports;  // plug-in, program

// Cases of the scenario table with a typed text on an ordinary panel, each set of texts
// and entries once. The table's reader gives each "type TEXT" as the host's "answer 2 TEXT".
std::vector<Typed> ReadScenarios() {
  const std::string typedLine = "answer 2 ";
  std::vector<Typed> found;
  std::set<std::string> seen;
  for (const scenarios::Case& scenario : scenarios::ReadTable(kTop / "tests" / "scenarios" / "scenarios.txt").cases) {
    if (scenario.only && scenario.only->first != side.Name()) continue;
    Typed current;
    current.name = scenario.name;
    bool pluginPanel = false;
    for (const std::string& line : scenario.setup) {
      if (StartsWith(line, typedLine)) {
        current.texts.push_back(line.substr(typedLine.size()));
      } else if (StartsWith(line, "dir ") || StartsWith(line, "file ")) {
        bool isFolder = StartsWith(line, "dir ");
        current.before.push_back({line.substr(isFolder ? 4 : 5), isFolder});
      } else if (line == "panel plugin") {
        pluginPanel = true;
      }
    }
    if (current.texts.empty() || pluginPanel) continue;
    std::string key = Join(current.texts, "\n") + "\n--\n";
    for (const auto& [name, isFolder] : current.before) key += name + (isFolder ? "/\n" : "\n");
    if (seen.insert(key).second) found.push_back(current);
  }
  return found;
}

// Whether a typed text may name a folder outside the case's own: one at a root or on a
// drive, which under Wine is the machine's own root or the prefix's.
bool MayLeaveItsFolder(const std::string& text) {
  std::string path = text.substr(StartsWith(text, "\"") ? 1 : 0);
  return StartsWith(path, "\\") || StartsWith(path, "/") || path.find(':') != std::string::npos;
}

// A name as the program's message shows it, its control characters back from their
// escapes (<1B>).
std::string Unshown(const std::string& shown) {
  std::string name;
  for (size_t at = 0; at < shown.size(); ++at) {
    bool escape = shown[at] == '<' && at + 3 < shown.size() && shown[at + 3] == '>' &&
                  std::isxdigit(static_cast<unsigned char>(shown[at + 1])) &&
                  std::isxdigit(static_cast<unsigned char>(shown[at + 2]));
    if (!escape) {
      name += shown[at];
      continue;
    }
    name += static_cast<char>(std::stoi(shown.substr(at + 1, 2), nullptr, 16));
    at += 3;
  }
  return name;
}

// ---- the plug-in's side -----------------------------------------------------------------

// The case's name keys its registry values: kept short, since the module's own key
// path must fit in 80 characters.
void WriteHostSetup(const Trial& trial, size_t number) {
  fs::path folder = trial.folder / "plugin";
  fs::create_directories(folder);
  std::string setup = "name agree" + std::to_string(number) + "\ncall SetStartupInfo\n";
  for (size_t i = 0; i < trial.typed->texts.size(); ++i) setup += "call OpenPlugin\n";
  for (const std::string& text : trial.typed->texts) setup += "answer 2 " + text + "\n";
  for (const auto& [name, isFolder] : trial.typed->before)
    setup += (isFolder ? "dir " : "file ") + name + "\n";
  if (trial.setting == Upper) setup += "reg System CreateUppercaseFolders 4 01000000\n";
  if (trial.setting == Capital) setup += "reg Plugins\\Dorvik CreateCapitalizedFolders 4 01000000\n";
  WriteFile(folder / "setup.txt", setup);
}


// A name the plug-in reports, as the program names that folder: each component without
// its trailing dots and spaces, as the system drops them.
Text AsRead(const Text& name) {
  Text read;
  size_t start = 0;
  while (start <= name.size()) {
    size_t stop = name.find_first_of(U"\\/", start);
    if (stop == Text::npos) stop = name.size();
    Text component = name.substr(start, stop - start);
    size_t kept = component.find_last_not_of(U". ");
    bool relative = component == U"." || component == U"..";
    if (!relative) component = kept == Text::npos ? component : component.substr(0, kept + 1);
    read += component;
    if (stop < name.size()) read += name[stop];
    start = stop + 1;
  }
  return read;
}

Report ReadHostReport(const Trial& trial) {
  Report report;
  fs::path folder = trial.folder / "plugin";
  std::string trace = ReadFile(folder / "trace.txt");
  if (trace.empty() || !fs::exists(folder / "work")) {
    report.problem = "the host wrote no trace";
    return report;
  }
  report.tree = side.Tree(folder / "work", true);
  static const std::regex failure(
      "^ShowMessage flags=3 help=null items=msg5,msg6,\"(.*)\",msg7 count=4 buttons=1 lasterror=([0-9]+)$");
  static const std::regex warning("^ShowMessage flags=1 help=null items=\"\",msg([0-9]+),msg7 count=3 buttons=1$");
  static const std::map<std::string, std::string> kinds = {
      {"3", "nested braces"}, {"4", "unbalanced brace"}, {"8", "too long"}};
  for (const std::string& line : SplitLines(trace)) {
    std::smatch match;
    if (std::regex_match(line, match, failure))
      report.failures.push_back(Escape(AsRead(Unescape(match[1].str(), FromOem))) + " (" + match[2].str() + ")");
    else if (std::regex_match(line, match, warning) && report.refusal.empty())
      report.refusal = kinds.count(match[1]) ? kinds.at(match[1]) : "message " + match[1].str();
    else if (StartsWith(line, "SETUP FAILED") || StartsWith(line, "UNKNOWN"))
      report.problem = line;
  }
  return report;
}

void RunHosts(const std::vector<const Trial*>& runs) {
  // Under Wine, a host process takes a batch of cases: its start is the slow part.
  size_t batches = side.wine ? Workers() : 1;
  std::vector<std::vector<fs::path>> groups(std::min(batches, runs.size()));
  for (size_t i = 0; i < runs.size(); ++i) groups[i % groups.size()].push_back(runs[i]->folder / "plugin");
  // The DLL alone in its folder, as a user installs it.
  fs::path module = FreshFolder("agree-dll") / "dorvik.dll";
  if (side.wine) fs::copy_file(side.Module(), module);
  scenarios::ForEachInParallel(groups.size(), groups.size(), [&](size_t g) {
    Command command = side.HostCommand(groups[g], module);
    RunToEnd(command, groups[g].front() / "host-stdout", groups[g].front() / "host-stderr");
  });
}

// ---- the program's side -----------------------------------------------------------------

Report RunProgram(Trial& trial) {
  Report report;
  fs::path folder = trial.folder / "console";
  fs::create_directories(folder / "work");
  for (const auto& [name, isFolder] : trial.typed->before)
    MakeEntry(folder / "work", side.EncodeName(Unescape(name, FromOem)), isFolder);
  report.treeBefore = side.Tree(folder / "work");
  std::vector<std::string> arguments;
  if (trial.setting == Upper) arguments.push_back("--upper");
  if (trial.setting == Capital) arguments.push_back("--capital");
  arguments.push_back("--");
  for (const std::string& text : trial.typed->texts) {
    Text characters = Unescape(text, FromOem);
    trial.comparable = trial.comparable && !HasRangeBeyondAscii(characters);
    std::optional<std::string> encoded = side.EncodeArgument(characters);
    if (!encoded) return report;  // natively, such a text cannot be passed at all
    arguments.push_back(*encoded);
  }
  Outcome outcome = RunConsole(folder, arguments);
  report.tree = outcome.tree;
  static const std::regex failure("^dorvik: cannot create \"(.*)\": .* \\(([0-9]+)\\)$");
  static const std::regex refused("^dorvik: refused \".*\": (.*); nothing was made$");
  for (const std::string& text : SplitLines(outcome.errors)) {
    std::smatch match;
    if (std::regex_match(text, match, failure)) {
      report.failures.push_back(Escape(FromAnsi(Unshown(match[1].str()))) + " (" + match[2].str() + ")");
    } else if (std::regex_match(text, match, refused)) {
      std::string why = match[1].str();
      if (report.refusal.empty())
        report.refusal = why.find("inside a group") != std::string::npos ? "nested braces"
                         : why.find("closing brace") != std::string::npos ? "unbalanced brace"
                         : why.find("too long") != std::string::npos      ? "too long"
                         : why.find("names no folder") != std::string::npos ? "names nothing"
                                                                          : why;
    } else {
      report.problem = "unexpected line: " + text;
    }
  }
  int expected = !report.refusal.empty() ? 2 : report.failures.empty() ? 0 : 1;
  if (outcome.ended.status != expected)
    report.problem += " exit status " + std::to_string(outcome.ended.status);
  return report;
}

void RunAgreement() {
  std::vector<const Trial*> runs;
  for (const Trial& trial : trials)
    for (const std::string& text : trial.typed->texts)
      if (side.wine && MayLeaveItsFolder(text))
        throw std::runtime_error("under Wine, " + text + " would write outside the test's folder; its "
                                 "case in the scenario table should say only: native");
  for (size_t i = 0; i < trials.size(); ++i) {
    trials[i].folder = FreshFolder("agree/" + SafeName(trials[i].name));
    WriteHostSetup(trials[i], i);
    runs.push_back(&trials[i]);
  }
  RunHosts(runs);
  std::mutex lock;
  scenarios::ForEachInParallel(trials.size(), Workers(), [&](size_t i) {
    Report program = RunProgram(trials[i]);
    Report plugin = ReadHostReport(trials[i]);
    std::lock_guard<std::mutex> hold(lock);
    reports[trials[i].name] = {plugin, program};
  });
}

class Agreement : public ::testing::Test {
 public:
  static void SetUpTestSuite() { RunAgreement(); }
};

class AgreementCase : public Agreement {
 public:
  explicit AgreementCase(const Trial* trial) : trial_(trial) {}

  void TestBody() override {
    const Trial& trial = *trial_;
    SCOPED_TRACE("typed: " + Join(trial.typed->texts, " | "));
    const auto& [plugin, program] = reports.at(trial.name);
    ASSERT_EQ(plugin.problem, "");
    if (!trial.comparable) {
      EXPECT_EQ(program.problem, "");
      EXPECT_EQ(program.refusal, plugin.refusal);
      GTEST_SKIP() << "a range beyond ASCII: code points in the program, OEM bytes in the plug-in";
    }
    EXPECT_EQ(program.problem, "");
    if (program.refusal == "names nothing" && trial.typed->texts.size() == 1) {
      // The plug-in takes such a text as a request that makes nothing: no word, a refresh.
      EXPECT_EQ(plugin.refusal, "");
      EXPECT_EQ(Join(plugin.failures, "\n"), "");
      EXPECT_EQ(Join(plugin.tree, "\n"), Join(program.tree, "\n"));
      return;
    }
    EXPECT_EQ(program.refusal, plugin.refusal);
    EXPECT_EQ(Join(program.failures, "\n"), Join(plugin.failures, "\n"));
    EXPECT_EQ(Join(program.tree, "\n"), Join(plugin.tree, "\n"));
  }

 private:
  const Trial* trial_;
};

}  // namespace

void RegisterAgreementTests() {
  typedTexts = ReadScenarios();
  for (const Typed& typed : typedTexts)
    for (Setting setting : {NoCase, Upper, Capital})
      trials.push_back({&typed, setting, typed.name + "." + settingNames[setting], {}});
  for (const Trial& trial : trials) {
    const Trial* pointer = &trial;
    ::testing::RegisterTest("Agreement", SafeName(trial.name).c_str(), nullptr, nullptr, __FILE__,
                            __LINE__, [pointer]() -> Agreement* { return new AgreementCase(pointer); });
  }
}

}  // namespace console_test
