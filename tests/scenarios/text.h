// Text and file helpers of the scenario runner.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace scenarios {

namespace fs = std::filesystem;

using Lines = std::vector<std::string>;

// ---- text

bool IsSpace(char c);
std::string LeftStrip(const std::string& text);
std::string RightStrip(const std::string& text);
std::string Strip(const std::string& text);
std::string From(const std::string& text, size_t from);
bool StartsWith(const std::string& text, const std::string& prefix);
bool EndsWith(const std::string& text, const std::string& suffix);
// Gives at least one part, even for empty text.
Lines SplitAt(const std::string& text, char separator);
// Gives no words for empty or blank text, unlike SplitAt.
Lines SplitWords(const std::string& text);
std::string Join(const Lines& parts, const std::string& separator);
// FROM must not be empty. TEXT is passed by value and serves as the working copy.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to);
std::string ReplaceMatches(const std::string& text, const std::regex& pattern,
                           const std::function<std::string(const std::smatch&)>& replace);
// The digit's value from 0 to 15, or -1 for another character.
int HexDigit(char c);
std::string Hex(const std::string& bytes);
// Throws std::invalid_argument on a character that is no hex digit or on an incomplete pair.
std::string FromHex(const std::string& text);
// Throws std::invalid_argument when the text is not a number; too large a number wraps instead.
uint64_t ParseNumber(const std::string& written);

// ---- files

Lines SplitLines(const std::string& text);
// Gives nullopt only when the file cannot be opened.
std::optional<std::string> ReadFile(const fs::path& path);
std::optional<Lines> ReadLines(const fs::path& path);
// Throws std::runtime_error where ReadLines gives nullopt.
Lines MustReadLines(const fs::path& path);
void WriteFile(const fs::path& path, const std::string& content);
fs::path Absolute(const fs::path& path);
// The path as Wine names it, on its drive Z: (the machine's root).
std::string WinPath(const fs::path& path);

}  // namespace scenarios
