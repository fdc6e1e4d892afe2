#include "text.h"

#include <cstdio>
#include <regex>
#include <stdexcept>

#include "code_pages.h"

namespace console_test {

namespace {

// The bytes 0x80 to 0x9F of code page 1252; the five it leaves out stand for the C1
// control characters of the same number, as Windows converts them.
const char32_t ansiHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char32_t AnsiCharacter(unsigned char byte) {
  return byte >= 0x80 && byte < 0xA0 ? ansiHigh[byte - 0x80] : byte;
}

// U+20AC is found at index 0 and gives the byte 80. U+0080 itself has no byte, since its place is
// taken, while U+0081 stands in the table as itself.
std::optional<unsigned char> AnsiByte(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c < 0x100)) return static_cast<unsigned char>(c);
  for (int i = 0; i < 32; ++i)
    if (ansiHigh[i] == c) return static_cast<unsigned char>(0x80 + i);
  return std::nullopt;
}

}  // namespace

Text FromAnsi(const std::string& bytes) {
  Text text;
  // The unsigned loop variable keeps bytes from 80 up from turning negative, which would miss the
  // table.
  for (unsigned char byte : bytes) text += AnsiCharacter(byte);
  return text;
}

std::optional<std::string> ToAnsi(const Text& text) {
  std::string bytes;
  for (char32_t c : text) {
    std::optional<unsigned char> byte = AnsiByte(c);
    if (!byte) return std::nullopt;
    bytes += static_cast<char>(*byte);
  }
  return bytes;
}

namespace {

Text FromPage(const std::string& bytes, const char* page) {
  std::optional<std::string> utf8 = host_files::ConvertCodePage(bytes, page, "UTF-8");
  if (!utf8) throw std::runtime_error(std::string("not ") + page + ": " + bytes);
  return FromUtf8(*utf8);
}

}  // namespace

Text FromOem(const std::string& bytes) { return FromPage(bytes, "IBM437"); }

Text FromRussianOem(const std::string& bytes) { return FromPage(bytes, "CP866"); }

Text FromUtf8(const std::string& bytes) {
  Text text;
  for (size_t i = 0; i < bytes.size();) {
    unsigned char lead = static_cast<unsigned char>(bytes[i]);
    int extra = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
    // The mask keeps the lead byte's 5, 4 or 3 low bits for 1, 2 or 3 bytes to follow. For C3 A9,
    // C3 & 1F is 3, and 3 shifted by 6 with the 29 of A9 is E9.
    char32_t c = extra == 0 ? lead : lead & (0x3F >> extra);
    if (extra > 0 && i + static_cast<size_t>(extra) >= bytes.size())
      throw std::runtime_error("cut UTF-8: " + bytes);
    for (int k = 1; k <= extra; ++k) c = (c << 6) | (static_cast<unsigned char>(bytes[i + k]) & 0x3F);
    text += c;
    i += static_cast<size_t>(extra) + 1;
  }
  return text;
}

std::string ToUtf8(const Text& text) {
  std::string bytes;
  for (char32_t c : text) {
    if (c < 0x80) {
      bytes += static_cast<char>(c);
    } else if (c < 0x800) {
      bytes += static_cast<char>(0xC0 | (c >> 6));
      bytes += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      // U+20AC is cut into 2, 02 and 2C, which gives E2 82 AC.
      bytes += static_cast<char>(0xE0 | (c >> 12));
      bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      bytes += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      bytes += static_cast<char>(0xF0 | (c >> 18));
      bytes += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      bytes += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return bytes;
}

// Only <NN> goes through fromByte; the text between escapes is read as ANSI whatever the page, and
// <u+XXXX> is the code point itself. So <82> is U+00E9 with FromOem but U+201A with FromAnsi.
Text Unescape(const std::string& escaped, Text (*fromByte)(const std::string&)) {
  static const std::regex escape("<([0-9a-fA-F]{2})>|<[uU]\\+([0-9a-fA-F]{4,6})>");
  Text text;
  size_t done = 0;
  for (std::sregex_iterator match(escaped.begin(), escaped.end(), escape), end; match != end; ++match) {
    text += FromAnsi(escaped.substr(done, static_cast<size_t>(match->position()) - done));
    if ((*match)[1].matched)
      text += fromByte(std::string(1, static_cast<char>(std::stoi((*match)[1].str(), nullptr, 16))));
    else
      text += static_cast<char32_t>(std::stoul((*match)[2].str(), nullptr, 16));
    done = static_cast<size_t>(match->position() + match->length());
  }
  return text + FromAnsi(escaped.substr(done));
}

std::string Escape(const Text& text) {
  // Spaces from end on are escaped, so that they can be seen, and < is escaped so that Unescape
  // can read the result back: "a < " becomes a <3c><20>.
  size_t end = text.size();
  while (end > 0 && text[end - 1] == U' ') --end;
  std::string escaped;
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c >= 0x20 && c < 0x7F && c != '<' && i < end) {
      escaped += static_cast<char>(c);
      continue;
    }
    char code[16];
    std::optional<unsigned char> byte = AnsiByte(c);
    if (byte)
      std::snprintf(code, sizeof code, "<%02x>", *byte);
    else
      std::snprintf(code, sizeof code, "<u+%04x>", static_cast<unsigned>(c));
    escaped += code;
  }
  return escaped;
}

}  // namespace console_test
