/*
 * Decides by comparing text, without asking the file system, whether a full path lies below one of
 * the allowed roots.
 */
#include "sandbox.h"

#include <cctype>

namespace testhost {

namespace {

bool SameLetters(char a, char b) {
  return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
}

bool StartsWithIgnoringCase(const std::string& text, const std::string& start) {
  if (text.size() < start.size()) return false;
  for (size_t i = 0; i < start.size(); ++i)
    if (!SameLetters(text[i], start[i])) return false;
  return true;
}

// Dots count only as a whole component: a\..\b has one, a\..b has none.
bool HasDotComponent(const std::string& path) {
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find_first_of("\\/", start);
    if (end == std::string::npos) end = path.size();
    std::string component = path.substr(start, end - start);
    if (component == "." || component == "..") return true;
    start = end + 1;
  }
  return false;
}

}  // namespace

bool BelowSandboxRoot(const std::string& fullPath, const std::vector<std::string>& roots) {
  if (HasDotComponent(fullPath)) return false;
  for (const std::string& root : roots) {
    // The closing backslash ends the root's last name; without it a root M:\a would also admit
    // M:\ab.
    if (root.empty() || root.back() != '\\') continue;
    if (StartsWithIgnoringCase(fullPath, root)) return true;
  }
  return false;
}

}  // namespace testhost
