/*
 * Cuts, joins and converts text byte by byte, and reads or writes whole files. Text that cannot be
 * converted throws std::invalid_argument, while MustReadLines and WriteFile throw
 * std::runtime_error, so a caller can tell a badly written value from a file problem. Files are
 * opened in binary mode and SplitLines alone deals with line ends, so reading gives the same lines
 * on each platform.
 */
#include "text.h"

#include <cctype>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace scenarios {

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
  // compare stops at the end of the text, so a text shorter than the prefix is simply unequal.
  return text.compare(0, prefix.size(), prefix) == 0;
}

bool EndsWith(const std::string& text, const std::string& suffix) {
  // The size is tested first because the subtraction below would wrap for a shorter text.
  return text.size() >= suffix.size() &&
         text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Split at every occurrence of SEPARATOR: "a  b" gives "a", "", "b".
Lines SplitAt(const std::string& text, char separator) {
  // Starting with one part means the result is never empty, which callers that take the first word
  // rely on. A separator at the end gives an empty last part.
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
  // The search goes on behind the inserted text, so a replacement that contains FROM is not
  // replaced again. An empty FROM would be found without end.
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// TEXT with each match of PATTERN replaced by what REPLACE makes of it.
std::string ReplaceMatches(const std::string& text, const std::regex& pattern,
                           const std::function<std::string(const std::smatch&)>& replace) {
  std::string out;
  // The end of the previous match; the text from there to the next match is copied unchanged.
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
  // The byte is taken as unsigned, since a negative char would index outside the digits.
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
    // A lone last digit has no partner and gets -1, so "0af" is refused, as is a pair split by a
    // space.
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
  // A single 0 has no mark after it and stays decimal. "0x" alone passes here but is refused at
  // the end for having no digits.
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
      // An underscore may also follow the prefix: 0x_ff and 1_000 are read, while _1, 1_ and 1__0
      // are refused.
      bool betweenDigits = (digits || prefixed) && at + 1 < text.size() && text[at + 1] != '_';
      if (!betweenDigits) throw invalid();
      continue;
    }
    int digit = HexDigit(c);
    if (digit < 0 || static_cast<unsigned>(digit) >= base) throw invalid();
    // Only noted here, because the rest of the number decides: 00 is accepted as zero, 007 is
    // refused.
    if (!digits && base == 10 && digit == 0) leadingZero = true;
    if (digit != 0) nonZero = true;
    digits = true;
    value = value * base + static_cast<unsigned>(digit);
  }
  // A decimal number does not start with 0, except 0 itself.
  if (!digits || (leadingZero && nonZero)) throw invalid();
  // Negation in two's complement: -1 becomes 2^64 - 1.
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
    // Skips the \n of a pair, which would otherwise add an empty line.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    lines.push_back(line);
    line.clear();
  }
  // Keeps a last line that has no line end. Text that does end with one gets no extra empty line.
  if (!line.empty()) lines.push_back(line);
  return lines;
}

std::optional<std::string> ReadFile(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  std::ostringstream content;
  // An empty file gives an empty string, which stays distinct from the nullopt of a file that did
  // not open.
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
  // Opening empties an existing file. A missing parent folder makes the open fail, which the check
  // below reports.
  std::ofstream file(path, std::ios::binary);
  file << content;
  if (!file) throw std::runtime_error("cannot write " + path.string());
}

// The absolute form of PATH, with . and .. resolved and no trailing separator.
fs::path Absolute(const fs::path& path) {
  // Works on the path's text alone, so links are not followed and the path need not exist. The
  // root / keeps its slash.
  std::string text = fs::absolute(path).lexically_normal().string();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return text;
}

std::string WinPath(const fs::path& path) { return "Z:" + ReplaceAll(Absolute(path).string(), "/", "\\"); }

}  // namespace scenarios
