/*
 * Because Escaped also writes '<' as an escape, Unescaped gives back its exact input, byte for
 * byte; text written by hand may still hold a bare '<'.
 */
#include "escapes.h"

#include <cstdio>

namespace host_files {

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string Escaped(const std::string& text) {
  std::string out;
  // Taken as unsigned: a negative char would print as more than two hex digits.
  for (unsigned char c : text) {
    if (c < 0x20 || c >= 0x7F || c == '<') {
      char hex[5];
      std::snprintf(hex, sizeof hex, "<%02x>", c);
      out += hex;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

std::string Unescaped(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    int high = -1, low = -1;
    // All four characters must lie within the text: in "a<41" i is 1 and 4 < 4 fails, so the '<'
    // is copied.
    if (text[i] == '<' && i + 3 < text.size() && text[i + 3] == '>') {
      high = HexDigit(text[i + 1]);
      low = HexDigit(text[i + 2]);
    }
    if (high < 0 || low < 0) {
      out += text[i];
      continue;
    }
    out += static_cast<char>(high * 16 + low);
    // With the loop's own step this passes the four characters of the escape.
    i += 3;
  }
  return out;
}

std::string Quoted(const std::string& text) { return "\"" + Escaped(text) + "\""; }

}  // namespace host_files
