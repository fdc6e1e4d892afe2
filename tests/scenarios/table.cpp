#include "table.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <regex>
#include <stdexcept>

#include "escapes.h"
#include "language_file.h"

namespace scenarios {

using host_files::Quoted;
using host_files::Unescaped;

// ---- the table --------------------------------------------------------------------------

namespace {

// Bits above the last byte are dropped: -1 parses as 2^64 - 1, and four bytes of it are ff ff ff
// ff.
std::string LittleEndian(uint64_t value, int bytes) {
  std::string out;
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
  return out;
}

// The data of a registry value of KIND written as VALUE.
std::string ValueBytes(const std::string& kind, const std::string& value) {
  if (kind == "dword") return LittleEndian(ParseNumber(value), 4);
  if (kind == "qword") return LittleEndian(ParseNumber(value), 8);
  if (kind == "dword_be") {
    std::string bytes = LittleEndian(ParseNumber(value), 4);
    return {bytes.rbegin(), bytes.rend()};
  }
  // The terminating zero belongs to the data, so an empty string is stored as one zero byte.
  if (kind == "sz" || kind == "expand_sz") return Unescaped(value) + '\0';
  if (kind == "multi_sz") {
    std::string bytes;
    // Splitting comes before unescaping, so only a | written as such separates. a|b gives a, 0, b,
    // 0 and the closing 0; an empty value gives two zero bytes.
    for (const std::string& part : SplitAt(value, '|')) bytes += Unescaped(part) + '\0';
    return bytes + '\0';
  }
  if (kind == "binary" || StartsWith(kind, "type="))
    return value == "" || value == "-" ? "" : FromHex(value);
  throw std::invalid_argument("unknown registry value kind " + kind);
}

int64_t RegistryType(const std::string& kind) {
  static const std::map<std::string, int> types = {
      {"none", 0}, {"sz", 1}, {"expand_sz", 2}, {"binary", 3}, {"dword", 4}, {"dword_be", 5},
      {"multi_sz", 7}, {"qword", 11}};
  // type=N lets a table use a type number that has no name here; its data is then written in hex.
  if (StartsWith(kind, "type=")) return static_cast<int64_t>(ParseNumber(kind.substr(5)));
  auto type = types.find(kind);
  if (type == types.end()) throw std::invalid_argument("unknown registry value kind " + kind);
  return type->second;
}

// reg KEY NAME KIND VALUE as the host's line: reg KEY NAME TYPE HEX.
std::string RegistryLine(const Lines& words, const std::string& raw) {
  if (words.size() < 4) throw std::invalid_argument("reg needs KEY NAME KIND [VALUE]: " + raw);
  const std::string &key = words[1], &name = words[2], &kind = words[3];
  std::string value;
  // The value is cut from the raw line to keep its spaces. The 7 is "reg" plus four spaces: in
  // "reg K N sz a b" the value starts at 1 + 1 + 2 + 7 = 11.
  if (words.size() > 4) value = raw.substr(key.size() + name.size() + kind.size() + 7);
  int64_t type = RegistryType(kind);
  std::string data = Hex(ValueBytes(kind, value));
  // Empty data is written as -, so the line keeps its last field.
  return "reg " + key + " " + name + " " + std::to_string(type) + " " + (data.empty() ? "-" : data);
}

// A setup statement of the table as the line the host reads.
std::string SetupLine(const std::string& raw) {
  Lines words = SplitAt(raw, ' ');
  const std::string& verb = words[0];
  if (verb == "type") return "answer 2 " + From(raw, 5);
  if (verb == "close") return "answer " + From(raw, 6);
  if (verb == "reg") return RegistryLine(words, raw);
  static const Lines passed = {"rootkey", "panel", "cursor", "top",     "dir",
                               "file",    "call",  "answer", "message", "key", "clock", "columns"};
  if (std::find(passed.begin(), passed.end(), verb) != passed.end()) return raw;
  throw std::invalid_argument("unknown setup statement: " + raw);
}

class TableReader {
 public:
  explicit TableReader(std::string fileName) : fileName_(std::move(fileName)) {}

