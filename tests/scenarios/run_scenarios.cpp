// Runs the end-to-end scenario table through the stand-in host.
//
//   run_scenarios --side native --build build/linux32   the Linux build, the module linked in
//   run_scenarios --side wine --build build/win32       the real dorvik.dll under Wine
//
// Each case runs in a fresh folder of its own; its trace and folder tree are compared with
// the table's. Every case is reported by name; the exit status is 1 when any case failed.
// The table's format is described at the top of scenarios.txt.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

using Lines = std::vector<std::string>;

// ---- text -------------------------------------------------------------------------------

bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string LeftStrip(const std::string& text) {
  size_t begin = 0;
  while (begin < text.size() && IsSpace(text[begin])) ++begin;
  return text.substr(begin);
}

std::string RightStrip(const std::string& text) {
  size_t end = text.size();
  while (end > 0 && IsSpace(text[end - 1])) --end;
  return text.substr(0, end);
}

std::string Strip(const std::string& text) { return LeftStrip(RightStrip(text)); }

// TEXT from byte FROM on; empty when it is shorter.
std::string From(const std::string& text, size_t from) {
  return from < text.size() ? text.substr(from) : "";
}

bool StartsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

bool EndsWith(const std::string& text, const std::string& suffix) {
  return text.size() >= suffix.size() &&
         text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Split at every occurrence of SEPARATOR: "a  b" gives "a", "", "b".
Lines SplitAt(const std::string& text, char separator) {
  Lines parts(1);
  for (char c : text) {
    if (c == separator) parts.emplace_back();
    else parts.back() += c;
  }
  return parts;
}

// Split at runs of white space, dropping empty words.
Lines SplitWords(const std::string& text) {
  Lines words;
  std::istringstream stream(text);
  for (std::string word; stream >> word;) words.push_back(word);
  return words;
}

std::string Join(const Lines& parts, const std::string& separator) {
  std::string out;
  for (size_t i = 0; i < parts.size(); ++i) out += (i ? separator : "") + parts[i];
  return out;
}

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// TEXT with each match of PATTERN replaced by what REPLACE makes of it.
std::string ReplaceMatches(const std::string& text, const std::regex& pattern,
                           const std::function<std::string(const std::smatch&)>& replace) {
  std::string out;
  auto last = text.cbegin();
  for (std::sregex_iterator it(text.begin(), text.end(), pattern), end; it != end; ++it) {
    out.append(last, (*it)[0].first);
    out += replace(*it);
    last = (*it)[0].second;
  }
  out.append(last, text.cend());
  return out;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string Hex(const std::string& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) out += {digits[c >> 4], digits[c & 15]};
  return out;
}

// "0a ff" or "0aff" as bytes; white space may stand between the pairs.
std::string FromHex(const std::string& text) {
  std::string bytes;
  for (size_t i = 0; i < text.size();) {
    if (IsSpace(text[i])) {
      ++i;
      continue;
    }
    int high = HexDigit(text[i]), low = i + 1 < text.size() ? HexDigit(text[i + 1]) : -1;
    if (high < 0 || low < 0) throw std::invalid_argument("not hex digits: " + text);
    bytes += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return bytes;
}

// A number as written in the table: decimal, 0x hex, 0o octal or 0b binary, with an
// optional sign and _ between digits; the result is kept modulo 2^64.
uint64_t ParseNumber(const std::string& written) {
  std::string text = Strip(written);
  auto invalid = [&] { return std::invalid_argument("not a number: '" + written + "'"); };
  size_t at = 0;
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
  unsigned base = 10;
  if (text.size() - at >= 2 && text[at] == '0') {
    char mark = static_cast<char>(std::tolower(static_cast<unsigned char>(text[at + 1])));
    base = mark == 'x' ? 16 : mark == 'o' ? 8 : mark == 'b' ? 2 : 10;
    if (base != 10) at += 2;
  }
  bool prefixed = base != 10, digits = false, leadingZero = false, nonZero = false;
  uint64_t value = 0;
  for (; at < text.size(); ++at) {
    char c = text[at];
    if (c == '_') {
      bool betweenDigits = (digits || prefixed) && at + 1 < text.size() && text[at + 1] != '_';
      if (!betweenDigits) throw invalid();
      continue;
    }
    int digit = HexDigit(c);
    if (digit < 0 || static_cast<unsigned>(digit) >= base) throw invalid();
    if (!digits && base == 10 && digit == 0) leadingZero = true;
    if (digit != 0) nonZero = true;
    digits = true;
    value = value * base + static_cast<unsigned>(digit);
  }
  // A decimal number does not start with 0, except 0 itself.
  if (!digits || (leadingZero && nonZero)) throw invalid();
  return negative ? ~value + 1 : value;
}

// ---- files ------------------------------------------------------------------------------

// A file's lines; \n, \r\n and \r each end a line.
Lines SplitLines(const std::string& text) {
  Lines lines;
  std::string line;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\n' && text[i] != '\r') {
      line += text[i];
      continue;
    }
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    lines.push_back(line);
    line.clear();
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

std::optional<std::string> ReadFile(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  std::ostringstream content;
  content << file.rdbuf();
  return content.str();
}

std::optional<Lines> ReadLines(const fs::path& path) {
  std::optional<std::string> text = ReadFile(path);
  if (!text) return std::nullopt;
  return SplitLines(*text);
}

Lines MustReadLines(const fs::path& path) {
  std::optional<Lines> lines = ReadLines(path);
  if (!lines) throw std::runtime_error("cannot read " + path.string());
  return *lines;
}

void WriteFile(const fs::path& path, const std::string& content) {
  std::ofstream file(path, std::ios::binary);
  file << content;
  if (!file) throw std::runtime_error("cannot write " + path.string());
}

// The absolute form of PATH, with . and .. resolved and no trailing separator.
fs::path Absolute(const fs::path& path) {
  std::string text = fs::absolute(path).lexically_normal().string();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return text;
}

// ---- the table --------------------------------------------------------------------------

struct Case {
  std::string name;
  std::string line;  // file:line of its header
  std::string about;
  std::optional<std::pair<std::string, std::string>> only;  // side, reason
  Lines setup;
  Lines trace;
  Lines tree;
};

using Macros = std::map<std::string, Lines>;

struct Table {
  Macros macros;
  std::vector<Case> cases;
};

// <NN> as the byte NN.
std::string Unescape(const std::string& text) {
  static const std::regex escape("<([0-9a-fA-F]{2})>");
  return ReplaceMatches(text, escape, [](const std::smatch& match) {
    return std::string(1, static_cast<char>(std::stoi(match[1].str(), nullptr, 16)));
  });
}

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
  if (kind == "sz" || kind == "expand_sz") return Unescape(value) + '\0';
  if (kind == "multi_sz") {
    std::string bytes;
    for (const std::string& part : SplitAt(value, '|')) bytes += Unescape(part) + '\0';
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
  if (words.size() > 4) value = raw.substr(key.size() + name.size() + kind.size() + 7);
  int64_t type = RegistryType(kind);
  std::string data = Hex(ValueBytes(kind, value));
  return "reg " + key + " " + name + " " + std::to_string(type) + " " + (data.empty() ? "-" : data);
}

// A setup statement of the table as the line the host reads.
std::string SetupLine(const std::string& raw) {
  Lines words = SplitAt(raw, ' ');
  const std::string& verb = words[0];
  if (verb == "type") return "answer 2 " + From(raw, 5);
  if (verb == "close") return "answer " + From(raw, 6);
  if (verb == "reg") return RegistryLine(words, raw);
  static const Lines passed = {"rootkey", "panel", "cursor", "top", "dir", "file", "call", "answer"};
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
    table_.macros[*macro_].clear();
  }

  void StartCase(const std::string& raw) {
    std::string header = Strip(raw);
    Case added;
    added.name = header.substr(1, header.size() - 2);
    added.line = where_;
    for (const Case& known : table_.cases)
      if (known.name == added.name) Fail("a second case named " + added.name);
    table_.cases.push_back(added);
    section_ = "setup";
  }

  void StartSection(const std::string& raw) {
    section_ = Strip(raw.substr(4));
    if (section_ != "trace" && section_ != "tree") Fail("unknown section " + section_);
  }

  void ReadSetupLine(const std::string& raw) {
    if (Strip(raw).empty() || StartsWith(raw, "#")) return;
    Case& current = table_.cases.back();
    if (StartsWith(raw, "about:")) {
      current.about = Strip(raw.substr(6));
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

  void ReadTraceLine(const std::string& raw) {
    if (!Strip(raw).empty() && !StartsWith(LeftStrip(raw), "#"))
      table_.cases.back().trace.push_back(raw);
  }

  void ReadTreeLine(const std::string& raw) {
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
  std::optional<std::string> macro_;
  Table table_;
};

Table ReadTable(const fs::path& path) {
  return TableReader(path.filename().string()).Read(MustReadLines(path));
}

// The language file's texts, as the host reads them: after comments and the header line,
// one quoted text a line.
Lines ReadMessages(const fs::path& path) {
  Lines texts;
  bool header = false;
  for (std::string line : MustReadLines(path)) {
    line.erase(0, std::min(line.size(), line.find_first_not_of(" \t")));
    if (line.empty() || StartsWith(line, "//")) continue;
    if (!header) {
      header = true;
      continue;
    }
    size_t quote = line.rfind('"');
    size_t end = quote == std::string::npos ? line.size() - 1 : quote;
    texts.push_back(end > 1 ? line.substr(1, end - 1) : "");
  }
  return texts;
}

// ---- expected traces --------------------------------------------------------------------

// TEXT as the host writes it in a trace: bytes outside printable ASCII, and <, as <NN>.
std::string Escape(const std::string& text) {
  std::string out;
  for (unsigned char c : text) {
    if (c >= 0x20 && c < 0x7F && c != '<') {
      out += static_cast<char>(c);
    } else {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "<%02x>", c);
      out += escaped;
    }
  }
  return out;
}

// A macro's body with $N (argument N) and $@N (arguments N on, joined by spaces) filled in.
Lines FillArguments(const Lines& body, const Lines& args) {
  static const std::regex parameter(R"(\$@(\d)|\$(\d))");
  auto fill = [&](const std::smatch& match) -> std::string {
    bool rest = match[1].matched;
    int number = std::stoi(rest ? match[1].str() : match[2].str());
    // $0 and $@0 stand for the last argument.
    size_t index = number > 0 ? number - 1 : args.empty() ? 0 : args.size() - 1;
    if (index >= args.size()) return "";
    if (!rest) return args[index];
    return Join(Lines(args.begin() + static_cast<std::ptrdiff_t>(index), args.end()), " ");
  };
  Lines filled;
  for (const std::string& line : body) filled.push_back(ReplaceMatches(line, parameter, fill));
  return filled;
}

void ExpandMacros(const Lines& lines, const Macros& macros, int depth, Lines& out) {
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
    Lines args = rest.empty() ? Lines() : SplitAt(rest, ' ');
    ExpandMacros(FillArguments(macro->second, args), macros, depth + 1, out);
  }
}

// {msgN} as message N of the language file, quoted and escaped; <20> as a space.
std::string FillMessages(const std::string& line, const Lines& messages) {
  static const std::regex reference(R"(\{msg(\d+)\})");
  std::string filled = ReplaceMatches(line, reference, [&](const std::smatch& match) {
    size_t number = std::stoul(match[1].str());
    return number < messages.size() ? "\"" + Escape(messages[number]) + "\"" : match[0].str();
  });
  return ReplaceAll(filled, "<20>", " ");
}

Lines ExpectedTrace(const Case& scenario, const Macros& macros, const Lines& messages) {
  Lines expanded;
  try {
    ExpandMacros(scenario.trace, macros, 0, expanded);
  } catch (const std::runtime_error& error) {
    throw std::runtime_error(scenario.line + ": " + error.what());
  }
  for (std::string& line : expanded) line = FillMessages(line, messages);
  return expanded;
}

// ---- differences ------------------------------------------------------------------------

struct Block {
  size_t a, b, size;
};

struct Opcode {
  char tag;  // e equal, r replace, d delete, i insert
  size_t a1, a2, b1, b2;
};

// The matching blocks of two line lists: the longest common run, then the same on each
// side of it. Lines found in more than 1% of a long B are not used as anchors.
class Matcher {
 public:
  Matcher(const Lines& a, const Lines& b) : a_(a), b_(b) {
    for (size_t j = 0; j < b.size(); ++j) where_[b[j]].push_back(j);
    if (b.size() < 200) return;
    size_t popular = b.size() / 100 + 1;
    for (auto it = where_.begin(); it != where_.end();)
      it = it->second.size() > popular ? where_.erase(it) : std::next(it);
  }

  std::vector<Opcode> Opcodes() const {
    std::vector<Opcode> codes;
    size_t i = 0, j = 0;
    for (const Block& block : MatchingBlocks()) {
      if (i < block.a && j < block.b) codes.push_back({'r', i, block.a, j, block.b});
      else if (i < block.a) codes.push_back({'d', i, block.a, j, block.b});
      else if (j < block.b) codes.push_back({'i', i, block.a, j, block.b});
      i = block.a + block.size;
      j = block.b + block.size;
      if (block.size) codes.push_back({'e', block.a, i, block.b, j});
    }
    return codes;
  }

 private:
  Block LongestMatch(size_t aLow, size_t aHigh, size_t bLow, size_t bHigh) const {
    Block best{aLow, bLow, 0};
    std::map<size_t, size_t> runs;  // run length ending at b[j], for the previous a line
    for (size_t i = aLow; i < aHigh; ++i) {
      std::map<size_t, size_t> next;
      auto found = where_.find(a_[i]);
      if (found != where_.end()) {
        for (size_t j : found->second) {
          if (j < bLow) continue;
          if (j >= bHigh) break;
          auto before = j > 0 ? runs.find(j - 1) : runs.end();
          size_t k = next[j] = (before == runs.end() ? 0 : before->second) + 1;
          if (k > best.size) best = {i - k + 1, j - k + 1, k};
        }
      }
      runs = std::move(next);
    }
    while (best.a > aLow && best.b > bLow && a_[best.a - 1] == b_[best.b - 1])
      best = {best.a - 1, best.b - 1, best.size + 1};
    while (best.a + best.size < aHigh && best.b + best.size < bHigh &&
           a_[best.a + best.size] == b_[best.b + best.size])
      ++best.size;
    return best;
  }

  std::vector<Block> MatchingBlocks() const {
    std::vector<Block> blocks;
    std::vector<std::tuple<size_t, size_t, size_t, size_t>> queue = {{0, a_.size(), 0, b_.size()}};
    while (!queue.empty()) {
      auto [aLow, aHigh, bLow, bHigh] = queue.back();
      queue.pop_back();
      Block match = LongestMatch(aLow, aHigh, bLow, bHigh);
      if (!match.size) continue;
      blocks.push_back(match);
      if (aLow < match.a && bLow < match.b) queue.emplace_back(aLow, match.a, bLow, match.b);
      if (match.a + match.size < aHigh && match.b + match.size < bHigh)
        queue.emplace_back(match.a + match.size, aHigh, match.b + match.size, bHigh);
    }
    std::sort(blocks.begin(), blocks.end(), [](const Block& x, const Block& y) {
      return std::tie(x.a, x.b, x.size) < std::tie(y.a, y.b, y.size);
    });
    std::vector<Block> joined;
    for (const Block& block : blocks) {
      if (!joined.empty() && joined.back().a + joined.back().size == block.a &&
          joined.back().b + joined.back().size == block.b)
        joined.back().size += block.size;
      else
        joined.push_back(block);
    }
    joined.push_back({a_.size(), b_.size(), 0});
    return joined;
  }

  const Lines& a_;
  const Lines& b_;
  std::map<std::string, std::vector<size_t>> where_;
};

// The opcodes in hunks, each with up to CONTEXT equal lines around its changes.
std::vector<std::vector<Opcode>> Hunks(std::vector<Opcode> codes, size_t context) {
  if (codes.empty()) codes.push_back({'e', 0, 1, 0, 1});
  Opcode& first = codes.front();
  if (first.tag == 'e') {
    first.a1 = std::max(first.a1, first.a2 > context ? first.a2 - context : 0);
    first.b1 = std::max(first.b1, first.b2 > context ? first.b2 - context : 0);
  }
  Opcode& last = codes.back();
  if (last.tag == 'e') {
    last.a2 = std::min(last.a2, last.a1 + context);
    last.b2 = std::min(last.b2, last.b1 + context);
  }
  std::vector<std::vector<Opcode>> hunks;
  std::vector<Opcode> hunk;
  for (Opcode code : codes) {
    if (code.tag == 'e' && code.a2 - code.a1 > 2 * context) {
      hunk.push_back({'e', code.a1, std::min(code.a2, code.a1 + context), code.b1,
                      std::min(code.b2, code.b1 + context)});
      hunks.push_back(hunk);
      hunk.clear();
      code.a1 = std::max(code.a1, code.a2 - context);
      code.b1 = std::max(code.b1, code.b2 - context);
    }
    hunk.push_back(code);
  }
  if (!hunk.empty() && !(hunk.size() == 1 && hunk[0].tag == 'e')) hunks.push_back(hunk);
  return hunks;
}

std::string HunkRange(size_t start, size_t stop) {
  size_t length = stop - start;
  if (length == 1) return std::to_string(start + 1);
  return std::to_string(length ? start + 1 : start) + "," + std::to_string(length);
}

// A unified diff of EXPECTED and ACTUAL with CONTEXT lines around each change.
Lines UnifiedDiff(const Lines& expected, const Lines& actual, size_t context) {
  Lines out;
  for (const std::vector<Opcode>& hunk : Hunks(Matcher(expected, actual).Opcodes(), context)) {
    if (out.empty()) out = {"--- expected", "+++ actual"};
    out.push_back("@@ -" + HunkRange(hunk.front().a1, hunk.back().a2) + " +" +
                  HunkRange(hunk.front().b1, hunk.back().b2) + " @@");
    for (const Opcode& code : hunk) {
      for (size_t i = code.a1; i < code.a2; ++i)
        out.push_back((code.tag == 'e' ? " " : "-") + expected[i]);
      if (code.tag == 'r' || code.tag == 'i')
        for (size_t j = code.b1; j < code.b2; ++j) out.push_back("+" + actual[j]);
    }
  }
  return out;
}

// ---- processes --------------------------------------------------------------------------

using Clock = std::chrono::steady_clock;

struct Pipe {
  int read = -1, write = -1;
  Pipe() {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("pipe: " + std::string(strerror(errno)));
    read = ends[0];
    write = ends[1];
  }
  ~Pipe() {
    CloseRead();
    CloseWrite();
  }
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;
  void CloseRead() {
    if (read >= 0) close(read);
    read = -1;
  }
  void CloseWrite() {
    if (write >= 0) close(write);
    write = -1;
  }
};

class Environment {
 public:
  Environment() {
    for (char** entry = environ; *entry; ++entry) {
      std::string text = *entry;
      size_t equals = text.find('=');
      if (equals != std::string::npos) values_[text.substr(0, equals)] = text.substr(equals + 1);
    }
  }
  void Set(const std::string& name, const std::string& value) { values_[name] = value; }
  void SetDefault(const std::string& name, const std::string& value) { values_.emplace(name, value); }
  void Remove(const std::string& name) { values_.erase(name); }
  std::string Get(const std::string& name, const std::string& fallback) const {
    auto value = values_.find(name);
    return value == values_.end() ? fallback : value->second;
  }
  Lines Entries() const {
    Lines entries;
    for (const auto& [name, value] : values_) entries.push_back(name + "=" + value);
    return entries;
  }

 private:
  std::map<std::string, std::string> values_;
};

std::vector<char*> Pointers(Lines& strings) {
  std::vector<char*> pointers;
  for (std::string& text : strings) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

struct ChildOptions {
  std::string folder;             // the current folder; empty: this one's
  const Environment* environment = nullptr;  // null: this one's
  const Pipe* input = nullptr;    // its standard input; null: this one's
  const Pipe* output = nullptr;   // its standard output and error; null: this one's
};

pid_t Spawn(Lines command, const ChildOptions& options) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (options.input) posix_spawn_file_actions_adddup2(&actions, options.input->read, 0);
  if (options.output) {
    posix_spawn_file_actions_adddup2(&actions, options.output->write, 1);
    posix_spawn_file_actions_adddup2(&actions, options.output->write, 2);
  }
  if (!options.folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, options.folder.c_str());
  Lines entries = options.environment ? options.environment->Entries() : Lines();
  std::vector<char*> argv = Pointers(command), envp = Pointers(entries);
  pid_t pid = 0;
  int error = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(),
                           options.environment ? envp.data() : environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error) throw std::runtime_error("cannot run " + command[0] + ": " + strerror(error));
  return pid;
}

int Wait(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

// Reads FD to its end; at DEADLINE kills PID and reads what is left for a few seconds.
// Returns whether PID was killed.
bool ReadUntil(int fd, pid_t pid, Clock::time_point deadline, std::string& output) {
  bool killed = false;
  for (;;) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) {
      if (killed) return true;
      kill(pid, SIGKILL);
      killed = true;
      deadline = Clock::now() + std::chrono::seconds(5);
      continue;
    }
    pollfd ready{fd, POLLIN, 0};
    int count = poll(&ready, 1, static_cast<int>(std::min<long long>(left.count(), 1000)));
    if (count < 0 && errno != EINTR) return killed;
    if (count <= 0) continue;
    char buffer[65536];
    ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return killed;
    output.append(buffer, static_cast<size_t>(got));
  }
}

