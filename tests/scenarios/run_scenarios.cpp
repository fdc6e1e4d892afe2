// Runs the end-to-end scenario table through the stand-in host.
//
//   run_scenarios --side native --build build/linux32   the Linux build, the module linked in
//   run_scenarios --side wine --build build/win32       the real dorvik.dll under Wine
//
// Each case runs in a fresh folder of its own; its trace and folder tree are compared with
// the table's. Every case is reported by name; the exit status is 1 when any case failed,
// 2 when the command line names no such option or case.
// The table's format is described at the top of scenarios.txt.
//
// Here: checking and reporting each case, the run as a whole, and the command line. Beside
// it: text.h (text and file helpers), table.h (the table and the traces it expects),
// processes.h (child processes and threads), sides.h (running the cases natively or under
// Wine) and diff.h (a failure's differences, listed by diff -u).

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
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

// What is wrong with a case's run in FOLDER; nothing when it passed.
Lines Problems(const Case& scenario, const fs::path& folder, const Lines& expectedTrace,
               const std::optional<Lines>& trace, const std::optional<Lines>& tree,
               const std::string& said) {
  Lines problems;
  if (!trace) {
    problems.push_back("no trace was written; the host said:\n" + said);
  } else {
    Lines actual;
    for (const std::string& line : *trace)
      if (!StartsWith(line, "#")) actual.push_back(line);
    if (actual != expectedTrace)
      problems.push_back("trace differs (--- expected, +++ actual):\n" +
                         UnifiedDiff(folder, "trace", expectedTrace, actual, 2));
  }
  if (tree && *tree != scenario.tree)
    problems.push_back("folder tree differs (--- expected, +++ actual):\n" +
                       UnifiedDiff(folder, "tree", scenario.tree, *tree, 1));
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
    Lines problems = Problems(scenario, run.folder, run.expectedTrace, trace, tree,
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
  if (!scenario.language.empty()) {
    // A copy beside the setup, which the host reads on either side.
    fs::copy_file(kTop / "lang" / scenario.language, folder / "language.lng",
                  fs::copy_options::overwrite_existing);
    setup += "lang language.lng\n";
  }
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
  return options.only.empty() ||
         std::find(options.only.begin(), options.only.end(), scenario.name) != options.only.end();
}

// The names given to --only that no case of the table has.
Lines Unknown(const Lines& names, const Table& table) {
  Lines unknown;
  for (const std::string& name : names)
    if (std::none_of(table.cases.begin(), table.cases.end(),
                     [&](const Case& scenario) { return scenario.name == name; }))
      unknown.push_back(name);
  return unknown;
}

int Run(const Options& options) {
  fs::path build = Absolute(options.build);
  Table table = ReadTable(options.table);
  if (Lines unknown = Unknown(options.only, table); !unknown.empty()) {
    std::fprintf(stderr, "run_scenarios: no such case in %s: %s\n", options.table.string().c_str(),
                 Join(unknown, ", ").c_str());
    return 2;
  }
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
    Lines own = scenario.language.empty() ? Lines() : ReadMessages(kTop / "lang" / scenario.language);
    runs.push_back({&scenario, PrepareCase(scratch, scenario),
                    ExpectedTrace(scenario, table.macros, own.empty() ? messages : own)});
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
    "usage: run_scenarios --side native|wine --build FOLDER [--table FILE] [--lang FILE]\n"
    "                     [--only NAME]... [--batches COUNT] [--timeout SECONDS] [--verbose]\n";

const char kHelp[] =
    "\nRuns the end-to-end scenario table through the stand-in host.\n\n"
    "  --side native|wine  the Linux build's host with the module linked in, or the Windows\n"
    "                      build's host with the real dorvik.dll under Wine\n"
    "  --build FOLDER      the build folder (linux32 or win32)\n"
    "  --table FILE        the table (default: tests/scenarios/scenarios.txt)\n"
    "  --lang FILE         the language file (default: lang/dorvikEng.lng)\n"
    "  --only NAME         run only the case of that name; may be given again\n"
    "  --batches COUNT     Wine processes at once (default: up to 6)\n"
    "  --timeout SECONDS   seconds before a host is killed (default: 600)\n"
    "  --verbose           show the trace of every case\n"
    "  --help              show this and end\n";

[[noreturn]] void UsageError(const std::string& what) {
  std::fprintf(stderr, "%srun_scenarios: %s\n", kUsage, what.c_str());
  std::exit(2);
}

int Positive(const std::string& option, const std::string& text) {
  int value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < 1)
    UsageError(option + " needs a whole number above 0, not '" + text + "'");
  return value;
}

Options ParseOptions(int argc, char** argv) {
  Options options;
  options.table = kTop / "tests" / "scenarios" / "scenarios.txt";
  options.lang = kTop / "lang" / "dorvikEng.lng";
  const std::map<std::string, std::function<void(const std::string&)>> valued = {
      {"--side",
       [&](const std::string& value) {
         if (value != "native" && value != "wine")
           UsageError("--side is native or wine, not '" + value + "'");
         options.side = value;
       }},
      {"--build", [&](const std::string& value) { options.build = value; }},
      {"--table", [&](const std::string& value) { options.table = value; }},
      {"--lang", [&](const std::string& value) { options.lang = value; }},
      {"--only", [&](const std::string& value) { options.only.push_back(value); }},
      {"--batches", [&](const std::string& value) { options.batches = Positive("--batches", value); }},
      {"--timeout", [&](const std::string& value) { options.timeout = Positive("--timeout", value); }},
  };
  for (int i = 1; i < argc; ++i) {
    std::string option = argv[i];
    if (option == "--help") {
      std::printf("%s%s", kUsage, kHelp);
      std::exit(0);
    }
    if (option == "--verbose") {
      options.verbose = true;
      continue;
    }
    auto set = valued.find(option);
    if (set == valued.end()) UsageError("unknown option " + option);
    if (i + 1 >= argc) UsageError(option + " needs a value");
    set->second(argv[++i]);
  }
  if (options.side.empty()) UsageError("--side is needed");
  if (options.build.empty()) UsageError("--build is needed");
  // The host runs in each case's folder: the language file is named from anywhere.
  options.lang = Absolute(options.lang);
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
