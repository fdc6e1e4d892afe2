// What the table of command lines cannot hold: a million paths streamed in flat memory,
// the progress line on a console and not elsewhere, a real interrupt, a closed output (a
// failing write on both sides), and the help.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "runs.h"

namespace console_test {
namespace {

// Reads the child's standard output to its end, counting lines; keeps the first and last.
struct Streamed {
  size_t lines = 0;
  std::string first;
  std::string last;
};

// `afterBlock`, when given, is called after each block read with the lines so far.
Streamed ReadAll(int descriptor, const std::function<void(size_t)>& afterBlock = nullptr) {
  const std::string lineEnd = side.LineEnd();
  Streamed streamed;
  std::string pending;
  char block[65536];
  for (ssize_t got; (got = read(descriptor, block, sizeof block)) > 0;) {
    pending.append(block, static_cast<size_t>(got));
    size_t start = 0;
    for (size_t at; (at = pending.find(lineEnd, start)) != std::string::npos; start = at + lineEnd.size()) {
      std::string line = pending.substr(start, at - start);
      if (streamed.lines++ == 0) streamed.first = line;
      streamed.last = line;
    }
    pending.erase(0, start);
    if (afterBlock) afterBlock(streamed.lines);
  }
  return streamed;
}

// The resident set of a running process, in kilobytes.
long ResidentKilobytes(pid_t pid) {
  std::string status = ReadFile("/proc/" + std::to_string(pid) + "/status");
  std::smatch match;
  if (!std::regex_search(status, match, std::regex("VmRSS:\\s*([0-9]+) kB"))) return -1;
  return std::stol(match[1].str());
}

// The resident set of the listing process once `lines` lines have come, and again once
// `later` have (when not 0). The writer waits on the pipe meanwhile, so it is still there.
struct Sampled {
  Streamed streamed;
  Ended ended;
  long early = -1;
  long late = -1;
};

// dorvik with `arguments`, its memory sampled once `lines` lines have come, and again at
// `later` lines when that is not 0.
Sampled RunAndSample(const fs::path& folder, const std::vector<std::string>& arguments,
                     size_t lines, size_t later,
                     const std::map<std::string, std::string>& environment = {}) {
  Running running = Start(side.ConsoleCommand(arguments, folder / "work", environment),
                          folder / "stderr");
  Sampled sampled;
  sampled.streamed = ReadAll(running.output, [&](size_t done) {
    if (sampled.early < 0 && done >= lines) sampled.early = ResidentKilobytes(running.pid);
    if (later != 0 && sampled.late < 0 && done >= later) sampled.late = ResidentKilobytes(running.pid);
  });
  sampled.ended = Finish(running);
  return sampled;
}

Sampled ListAndSample(const fs::path& folder, const std::string& text, size_t lines, size_t later,
                      const std::map<std::string, std::string>& environment = {}) {
  return RunAndSample(folder, {"--list", text}, lines, later, environment);
}

// The number in "dorvik: stopped; 12,345 WHAT", or -1.
long StoppedCount(const std::string& errors, const std::string& what) {
  std::smatch match;
  static const std::regex stopped("^dorvik: stopped; ([0-9,]+) (paths listed|folders made)\r?\n$");
  if (!std::regex_match(errors, match, stopped) || match[2] != what) return -1;
  return std::stol(std::regex_replace(match[1].str(), std::regex(","), ""));
}

size_t EntryCount(const fs::path& folder) {
  size_t count = 0;
  for (auto entry = fs::directory_iterator(folder); entry != fs::directory_iterator(); ++entry) ++count;
  return count;
}

TEST(Console, ListStreamsAMillionPathsInFlatMemory) {
  fs::path folder = FreshFolder("list-million");
  fs::create_directories(folder / "work");
  Sampled million = ListAndSample(folder, "{000000-999999}", 10000, 900000);
  EXPECT_EQ(million.ended.status, 0);
  EXPECT_EQ(million.streamed.lines, 1000000u);
  EXPECT_EQ(million.streamed.first, "000000");
  EXPECT_EQ(million.streamed.last, "999999");
  EXPECT_EQ(ReadFile(folder / "stderr"), "");
  EXPECT_EQ(EntryCount(folder / "work"), 0u) << "--list makes nothing";
  ASSERT_GT(million.early, 0);
  ASSERT_GT(million.late, 0);
  // Seven megabytes of names pass between the two samples: kept anywhere, they would show.
  EXPECT_LT(million.late - million.early, 512)
      << million.early << " kB after 10,000 paths, " << million.late << " kB after 900,000";

  // Nor is anything built up before the first line: a text of a hundred times as many
  // paths starts out in the same memory (stopped after its first 200,000 or so, at the
  // 28th block of 64 KB written).
  Sampled hundredMillion =
      ListAndSample(folder, "{00000000-99999999}", 10000, 0, {{"DORVIK_TEST_STOP_AFTER", "28writes"}});
  EXPECT_EQ(hundredMillion.ended.status, 130);
  EXPECT_GT(hundredMillion.streamed.lines, 150000u);
  EXPECT_EQ(static_cast<long>(hundredMillion.streamed.lines),
            StoppedCount(ReadFile(folder / "stderr"), "paths listed"));
  ASSERT_GT(hundredMillion.early, 0);
  EXPECT_LT(hundredMillion.early - million.early, 512)
      << million.early << " kB for a million paths, " << hundredMillion.early << " kB for 10^8";
}

// -f reads its file twice rather than keep its texts: a file of 20 times as many lines
// starts out in the same memory, and takes no more as its lines are made. Each sample is
// taken with more than 128 KB of lines still to come (the pipe's 64 KB and the program's
// block), so that the program is still there, waiting to write them.
TEST(Console, FromFileTakesTheSameMemoryWhateverItsSize) {
  fs::path folder = FreshFolder("from-file-memory");
  fs::create_directories(folder / "work");
  auto writeTexts = [&](const std::string& name, size_t count) {
    std::string texts;
    for (size_t i = 0; i < count; ++i) texts += "t" + std::to_string(i) + "\n";
    WriteFile(folder / "work" / name, texts);
  };
  writeTexts("small.txt", 40000);
  writeTexts("large.txt", 800000);
  Sampled small = RunAndSample(folder, {"--list", "-f", "small.txt"}, 10000, 0);
  Sampled large = RunAndSample(folder, {"--list", "-f", "large.txt"}, 10000, 780000);
  EXPECT_EQ(small.ended.status, 0);
  EXPECT_EQ(small.streamed.lines, 40000u);
  EXPECT_EQ(large.ended.status, 0);
  EXPECT_EQ(large.streamed.lines, 800000u);
  EXPECT_EQ(large.streamed.last, "t799999");
  ASSERT_GT(small.early, 0);
  ASSERT_GT(large.early, 0);
  ASSERT_GT(large.late, 0);
  // Kept as judged texts, the large file's lines would take 800 MB more, as lines 6 MB.
  EXPECT_LT(large.early - small.early, 512)
      << small.early << " kB for 40,000 lines, " << large.early << " kB for 800,000";
  EXPECT_LT(large.late - large.early, 512)
      << large.early << " kB after 10,000 lines, " << large.late << " kB after 780,000";
}

TEST(Console, NoProgressLineWhenStandardErrorIsAFile) {
  fs::path folder = FreshFolder("progress-redirected");
  fs::create_directories(folder / "work");
  // Streamed, not kept: 800 ms of the list are tens of millions of lines.
  Sampled sampled =
      ListAndSample(folder, "{0-99999999}", 0, 0, {{"DORVIK_TEST_STOP_AFTER", "800ms"}});
  EXPECT_EQ(sampled.ended.status, 130);
  std::string errors = ReadFile(folder / "stderr");
  long listed = StoppedCount(errors, "paths listed");
  EXPECT_GT(listed, 0) << "standard error: " << errors;
  EXPECT_EQ(static_cast<size_t>(listed), sampled.streamed.lines);
}

// The run on a pseudo-terminal, as `script` gives one; standard output to a file.
std::string OnTerminal(const fs::path& folder, const std::string& arguments,
                       const std::map<std::string, std::string>& environment) {
  Command inner = side.ConsoleCommand({}, folder / "work", environment);
  std::string line;
  for (const std::string& word : inner.arguments) line += "'" + word + "' ";
  line += arguments + " > ../stdout";
  Command command = inner;
  command.arguments = {"script", "-qec", line, "/dev/null"};
  Ended ended = RunToEnd(command, folder / "terminal", folder / "script-errors");
  EXPECT_EQ(ended.status, 130) << ReadFile(folder / "script-errors");
  return ReadFile(folder / "terminal");
}

TEST(Console, ProgressLineOnAConsole) {
  // One long text, and many texts each too short for a progress line of its own: the
  // line is the run's, over the paths of all its texts. A billion paths, so that the list
  // outlasts the stop at 1.5 s however fast it goes.
  std::string manyTexts;
  for (int i = 0; i < 1000; ++i) manyTexts += " '{000000-999999}'";
  struct Case {
    std::string name;
    std::string arguments;
    std::string language;  // DORVIK_LANG
    std::string progress;  // the progress line, its count as (N)
    std::string stopped;   // the stop line, its count as (N)
    std::string lastWord;  // of the progress line
  };
  // Russian groups digits by a no-break space; a terminal here shows UTF-8.
  const std::string grouped = "([0-9]{1,3}(,[0-9]{3})*)";
  const std::string groupedInRussian = "([0-9]{1,3}(\xC2\xA0[0-9]{3})*)";
  const std::string englishLine = "(N) of 1,000,000,000 paths listed";
  const std::string englishStop = "dorvik: stopped; (N) paths listed";
  const Case cases[] = {
      {"one-text", "--list '{0-999999999}'", "en", englishLine, englishStop, "listed"},
      {"many-texts", "--list" + manyTexts, "en", englishLine, englishStop, "listed"},
      {"russian", "--list '{0-999999999}'", "ru",
       ToUtf8(U"Выведено (N) из 1\u00A0000\u00A0000\u00A0000 путей"),
       // The form the count needs: 1 путь, 2 пути, 5 путей.
       ToUtf8(U"dorvik: остановлено; (выведен (N) путь|выведено (N) (пути|путей))"), ToUtf8(U"путей")}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::path folder = FreshFolder("progress-console-" + c.name);
    fs::create_directories(folder / "work");
    std::string screen = OnTerminal(folder, c.arguments,
                                    {{"DORVIK_TEST_STOP_AFTER", "1500ms"}, {"DORVIK_LANG", c.language}});
    // What the terminal shows, without its control sequences (Wine's console draws with them).
    std::string text = std::regex_replace(screen, std::regex("\x1b\\[[0-9;?]*[A-Za-z]"), "");
    const std::string& number = c.language == "ru" ? groupedInRussian : grouped;
    std::regex progress(scenarios::ReplaceAll(c.progress, "(N)", number));
    size_t drawn = 0;
    for (std::sregex_iterator match(text.begin(), text.end(), progress), end; match != end; ++match)
      ++drawn;
    // From 0.5 s to 1.5 s, a redraw at most every 200 ms.
    EXPECT_GE(drawn, 1u) << text;
    EXPECT_LE(drawn, 7u) << text;
    std::smatch stopped;
    ASSERT_TRUE(std::regex_search(text, stopped, std::regex(scenarios::ReplaceAll(c.stopped, "(N)", number))))
        << text;
    // The line is cleared before the stop line is written: only blanks stand between them.
    std::string before = text.substr(0, static_cast<size_t>(stopped.position()));
    std::string tail = before.substr(before.rfind(c.lastWord) + c.lastWord.size());
    EXPECT_TRUE(std::regex_match(tail, std::regex("[ \r]*"))) << "[" << tail << "]";
  }
}

// SIGINT and, on the Linux build, SIGQUIT (its Ctrl+Break) each stop the list between two
// paths. (Wine takes SIGQUIT for itself.)
TEST(Console, InterruptStopsBetweenTwoPaths) {
  for (int signalNumber : {SIGINT, SIGQUIT}) {
    if (signalNumber == SIGQUIT && side.wine) continue;
    SCOPED_TRACE(signalNumber == SIGINT ? "SIGINT" : "SIGQUIT");
    fs::path folder = FreshFolder(signalNumber == SIGINT ? "interrupt" : "quit");
    fs::create_directories(folder / "work");
    Running running =
        Start(side.ConsoleCommand({"--list", "{0-99999999}"}, folder / "work"), folder / "stderr");
    bool sent = false;
    Streamed streamed = ReadAll(running.output, [&](size_t) {
      if (!sent) kill(running.pid, signalNumber);
      sent = true;
    });
    Ended ended = Finish(running);
    EXPECT_EQ(ended.status, 130);
    long listed = StoppedCount(ReadFile(folder / "stderr"), "paths listed");
    EXPECT_GT(listed, 0) << ReadFile(folder / "stderr");
    EXPECT_LT(listed, 100000000);
    // Each path told was listed whole, and the count says so.
    EXPECT_EQ(static_cast<size_t>(listed), streamed.lines);
    EXPECT_EQ(streamed.last, std::to_string(listed - 1));
  }
}

TEST(Console, ClosedOutputEndsTheList) {
  for (bool quiet : {false, true}) {
    SCOPED_TRACE(quiet ? "--quiet" : "not quiet");
    fs::path folder = FreshFolder(quiet ? "closed-output-quiet" : "closed-output");
    fs::create_directories(folder / "work");
    std::vector<std::string> arguments = {"--list", "{0-99999999}"};
    if (quiet) arguments.insert(arguments.begin(), "--quiet");
    Running running = Start(side.ConsoleCommand(arguments, folder / "work"), folder / "stderr");
    char block[4096];
    ASSERT_GT(read(running.output, block, sizeof block), 0);
    Ended ended = Finish(running);
    // On both sides a failing write, never a signal.
    EXPECT_EQ(ended.signal, 0);
    EXPECT_EQ(ended.status, 1);
    std::string errors = ReadFile(folder / "stderr");
    if (quiet)
      EXPECT_EQ(errors, "");
    else
      EXPECT_TRUE(std::regex_match(
          errors, std::regex("dorvik: standard output takes no more; stopped; [0-9,]+ paths listed" +
                             side.LineEnd())))
          << errors;
  }
}

// A full output stops the list at once, with its line and status: the block whose write
// failed was the last one written.
TEST(Console, FullOutputStopsTheListAtOnce) {
  if (side.wine) GTEST_SKIP() << "a full device is the Linux build's";
  fs::path folder = FreshFolder("full-output");
  fs::create_directories(folder / "work");
  Ended ended = RunToEnd(side.ConsoleCommand({"--list", "{0-99999999}"}, folder / "work"),
                         "/dev/full", folder / "stderr");
  EXPECT_EQ(ended.status, 1);
  std::string errors = ReadFile(folder / "stderr");
  std::smatch match;
  ASSERT_TRUE(std::regex_match(
      errors, match, std::regex("dorvik: standard output takes no more; stopped; ([0-9,]+) paths listed\n")))
      << errors;
  long listed = std::stol(std::regex_replace(match[1].str(), std::regex(","), ""));
  EXPECT_GT(listed, 0);
  EXPECT_LE(listed, 65536 / 2) << "no more than one 64 KB block of lines of two bytes at least";
}

// The closing line's count in each language: its digits grouped as the language groups
// them (Russian by a no-break space) and the form of its words that the count needs.
TEST(Console, CountsInTheUsersLanguage) {
  struct Case {
    int paths;
    Language language;
    std::string line;
  };
  const std::string nbsp = ToUtf8(U"\u00A0");
  const Case cases[] = {
      {1, Language::English, "dorvik: 1 path listed"},
      {1200, Language::English, "dorvik: 1,200 paths listed"},
      {1, Language::Russian, ToUtf8(U"dorvik: выведен 1 путь")},
      {21, Language::Russian, ToUtf8(U"dorvik: выведен 21 путь")},
      {2, Language::Russian, ToUtf8(U"dorvik: выведено 2 пути")},
      {24, Language::Russian, ToUtf8(U"dorvik: выведено 24 пути")},
      {12, Language::Russian, ToUtf8(U"dorvik: выведено 12 путей")},
      {111, Language::Russian, ToUtf8(U"dorvik: выведено 111 путей")},
      {1200, Language::Russian, ToUtf8(U"dorvik: выведено 1") + nbsp + ToUtf8(U"200 путей")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    Outcome outcome = RunConsole(FreshFolder("counted-" + std::to_string(c.paths)),
                                 {"--list", "-v", "{1-" + std::to_string(c.paths) + "}"}, {}, {},
                                 c.language);
    EXPECT_EQ(outcome.ended.status, 0);
    EXPECT_EQ(OutputLines(outcome.errors, false, c.language), Lines{Escape(FromUtf8(c.line))});
  }
}

// DORVIK_LANG chooses over the user's language; any other value leaves it.
TEST(Console, DorvikLangChoosesTheLanguage) {
  struct Case {
    std::string value;
    Language language;
    bool russian;
  };
  const Case cases[] = {{"ru", Language::English, true},
                        {"en", Language::Russian, false},
                        {"de", Language::Russian, true},
                        {"", Language::English, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE("DORVIK_LANG=" + c.value);
    // In UTF-8, which holds the Russian words in any code page.
    Outcome outcome = RunConsole(FreshFolder("language-" + c.value), {"--utf8", "}"},
                                 {{"DORVIK_LANG", c.value}}, {}, c.language);
    EXPECT_EQ(outcome.ended.status, 2);
    std::string english = "dorvik: refused \"}\"";
    std::string russian = ToUtf8(U"dorvik: отклонён текст \"}\"");
    EXPECT_EQ(outcome.errors.substr(0, (c.russian ? russian : english).size()), c.russian ? russian : english);
  }
}

TEST(Console, HelpTellsEveryOption) {
  fs::path folder = FreshFolder("help");
  Outcome outcome = RunConsole(folder, {"--help"});
  EXPECT_EQ(outcome.ended.status, 0);
  EXPECT_EQ(outcome.errors, "");
  Lines lines = OutputLines(outcome.output);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "Usage: dorvik [options] TEXT...");
  for (const char* option : {"--list", "-n, --dry-run", "--count", "--exist-ok", "--upper",
                             "--capital", "-v, --verbose", "-q, --quiet", "-0, --print0",
                             "-f, --from FILE", "-t, --tree FILE", "--journal FILE", "--undo FILE", "--help, /?",
                             "--version", "--"}) {
    bool told = false;
    for (const std::string& line : lines) told = told || StartsWith(line, std::string("  ") + option + " ");
    EXPECT_TRUE(told) << option;
  }
  Outcome windowsStyle = RunConsole(FreshFolder("help-windows-style"), {"/?"});
  EXPECT_EQ(windowsStyle.ended.status, 0);
  EXPECT_EQ(windowsStyle.output, outcome.output);
}

// The help in each language: the line that begins its options, and whether the output's
// code page in that language lacks Cyrillic (437 under Wine; the Russian locale's 866
// holds it, and natively the page is UTF-8).
struct HelpLanguage {
  Language language;
  const char* name;
  std::string options;
  bool pageLacksCyrillic;
};

std::vector<HelpLanguage> HelpLanguages() {
  return {{Language::English, "English", "Options:", side.wine},
          {Language::Russian, "Russian", ToUtf8(U"Параметры:"), false}};
}

// The help as characters, a line each: in the output's code page, or in UTF-8 (--utf8).
std::vector<Text> HelpLines(bool utf8, Language language = Language::English) {
  std::vector<std::string> arguments = {"--help"};
  if (utf8) arguments.push_back("--utf8");
  std::string name = std::string(utf8 ? "help-utf8" : "help-page") +
                     (language == Language::Russian ? "-ru" : "");
  Outcome outcome = RunConsole(FreshFolder(name), arguments, {}, {}, language);
  EXPECT_EQ(outcome.ended.status, 0);
  EXPECT_EQ(outcome.errors, "");
  OutputDecoder decode = DecoderOf(utf8, language);
  std::vector<Text> lines;
  const std::string end = side.LineEnd();
  size_t start = 0;
  for (size_t at; (at = outcome.output.find(end, start)) != std::string::npos; start = at + end.size())
    lines.push_back(decode(outcome.output.substr(start, at - start)));
  EXPECT_EQ(start, outcome.output.size()) << "the last line ends";
  return lines;
}

bool IsAsciiText(const Text& text) {
  return std::all_of(text.begin(), text.end(), [](char32_t c) { return c < 0x80; });
}

// On an 80-column console no line wraps: 79 characters at most. The examples' words stand
// in one column, the options' in another, their lines that go on too. In a code page
// that cannot show an example, the example is left out, never written as codes.
TEST(Console, HelpFitsItsColumnsInEveryCodePage) {
  for (const HelpLanguage& help : HelpLanguages()) {
    SCOPED_TRACE(help.name);
    std::vector<Text> full = HelpLines(true, help.language);
    std::vector<Text> page = HelpLines(false, help.language);
    ASSERT_FALSE(full.empty());
    for (const std::vector<Text>* lines : {&full, &page}) {
      // The examples' words stand after their first gap of two spaces or more (past the
      // indentation of an outline's line); an option's where its lines that go on begin.
      std::set<size_t> exampleColumns, goingOn;
      std::vector<const Text*> optionLines;
      bool inOptions = false;
      for (const Text& line : *lines) {
        SCOPED_TRACE(Escape(line));
        EXPECT_LE(line.size(), 79u);
        EXPECT_EQ(std::string::npos, ToUtf8(line).find("<U+")) << "no code in a character's place";
        if (ToUtf8(line) == help.options) inOptions = true;
        if (line.size() < 3 || line.substr(0, 2) != U"  ") continue;
        if (inOptions && line[2] == U' ') goingOn.insert(line.find_first_not_of(U' '));
        else if (inOptions) optionLines.push_back(&line);
        else exampleColumns.insert(line.find_first_not_of(U' ', line.find(U"  ", line.find_first_not_of(U' '))));
      }
      EXPECT_EQ(1u, exampleColumns.size()) << "the examples' words in one column";
      ASSERT_EQ(1u, goingOn.size()) << "the options' lines that go on in one column";
      size_t column = *goingOn.begin();
      for (const Text* line : optionLines) {
        SCOPED_TRACE(Escape(*line));
        ASSERT_GT(line->size(), column);
        EXPECT_EQ(U' ', (*line)[column - 1]);
        EXPECT_NE(U' ', (*line)[column]) << "the words begin in the column";
      }
    }
    // The page's help is the full one but for the lines the page cannot show.
    std::vector<Text> shownInPage;
    for (const Text& line : full)
      if (!help.pageLacksCyrillic || IsAsciiText(line)) shownInPage.push_back(line);
    EXPECT_EQ(shownInPage, page);
    EXPECT_EQ(help.pageLacksCyrillic, shownInPage.size() < full.size())
        << "the page (437 under Wine) lacks Cyrillic";
  }
}

// The help's examples: each a line of two spaces, the text as a command line gives it,
// two spaces or more, a few words, and after the last ": " the paths it names: "A, B" for
// those paths in turn, "A ... B" for a run from A to B. Both forms of the help: in UTF-8,
// and in the output's code page, which under Wine (437) shows no Cyrillic example.
TEST(Console, EveryHelpExampleIsTrue) {
  for (const HelpLanguage& language : HelpLanguages())
  for (bool utf8 : {true, false}) {
    SCOPED_TRACE(std::string(language.name) + (utf8 ? ", --utf8" : ", the output's code page"));
    fs::path folder = FreshFolder(std::string(utf8 ? "help-examples-utf8-" : "help-examples-page-") +
                                  language.name);
    std::vector<std::string> arguments = {"--help"};
    if (utf8) arguments.push_back("--utf8");
    Lines help = OutputLines(RunConsole(folder, arguments, {}, {}, language.language).output, utf8,
                             language.language);
    auto options = std::find(help.begin(), help.end(), Escape(FromUtf8(language.options)));
    ASSERT_NE(options, help.end());
    static const std::regex example("  (\\S+)  +[^:]+: (.+)");
    size_t examples = 0;
    for (auto line = help.begin(); line != options; ++line) {
      std::smatch match;
      if (!std::regex_match(*line, match, example)) continue;
      ++examples;
      SCOPED_TRACE(*line);
      // As the system's command line reads it: outer quotes go, \" is a quote.
      std::string text = match[1].str();
      if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
        text = std::regex_replace(text.substr(1, text.size() - 2), std::regex("\\\\\""), "\"");
      Outcome listed = RunConsole(FreshFolder("help-example-" + std::to_string(examples)),
                                  {"--list", "--utf8", "--", ToUtf8(Unescape(text))});
      ASSERT_EQ(listed.ended.status, 0) << listed.errors;
      Lines paths = OutputLines(listed.output, true);
      size_t at = 0;
      for (const std::string& part : scenarios::SplitAt(match[2].str(), ',')) {
        std::string run = Strip(part);
        size_t dots = run.find(" ... ");
        std::string first = dots == std::string::npos ? run : run.substr(0, dots);
        std::string last = dots == std::string::npos ? run : run.substr(dots + 5);
        ASSERT_LT(at, paths.size()) << "fewer paths than the help names";
        EXPECT_EQ(paths[at], first);
        auto end = std::find(paths.begin() + static_cast<long>(at), paths.end(), last);
        ASSERT_NE(end, paths.end()) << last;
        at = static_cast<size_t>(end - paths.begin()) + 1;
      }
      EXPECT_EQ(at, paths.size()) << "the help names every path, to the last";
    }
    EXPECT_EQ(examples, utf8 || !language.pageLacksCyrillic ? 5u : 4u);
  }
}

// A typed text echoed in a refusal is cut, so that a huge one cannot flood the screen.
TEST(Console, ARefusedTextIsCutInItsMessage) {
  // A Windows command line holds 32,767 characters.
  size_t length = side.wine ? 30000 : 100000;
  std::string huge = "}" + std::string(length - 1, 'x');
  Outcome outcome = RunConsole(FreshFolder("refused-huge"), {huge});
  EXPECT_EQ(outcome.ended.status, 2);
  EXPECT_EQ(outcome.errors, "dorvik: refused \"}" + std::string(76, 'x') +
                                "...\": a closing brace has no opening one; nothing was made" +
                                side.LineEnd());
}

// -v into an output that closes after a few lines: the run stops and tells how many
// folders it made, as many as there are.
TEST(Console, VerboseIntoAClosedOutputTellsTheFoldersMade) {
  // Lines long enough that the output's buffer and the pipe's fill long before the end.
  const std::string longName = "a-name-long-enough-to-fill-the-buffers-soon-";
  fs::path folder = FreshFolder("verbose-closed-output");
  fs::create_directories(folder / "work");
  Running running =
      Start(side.ConsoleCommand({"-v", longName + "{0-99}\\" + longName + "{0-99}"}, folder / "work"),
            folder / "stderr");
  char block[64];
  ASSERT_GT(read(running.output, block, sizeof block), 0);
  Ended ended = Finish(running);
  EXPECT_EQ(ended.signal, 0) << "a failing write on both sides, never a signal";
  EXPECT_EQ(ended.status, 1);
  std::string errors = ReadFile(folder / "stderr");
  std::smatch match;
  ASSERT_TRUE(std::regex_match(errors, match,
                               std::regex("dorvik: standard output takes no more; stopped; "
                                          "([0-9,]+) folders made" + side.LineEnd())))
      << errors;
  long told = std::stol(std::regex_replace(match[1].str(), std::regex(","), ""));
  size_t made = 0;
  for (auto entry = fs::recursive_directory_iterator(folder / "work");
       entry != fs::recursive_directory_iterator(); ++entry)
    ++made;
  EXPECT_EQ(static_cast<size_t>(told), made);
  EXPECT_LT(made, 10100u) << "it stopped before the last";
}


// `count` times the character, in UTF-8.
std::string Repeated(const std::string& character, size_t count) {
  std::string text;
  for (size_t i = 0; i < count; ++i) text += character;
  return text;
}

// A text holds 259 characters in any script, not 259 bytes: 257 Cyrillic letters and two
// separators (518 bytes) are made, 260 characters are refused and make nothing. (Names of
// at most 120 letters: the Linux file system below Wine holds 255 bytes a name.)
TEST(Console, ATextHolds259CharactersInAnyScript) {
  const std::string zhe = "\xD0\xB6";  // U+0436
  std::string first = Repeated(zhe, 120);
  std::string longest = first + "\\" + first + "\\" + Repeated(zhe, 17);
  Outcome made = RunConsole(FreshFolder("text-259"), {longest});
  EXPECT_EQ(made.ended.status, 0) << made.errors;
  EXPECT_EQ(made.tree, Lines({Escape(FromUtf8(first)) + "/", Escape(FromUtf8(first + "/" + first)) + "/",
                              Escape(FromUtf8(first + "/" + first + "/" + Repeated(zhe, 17))) + "/"}));

  Outcome refused = RunConsole(FreshFolder("text-260"), {longest + zhe});
  EXPECT_EQ(refused.ended.status, 2);
  EXPECT_NE(refused.errors.find("too long: a folder path holds at most 259 characters"), std::string::npos)
      << refused.errors;
  EXPECT_EQ(refused.tree, Lines());
}

// Depth alone never fails: below a current folder of some 200 characters, a text of 259
// makes paths of more than 450, each folder through the long form of its full path.
TEST(Console, APathOfMoreThan300CharactersIsMade) {
  fs::path folder = FreshFolder("deep");
  for (char c : std::string("abcd")) folder /= std::string(48, c);
  std::string text = "shot{1-2}\\" + std::string(120, 'y') + "\\" + std::string(120, 'z');
  Outcome made = RunConsole(folder, {"--list", text});
  ASSERT_EQ(made.ended.status, 0) << made.errors;
  made = RunConsole(folder, {text});
  EXPECT_EQ(made.ended.status, 0) << made.errors;
  EXPECT_EQ(made.errors, "");
  fs::path deepest = folder / "work" / "shot2" / std::string(120, 'y') / std::string(120, 'z');
  EXPECT_TRUE(fs::is_directory(deepest));
  EXPECT_GT(deepest.string().size(), 450u);
  EXPECT_EQ(made.tree.size(), 6u);
}

}  // namespace
}  // namespace console_test
