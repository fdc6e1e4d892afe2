// The expansion made the plain way, as the yardstick of the engine's: every value of a
// range formatted with snprintf (a character of a UTF-8 text encoded by base/utf8), every
// candidate read again by a pass of its own. The pattern tests and the pattern fuzz
// targets compare the engine's paths with these, for either text unit.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "pattern.h"
#include "utf8.h"

namespace plain {

constexpr size_t maxPath = 260;  // a path holds one character less
// The texts of a unit: bytes of a code page, a character each, or UTF-8 of up to 259
// characters in as many bytes as the UTF-8 engine's work text holds.
enum class Texts { Bytes, Utf8 };
constexpr size_t MaxBytes(Texts texts) { return texts == Texts::Utf8 ? 4 * (maxPath - 1) + 1 : maxPath; }

// The one code point of a UTF-8 bound; false for any other bound.
inline bool ReadCodePoint(const std::string& bound, uint32_t* point) {
  return !bound.empty() && DecodeUtf8(bound.data(), bound.size(), point) == bound.size();
}

// A bound of a range, as the language reads it; false when it is empty or too large.
inline bool ReadBound(const std::string& text, int base, int32_t* value) {
  if (text.empty()) return false;
  uint64_t number = 0;
  for (char c : text) {
    int digit = c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
    number = number * static_cast<uint64_t>(base) + static_cast<uint64_t>(digit);
    if (number > (base == 10 ? 0x7FFFFFFFu : 0xFFFFFFFFu)) return false;
  }
  *value = static_cast<int32_t>(static_cast<uint32_t>(number));
  return true;
}

// Hands each value of one element of a group to `take`, in their order, until it
// returns false.
inline void ForEachValue(const std::string& element, Texts texts,
                         const std::function<bool(const std::string&)>& take) {
  std::vector<char> work(element.begin(), element.end());
  work.push_back(0);
  int32_t separator = UnescapeUpToSeparator(work.data());
  std::string unescaped(work.data());
  if (separator >= 0) {
    std::string first = unescaped.substr(0, static_cast<size_t>(separator));
    std::string second = unescaped.substr(static_cast<size_t>(separator) + 1);
    int width = static_cast<int>(first.size());
    int32_t low = 0;
    int32_t high = 0;
    auto numbers = [&](const char* format) {
      if (low > high) std::swap(low, high);
      char text[maxPath + 32];  // a width of up to 259
      for (int64_t n = low; n <= high; ++n) {
        std::snprintf(text, sizeof text, format, width, static_cast<uint32_t>(n));
        if (!take(text)) return;
      }
    };
    if (IsDecimalText(first.c_str()) && IsDecimalText(second.c_str())) {
      if (ReadBound(first, 10, &low) && ReadBound(second, 10, &high)) return numbers("%0*u");
    } else if (IsHexText(first.c_str()) && IsHexText(second.c_str())) {
      bool capitals = HexDigitsUppercase(first.c_str(), second.c_str());
      if (ReadBound(first, 16, &low) && ReadBound(second, 16, &high))
        return numbers(capitals ? "%0*X" : "%0*x");
    } else if (uint32_t a, b; texts == Texts::Utf8 && ReadCodePoint(first, &a) && ReadCodePoint(second, &b)) {
      for (uint32_t point = std::min(a, b); point <= std::max(a, b); ++point) {
        if (point >= firstSurrogate && point <= lastSurrogate) continue;
        char bytes[4];
        if (!take(std::string(bytes, EncodeUtf8(point, bytes)))) return;
      }
      return;
    } else if (texts == Texts::Bytes && first.size() == 1 && second.size() == 1) {
      int a = static_cast<signed char>(first[0]);
      int b = static_cast<signed char>(second[0]);
      for (int code = std::min(a, b); code <= std::max(a, b); ++code)
        if (!take(code == 0 ? std::string() : std::string(1, static_cast<char>(code)))) return;
      return;
    }
  }
  take(unescaped);
}

// Appends the paths of `text` to `paths` until there are `limit` of them.
inline void Expand(const std::string& text, Texts texts, std::vector<std::string>& paths, size_t limit) {
  if (text.size() >= MaxBytes(texts) || paths.size() >= limit) return;
  size_t open = text.find('{');
  if (open == std::string::npos) {
    paths.push_back(text);
    return;
  }
  size_t close = text.find('}', open + 1);
  std::string group = text.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
  std::string suffix = close == std::string::npos ? "" : text.substr(close + 1);
  size_t position = 0;
  do {
    size_t end = group.find(';', position);
    if (end == std::string::npos) end = group.size();
    ForEachValue(group.substr(position, end - position), texts, [&](const std::string& value) {
      std::string candidate = text.substr(0, open) + value + suffix;
      if (candidate.size() < MaxBytes(texts)) Expand(candidate, texts, paths, limit);
      return paths.size() < limit;
    });
    if (paths.size() >= limit) return;
    position = end < group.size() ? end + 1 : end;
  } while (position < group.size());
}

inline std::vector<std::string> Expand(const std::string& text, size_t limit = SIZE_MAX,
                                       Texts texts = Texts::Bytes) {
  std::vector<std::string> paths;
  Expand(text, texts, paths, limit);
  return paths;
}

}  // namespace plain
