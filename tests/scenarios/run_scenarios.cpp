// Runs the end-to-end scenario table through the stand-in host.
//
//   run_scenarios --side native --build build/linux32   the Linux build, the module linked in
//   run_scenarios --side wine --build build/win32       the real dorvik.dll under Wine
//
// Each case runs in a fresh folder of its own; its trace and folder tree are compared with
// the table's. Every case is reported by name; the exit status is 1 when any case failed.
// The table's format is described at the top of scenarios.txt.
//
// Here: checking and reporting each case, the run as a whole, and the command line. Beside
// it: text.h (text and file helpers), table.h (the table and the traces it expects),
// processes.h (child processes and threads), sides.h (running the cases natively or under
// Wine) and diff.h (the unified diff of a failure).

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <optional>
#include <regex>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "diff.h"
#include "sides.h"
#include "table.h"
#include "text.h"

namespace scenarios {
namespace {

// ---- checking and reporting -------------------------------------------------------------

std::string Indented(const std::string& text) { return "     " + ReplaceAll(text, "\n", "\n     "); }

// What is wrong with a case's run; nothing when it passed.
Lines Problems(const Case& scenario, const Lines& expectedTrace, const std::optional<Lines>& trace,
               const std::optional<Lines>& tree, const std::string& said) {
  Lines problems;
  if (!trace) {
    problems.push_back("no trace was written; the host said:\n" + said);
  } else {
    Lines actual;
    for (const std::string& line : *trace)
      if (!StartsWith(line, "#")) actual.push_back(line);
    if (actual != expectedTrace)
      problems.push_back("trace differs (--- expected, +++ actual):\n" +
                         Join(UnifiedDiff(expectedTrace, actual, 2), "\n"));
  }
  if (tree && *tree != scenario.tree)
    problems.push_back("folder tree differs (--- expected, +++ actual):\n" +
                       Join(UnifiedDiff(scenario.tree, *tree, 1), "\n"));
  return problems;
}

struct Runnable {
  const Case* scenario;
  std::string folder;
  Lines expectedTrace;
};

void Print(const std::string& line) { std::fwrite((line + "\n").data(), 1, line.size() + 1, stdout); }

// Reports every case; returns the names of those that failed.
Lines Report(const std::vector<Runnable>& runs, const Outputs& outputs, bool verbose) {
  Lines failed;
  for (const Runnable& run : runs) {
    const Case& scenario = *run.scenario;
    std::optional<Lines> trace = ReadLines(fs::path(run.folder) / "trace.txt");
    std::optional<Lines> tree = ReadLines(fs::path(run.folder) / "tree.txt");
    auto said = outputs.find(run.folder);
    Lines problems = Problems(scenario, run.expectedTrace, trace, tree,
                              said == outputs.end() ? "" : said->second);
    if (problems.empty()) {
      Print("ok   " + scenario.name);
      if (verbose && trace && !trace->empty()) Print(Indented(Join(*trace, "\n")));
      continue;
    }
    failed.push_back(scenario.name);
    Print("FAIL " + scenario.name + "  (" + scenario.line + ")");
    if (!scenario.about.empty()) Print("     " + scenario.about);
    for (const std::string& problem : problems) Print(Indented(problem));
  }
  return failed;
}

// Writes the case's setup for the host into a fresh folder of its own.
std::string PrepareCase(const fs::path& scratch, const Case& scenario) {
  fs::path folder = scratch / scenario.name;
  fs::create_directories(folder / "work");
  std::string setup = "name " + scenario.name + "\n";
  for (const std::string& line : scenario.setup) setup += line + "\n";
  WriteFile(folder / "setup.txt", setup);
  return folder.string();
}

// The DLL alone in a folder of its own, as a user installs it: a missing system-only link
// then shows as a load failure.
fs::path InstallDll(const fs::path& build, const fs::path& scratch) {
  fs::path folder = scratch / "dll";
  fs::create_directories(folder);
  fs::copy_file(build / "dorvik.dll", folder / "dorvik.dll", fs::copy_options::overwrite_existing);
  return folder / "dorvik.dll";
}

bool Selected(const Case& scenario, const Options& options) {
  if (options.only.empty()) return true;
  return std::any_of(options.only.begin(), options.only.end(),
                     [&](const std::regex& pattern) { return std::regex_search(scenario.name, pattern); });
}

int Run(const Options& options) {
  fs::path build = Absolute(options.build);
  Table table = ReadTable(options.table);
  Lines messages = ReadMessages(options.lang);

  fs::path scratch = build / "scenarios";
  std::error_code ignored;
  fs::remove_all(scratch, ignored);
  fs::create_directories(scratch);
  std::vector<Runnable> runs;
  std::vector<const Case*> skipped;
  for (const Case& scenario : table.cases) {
    if (!Selected(scenario, options)) continue;
    if (scenario.only && scenario.only->first != options.side) {
      skipped.push_back(&scenario);
      continue;
    }
    runs.push_back({&scenario, PrepareCase(scratch, scenario),
                    ExpectedTrace(scenario, table.macros, messages)});
  }

  Lines folders;
  for (const Runnable& run : runs) folders.push_back(run.folder);
  Outputs outputs = options.side == "native"
                        ? RunNative(build, options, folders)
                        : RunWine(build, InstallDll(build, scratch), options, folders);

  Lines failed = Report(runs, outputs, options.verbose);
  for (const Case* scenario : skipped)
    Print("skip " + scenario->name + "  (" + scenario->only->first + " only: " +
          scenario->only->second + ")");
  Print("");
  if (!failed.empty()) Print("failed on " + options.side + ": " + Join(failed, " "));
  Print("scenarios: " + std::to_string(runs.size() - failed.size()) + " passed, " +
        std::to_string(failed.size()) + " failed, " + std::to_string(skipped.size()) + " skipped");
  return failed.empty() && !runs.empty() ? 0 : 1;
}

// ---- the command line -------------------------------------------------------------------

const char kUsage[] =
    "usage: run_scenarios [-h] --side {native,wine} --build BUILD [--table TABLE] [--lang LANG]\n"
    "                     [--only ONLY] [--batches BATCHES] [--timeout TIMEOUT] [--verbose]\n";

const char kHelp[] =
    "\nRuns the end-to-end scenario table through the stand-in host.\n\n"
    "options:\n"
    "  -h, --help         show this help message and exit\n"
    "  --side {native,wine}\n"
    "  --build BUILD      the build folder (linux32 or win32)\n"
    "  --table TABLE      the table (default: scenarios.txt beside this program's source)\n"
    "  --lang LANG        the language file (default: lang/dorvikEng.lng)\n"
    "  --only ONLY        run only the cases named (regex); may be repeated\n"
    "  --batches BATCHES  Wine processes at once (default: up to 6)\n"
    "  --timeout TIMEOUT  seconds before a host is killed (default: 600)\n"
    "  --verbose          show the trace of every case\n";

[[noreturn]] void UsageError(const std::string& what) {
  std::fprintf(stderr, "%srun_scenarios: error: %s\n", kUsage, what.c_str());
  std::exit(2);
}

int Integer(const std::string& option, const std::string& text) {
  try {
    size_t used = 0;
    int value = std::stoi(text, &used);
    if (Strip(text.substr(used)).empty()) return value;
  } catch (const std::exception&) {
  }
  UsageError("argument " + option + ": invalid int value: '" + text + "'");
}

// The option NAME stands for: itself, or the one option it is the start of.
std::string FullOption(const std::string& name) {
  static const Lines known = {"--help", "--side", "--build", "--table", "--lang",
                              "--only", "--batches", "--timeout", "--verbose"};
  if (std::find(known.begin(), known.end(), name) != known.end()) return name;
  Lines matches;
  for (const std::string& option : known)
    if (StartsWith(option, name) && name.size() > 2) matches.push_back(option);
  if (matches.size() == 1) return matches[0];
  if (matches.empty()) UsageError("unrecognized arguments: " + name);
  UsageError("ambiguous option: " + name + " could match " + Join(matches, ", "));
}

void SetOption(Options& options, const std::string& option, const std::string& value) {
  if (option == "--side") {
    if (value != "native" && value != "wine")
      UsageError("argument --side: invalid choice: '" + value + "' (choose from 'native', 'wine')");
    options.side = value;
  } else if (option == "--build") {
    options.build = value;
  } else if (option == "--table") {
    options.table = value;
  } else if (option == "--lang") {
    options.lang = value;
  } else if (option == "--only") {
    options.onlyText.push_back(value);
  } else if (option == "--batches") {
    options.batches = Integer(option, value);
  } else if (option == "--timeout") {
    options.timeout = Integer(option, value);
  }
}

Options ParseOptions(int argc, char** argv) {
  Options options;
  options.table = kTop / "tests" / "scenarios" / "scenarios.txt";
  options.lang = kTop / "lang" / "dorvikEng.lng";
  for (int i = 1; i < argc; ++i) {
    std::string argument = argv[i];
    std::optional<std::string> value;
    if (size_t equals = argument.find('='); StartsWith(argument, "--") && equals != std::string::npos) {
      value = argument.substr(equals + 1);
      argument.resize(equals);
    }
    std::string option = argument == "-h" ? "--help" : FullOption(argument);
    if (option == "--help" || option == "--verbose") {
      if (value) UsageError("argument " + option + ": ignored explicit argument '" + *value + "'");
      if (option == "--help") {
        std::printf("%s%s", kUsage, kHelp);
        std::exit(0);
      }
      options.verbose = true;
      continue;
    }
    if (!value) {
      if (i + 1 >= argc) UsageError("argument " + option + ": expected one argument");
      value = argv[++i];
    }
    SetOption(options, option, *value);
  }
  Lines missing;
  if (options.side.empty()) missing.push_back("--side");
  if (options.build.empty()) missing.push_back("--build");
  if (!missing.empty()) UsageError("the following arguments are required: " + Join(missing, ", "));
  // The host runs in each case's folder: the language file is named from anywhere.
  options.lang = Absolute(options.lang);
  for (const std::string& pattern : options.onlyText) options.only.emplace_back(pattern);
  return options;
}

}  // namespace
}  // namespace scenarios

int main(int argc, char** argv) {
  try {
    return scenarios::Run(scenarios::ParseOptions(argc, argv));
  } catch (const std::exception& error) {
    std::fflush(stdout);
    std::fprintf(stderr, "run_scenarios: %s\n", error.what());
    return 1;
  }
}