struct Finished {
  std::string output;  // standard output and error together
  bool timedOut = false;
  bool signalled = false;
};

// Runs COMMAND with its output collected, killed after TIMEOUT seconds. With KEEP_INPUT
// its standard input is a pipe held open until it has ended.
Finished Collect(const Lines& command, ChildOptions options, int timeout, bool keepInput) {
  Pipe output;
  std::optional<Pipe> input;
  if (keepInput) input.emplace();
  options.output = &output;
  options.input = keepInput ? &*input : nullptr;
  pid_t pid = Spawn(command, options);
  output.CloseWrite();
  if (input) input->CloseRead();
  Finished done;
  done.timedOut = ReadUntil(output.read, pid, Clock::now() + std::chrono::seconds(timeout),
                            done.output);
  done.signalled = WIFSIGNALED(Wait(pid));
  return done;
}

// Runs JOB(i) for every i below COUNT, on up to WORKERS threads at once.
void ForEachInParallel(size_t count, size_t workers, const std::function<void(size_t)>& job) {
  std::atomic<size_t> next{0};
  std::vector<std::thread> threads;
  for (size_t t = 0; t < std::min(std::max<size_t>(workers, 1), count); ++t)
    threads.emplace_back([&] {
      for (size_t i; (i = next++) < count;) job(i);
    });
  for (std::thread& thread : threads) thread.join();
}