  Table Read(const Lines& lines) {
    for (size_t i = 0; i < lines.size(); ++i) {
      where_ = fileName_ + ":" + std::to_string(i + 1);
      ReadLine(lines[i]);
    }
    return std::move(table_);
  }

 private:
  void ReadLine(const std::string& raw) {
    // An open macro comes first, so a body line that looks like a header or a section is stored,
    // not obeyed. @define and [name] are recognised in every section, which means no trace or tree
    // line can have those forms.
    if (macro_) return ReadMacroLine(raw);
    if (StartsWith(raw, "@define ")) return StartMacro(raw);
    if (StartsWith(raw, "[") && EndsWith(RightStrip(raw), "]")) return StartCase(raw);
    if (!InCase()) {
      if (!Strip(raw).empty() && !StartsWith(raw, "#")) Fail("text outside a case");
      return;
    }
    if (StartsWith(raw, "--- ")) return StartSection(raw);
    if (section_ == "setup") return ReadSetupLine(raw);
    if (section_ == "trace") return ReadTraceLine(raw);
    ReadTreeLine(raw);
  }

  void ReadMacroLine(const std::string& raw) {
    if (Strip(raw) == "@end") macro_.reset();
    else table_.macros[*macro_].push_back(raw);
  }

  void StartMacro(const std::string& raw) {
    Lines words = SplitWords(raw);
    if (words.size() < 2) Fail("@define needs a name");
    macro_ = words[1];
    // Creates the entry even for a macro with no body, and makes a second definition replace the
    // first instead of adding to it.
    table_.macros[*macro_].clear();
  }

  void StartCase(const std::string& raw) {
    std::string header = Strip(raw);
    Case added;
    // The caller has seen both brackets, so the header has at least two characters and the length
    // cannot wrap.
    added.name = header.substr(1, header.size() - 2);
    added.line = where_;
    for (const Case& known : table_.cases)
      if (known.name == added.name) Fail("a second case named " + added.name);
    table_.cases.push_back(added);
    section_ = "setup";
  }

  void StartSection(const std::string& raw) {
    // Setup is not accepted here: a case starts in it and cannot return to it.
    section_ = Strip(raw.substr(4));
    if (section_ != "trace" && section_ != "tree") Fail("unknown section " + section_);
  }

  void ReadSetupLine(const std::string& raw) {
    if (Strip(raw).empty() || StartsWith(raw, "#")) return;
    Case& current = table_.cases.back();
    if (StartsWith(raw, "about:")) {
      current.about = Strip(raw.substr(6));
    } else if (StartsWith(raw, "lang ")) {
      current.language = Strip(raw.substr(5));
    } else if (StartsWith(raw, "only:")) {
      std::string rest = Strip(raw.substr(5));
      size_t space = rest.find(' ');
      if (space == std::string::npos) current.only = {{rest, ""}};
      else current.only = {{rest.substr(0, space), Strip(rest.substr(space + 1))}};
    } else {
      try {
        current.setup.push_back(SetupLine(raw));
      } catch (const std::invalid_argument& error) {
        Fail(error.what());
      }
    }
  }

  // A comment may be indented here, unlike in the setup and tree sections, where # counts only in
  // the first column. Kept lines are not trimmed.
  void ReadTraceLine(const std::string& raw) {
    if (!Strip(raw).empty() && !StartsWith(LeftStrip(raw), "#"))
      table_.cases.back().trace.push_back(raw);
  }

  void ReadTreeLine(const std::string& raw) {
    // Trailing space is stripped before <20> is replaced, so "name<20>" keeps the space at its
    // end.
    if (!Strip(raw).empty() && !StartsWith(raw, "#"))
      table_.cases.back().tree.push_back(ReplaceAll(RightStrip(raw), "<20>", " "));
  }

  bool InCase() const { return !table_.cases.empty(); }

  [[noreturn]] void Fail(const std::string& what) const {
    throw std::runtime_error(where_ + ": " + what);
  }

