#include "host_state.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace testhost {

// ---- texts in the trace --------------------------------------------------------------

std::string Escaped(const std::string& text) {
  std::string out;
  for (unsigned char c : text) {
    if (c < 0x20 || c >= 0x7F || c == '<') {
      char hex[8];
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
    if (text[i] == '<' && i + 3 < text.size() && text[i + 3] == '>') {
      out += static_cast<char>(std::strtol(text.substr(i + 1, 2).c_str(), nullptr, 16));
      i += 3;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::string Quoted(const std::string& text) { return "\"" + Escaped(text) + "\""; }

std::string Format(const char* format, ...) {
  char buffer[4096];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  return buffer;
}

std::string Hex(uint32_t value) { return Format("0x%x", value); }

// ---- the host's state ------------------------------------------------------------------

Host host;

void Trace(const std::string& line) { host.trace.push_back(line); }

int terminalEventsDropped = 0;

bool WriteFile(const std::string& path, const std::string& content) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  std::fwrite(content.data(), 1, content.size(), file);
  std::fclose(file);
  return true;
}

void WriteTrace() {
  if (host.tracePath.empty()) return;
  std::string text;
  for (const std::string& line : host.trace) text += line + "\n";
  WriteFile(host.tracePath, text);
}

[[noreturn]] void Abandon(const std::string& why) {
  Trace("ABANDONED " + why);
  WriteTrace();
  std::fflush(nullptr);
  std::_Exit(3);
}

}  // namespace testhost