size_t Processors() {
  unsigned count = std::thread::hardware_concurrency();
  return count ? count : 2;
}

// ---- the two sides ----------------------------------------------------------------------

struct Options {
  std::string side;
  fs::path build;
  fs::path table;
  fs::path lang;
  std::vector<std::regex> only;
  Lines onlyText;
  int batches = static_cast<int>(std::min<size_t>(6, Processors()));
  int timeout = 600;
  bool verbose = false;
};

const fs::path kTop = DORVIK_SOURCE_DIR;

// What each case's host said, by folder.
using Outputs = std::map<std::string, std::string>;

Outputs RunNative(const fs::path& build, const Options& options, const Lines& folders) {
  std::string host = (build / "testhost" / "testhost").string();
  std::vector<std::string> said(folders.size());
  ForEachInParallel(folders.size(), Processors(), [&](size_t i) {
    try {
      ChildOptions child;
      child.folder = folders[i];
      Finished done = Collect({host, "--lang", options.lang.string(), "--case", folders[i]}, child,
                              options.timeout, false);
      said[i] = done.timedOut ? "timed out after " + std::to_string(options.timeout) + " s"
                              : done.output;
    } catch (const std::exception& error) {
      said[i] = error.what();
    }
  });
  Outputs outputs;
  for (size_t i = 0; i < folders.size(); ++i) outputs[folders[i]] = said[i];
  return outputs;
}

