#include "table.h"

#include <regex>
#include <stdexcept>

#include "child.h"

namespace console_test {

namespace {

class TableReader {
 public:
  explicit TableReader(std::string fileName) : fileName_(std::move(fileName)) {}

  std::vector<Case> Read(const Lines& lines) {
    for (size_t i = 0; i < lines.size(); ++i) {
      where_ = fileName_ + ":" + std::to_string(i + 1);
      ReadLine(lines[i]);
    }
    EndSection();
    return std::move(cases_);
  }

 private:
  // The order of the tests matters: a line starting with # is dropped, and a bracketed one opens a
  // case, even inside a section. Setup statements are read only while no section is open, which is
  // so again after === then.
  void ReadLine(const std::string& line) {
    if (StartsWith(line, "#")) return;
    if (StartsWith(line, "[") && line.back() == ']') return StartCase(line);
    if (cases_.empty()) {
      if (!Strip(line).empty()) Fail("text outside a case");
      return;
    }
    if (line == "=== then") return NextStep();
    if (StartsWith(line, "--- ")) return StartSection(line.substr(4));
    if (section_.empty()) return ReadSetup(line);
    lines_.push_back(line);
  }

  void StartCase(const std::string& line) {
    // Must come before push_back: the open section still belongs to the case that is last now.
    EndSection();
    Case next;
    next.name = line.substr(1, line.size() - 2);
    next.line = where_;
    next.steps.emplace_back();
    for (const Case& other : cases_)
      if (other.name == next.name) Fail("a second case " + next.name);
    cases_.push_back(next);
  }

  // The runs before the last one: their own setup, arguments and expectations.
  void NextStep() {
    EndSection();
    current().steps.emplace_back();
  }

  void StartSection(const std::string& name) {
    EndSection();
    if (StartsWith(name, "file ")) {
      sectionFile_ = name.substr(5);
      section_ = "file";
      return;
    }
    static const std::regex russian("(stdout|stderr) ru( native| wine)?");
    if (std::regex_match(name, russian)) current().russian = true;
    else if (name != "stdout" && name != "stderr" && name != "tree") Fail("unknown section " + name);
    section_ = name;
  }

  // A section's trailing blank lines are the table's, not the output's.
  void EndSection() {
    while (!lines_.empty() && lines_.back().empty()) lines_.pop_back();
    if (section_ == "stdout") step().output = lines_;
    if (section_ == "stderr") step().errors = lines_;
    if (section_ == "tree") step().tree = lines_;
    if (section_ == "file") step().files[sectionFile_] = lines_;
    if (StartsWith(section_, "stdout ru") || StartsWith(section_, "stderr ru")) step().russian[section_] = lines_;
    section_.clear();
    lines_.clear();
  }

  void ReadSetup(const std::string& line) {
    if (Strip(line).empty()) return;
    size_t space = line.find(' ');
    std::string verb = line.substr(0, space);
    std::string rest = space == std::string::npos ? "" : line.substr(space + 1);
    Case& c = current();
    Step& s = step();
    if (verb == "about:") {
      c.about = rest;
    } else if (verb == "only:") {
      size_t gap = rest.find(' ');
      c.only = rest.substr(0, gap);
      c.onlyReason = gap == std::string::npos ? "" : rest.substr(gap + 1);
      if (*c.only != "native" && *c.only != "wine") Fail("only: native or wine");
    } else if (verb == "dir" || verb == "file") {
      s.before.push_back({rest, verb == "dir"});
    } else if (verb == "link") {
      size_t gap = rest.find(' ');
      if (gap == std::string::npos) Fail("link NAME TARGET");
      s.links.push_back({rest.substr(0, gap), rest.substr(gap + 1)});
    } else if (verb == "readonly") {
      s.readOnly.push_back(rest);
    } else if (verb == "write") {
      size_t gap = rest.find(' ');
      if (gap == std::string::npos) Fail("write NAME BYTES");
      s.writes.push_back({rest.substr(0, gap), RawBytes(rest.substr(gap + 1))});
    } else if (verb == "stdin") {
      s.input = RawBytes(rest);
    } else if (verb == "env") {
      size_t equals = rest.find('=');
      if (equals == std::string::npos) Fail("env NAME=VALUE");
      s.environment[rest.substr(0, equals)] = rest.substr(equals + 1);
    } else if (verb == "arg") {
      s.arguments.push_back(rest);
    } else if (verb == "status") {
      s.status = std::stoi(rest);
    } else {
      Fail("unknown statement: " + line);
    }
  }

  // Needs a case to be open: ReadLine handles the lines before the first one itself.
  Case& current() { return cases_.back(); }
  Step& step() { return current().steps.back(); }

  [[noreturn]] void Fail(const std::string& what) { throw std::runtime_error(where_ + ": " + what); }

  std::string fileName_;
  std::string where_;
  std::vector<Case> cases_;
  std::string section_;
  std::string sectionFile_;  // the name of a file section
  Lines lines_;
};

}  // namespace

const Lines& Step::Russian(const std::string& stream, const std::string& side) const {
  for (const std::string& name : {stream + " ru " + side, stream + " ru"}) {
    auto found = russian.find(name);
    if (found != russian.end()) return found->second;
  }
  return stream == "stdout" ? output : errors;
}

std::vector<Case> ReadTable(const std::filesystem::path& path) {
  std::string text = ReadFile(path);
  if (text.empty()) throw std::runtime_error("cannot read " + path.string());
  return TableReader(path.string()).Read(SplitLines(text));
}

}  // namespace console_test

// Copies the stretches between escapes as they are; done is the end of the last escape.
// a<0D><u+00e9>b gives a, the byte 0D, the bytes C3 A9 and b. Brackets that fit neither form, as
// in <b>, stay as text.
std::string console_test::RawBytes(const std::string& escaped) {
  static const std::regex escape("<([0-9a-fA-F]{2})>|<[uU]\\+([0-9a-fA-F]{4,6})>");
  std::string bytes;
  size_t done = 0;
  for (std::sregex_iterator match(escaped.begin(), escaped.end(), escape), end; match != end; ++match) {
    bytes += escaped.substr(done, static_cast<size_t>(match->position()) - done);
    if ((*match)[1].matched)
      bytes += static_cast<char>(std::stoi((*match)[1].str(), nullptr, 16));
    else
      bytes += ToUtf8(Text(1, static_cast<char32_t>(std::stoul((*match)[2].str(), nullptr, 16))));
    done = static_cast<size_t>(match->position() + match->length());
  }
  return bytes + escaped.substr(done);
}