  std::string fileName_;
  std::string where_;
  std::string section_;
  // The macro whose body is being read; empty outside @define and @end.
  std::optional<std::string> macro_;
  Table table_;
};

}  // namespace

Table ReadTable(const fs::path& path) {
  return TableReader(path.filename().string()).Read(MustReadLines(path));
}

// The language file's texts, by message number.
Lines ReadMessages(const fs::path& path) {
  std::optional<host_files::LanguageFile> file = host_files::ReadLanguageFile(path.string());
  if (!file) throw std::runtime_error("cannot read " + path.string());
  if (!file->faults.empty()) throw std::runtime_error(path.string() + ": " + file->faults[0]);
  return file->texts;
}

// ---- expected traces --------------------------------------------------------------------

namespace {

// A macro's body with $N (argument N) and $@N (arguments N on, joined by spaces) filled in.
Lines FillArguments(const Lines& body, const Lines& args) {
  // N is a single digit: $12 is argument 1 followed by a 2.
  static const std::regex parameter(R"(\$@(\d)|\$(\d))");
  auto fill = [&](const std::smatch& match) -> std::string {
    bool rest = match[1].matched;
    int number = std::stoi(rest ? match[1].str() : match[2].str());
    // $0 and $@0 stand for the last argument.
    size_t index = number > 0 ? number - 1 : args.empty() ? 0 : args.size() - 1;
    // A missing argument becomes empty text. With arguments a, b, c, $2 gives b, $@2 gives "b c"
    // and $5 gives nothing.
    if (index >= args.size()) return "";
    if (!rest) return args[index];
    return Join(Lines(args.begin() + static_cast<std::ptrdiff_t>(index), args.end()), " ");
  };
  Lines filled;
  for (const std::string& line : body) filled.push_back(ReplaceMatches(line, parameter, fill));
  return filled;
}

void ExpandMacros(const Lines& lines, const Macros& macros, int depth, Lines& out) {
  // The trace itself is depth 0. The limit ends a macro that calls itself, directly or through
  // others.
  if (depth > 100) throw std::runtime_error("macros nested more than 100 deep");
  for (const std::string& line : lines) {
    if (!StartsWith(line, "@")) {
      out.push_back(line);
      continue;
    }
    size_t space = line.find(' ');
    std::string name = line.substr(1, space == std::string::npos ? std::string::npos : space - 1);
    std::string rest = space == std::string::npos ? "" : line.substr(space + 1);
    auto macro = macros.find(name);
    if (macro == macros.end()) throw std::runtime_error("unknown macro @" + name);
    // SplitAt would turn empty text into one empty argument. Two spaces in a row do pass an empty
    // argument: in "@m a  c", $2 is empty and $3 is c.
    Lines args = rest.empty() ? Lines() : SplitAt(rest, ' ');
    ExpandMacros(FillArguments(macro->second, args), macros, depth + 1, out);
  }
}

// {msgN} as message N of the language file, quoted and escaped; <20> as a space.
std::string FillMessages(const std::string& line, const Lines& messages) {
  static const std::regex reference(R"(\{msg(\d+)\})");
  std::string filled = ReplaceMatches(line, reference, [&](const std::smatch& match) {
    size_t number = std::stoul(match[1].str());
    // A number past the last message leaves the reference as it was written.
    return number < messages.size() ? Quoted(messages[number]) : match[0].str();
  });
  return ReplaceAll(filled, "<20>", " ");
}

}  // namespace

Lines ExpectedTrace(const Case& scenario, const Macros& macros, const Lines& messages) {
  Lines expanded;
  try {
    ExpandMacros(scenario.trace, macros, 0, expanded);
  } catch (const std::runtime_error& error) {
    // Lines of the trace carry no position of their own, so the error names the case's header.
    throw std::runtime_error(scenario.line + ": " + error.what());
  }
  // Messages come after macros, so a macro can build a reference: {msg$1} called with 3 becomes
  // {msg3}.
  for (std::string& line : expanded) line = FillMessages(line, messages);
  return expanded;
}

}  // namespace scenarios