std::string WinPath(const fs::path& path) { return "Z:" + ReplaceAll(Absolute(path).string(), "/", "\\"); }

// TEXT as one word of a POSIX shell.
std::string ShellQuote(const std::string& text) {
  if (text.empty()) return "''";
  bool safe = std::all_of(text.begin(), text.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || (c && std::strchr("_@%+=:,./-", c));
  });
  return safe ? text : "'" + ReplaceAll(text, "'", "'\"'\"'") + "'";
}

Environment WineEnvironment() {
  // Wine takes its code pages and the encoding of file names from the locale; one that is
  // not installed turns names outside ASCII into errors. C.UTF-8 is always there and
  // gives the pair 437/1252 that the stand-in uses.
  Environment environment;
  for (const char* name : {"LANG", "LANGUAGE", "LC_CTYPE", "LC_MESSAGES"}) environment.Remove(name);
  environment.Set("LC_ALL", "C.UTF-8");
  environment.SetDefault("WINEPREFIX", environment.Get("DORVIK_WINEPREFIX",
                                                       (kTop / "build" / "wineprefix").string()));
  environment.SetDefault("WINEDEBUG", "-all");
  environment.Set("WINEDLLOVERRIDES", "mscoree,mshtml=");
  return environment;
}

void PrepareWine(const Environment& environment) {
  std::string script = (kTop / "scripts" / "wine-run").string();
  ChildOptions child;
  child.environment = &environment;
  int status = Wait(Spawn({script, "--prepare"}, child));
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw std::runtime_error(script + " --prepare failed");
}

// One Wine process per batch of cases, each on a pseudo-terminal of its own.
Outputs RunWine(const fs::path& build, const fs::path& dll, const Options& options,
                const Lines& folders) {
  std::vector<Lines> groups;
  for (int i = 0; i < options.batches && static_cast<size_t>(i) < folders.size(); ++i) {
    groups.emplace_back();
    for (size_t f = i; f < folders.size(); f += options.batches) groups.back().push_back(folders[f]);
  }
  Environment environment = WineEnvironment();
  PrepareWine(environment);
  std::string host = (build / "testhost" / "testhost.exe").string();
  std::vector<std::string> said(groups.size());
  ForEachInParallel(groups.size(), groups.size(), [&](size_t g) {
    Lines command = {"wine", host, "--dll", WinPath(dll), "--lang", WinPath(options.lang)};
    for (const std::string& folder : groups[g]) command.insert(command.end(), {"--case", WinPath(folder)});
    Lines quoted;
    for (const std::string& word : command) quoted.push_back(ShellQuote(word));
    ChildOptions child;
    child.folder = groups[g][0];
    child.environment = &environment;
    try {
      // Wine has a console only on a terminal: script gives it a pseudo-terminal. Its
      // standard input stays open until the host is done: at the end of its input script
      // would pass an end-of-file character to the terminal, which Wine's console reads
      // as a key, in among the keys the module queues.
      Finished done = Collect({"script", "-qec", Join(quoted, " "), "/dev/null"}, child,
                              options.timeout, true);
      said[g] = done.output;
      if (done.signalled) said[g] += "\nkilled after " + std::to_string(options.timeout) + " s";
    } catch (const std::exception& error) {
      said[g] = error.what();
    }
  });
  Outputs outputs;
  for (size_t g = 0; g < groups.size(); ++g)
    for (const std::string& folder : groups[g]) outputs[folder] = said[g];
  return outputs;
}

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

int main(int argc, char** argv) {
  try {
    return Run(ParseOptions(argc, argv));
  } catch (const std::exception& error) {
    std::fflush(stdout);
    std::fprintf(stderr, "run_scenarios: %s\n", error.what());
    return 1;
  }
}
