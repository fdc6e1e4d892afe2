#include "host_state.h"

#include "host_platform.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace testhost {

// ---- texts in the trace --------------------------------------------------------------

std::string Format(const char* format, ...) {
  char buffer[4096];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  return buffer;
}

std::string Hex(uint32_t value) { return Format("0x%x", value); }

std::string Count(size_t value) {
  std::string digits = std::to_string(value);
  for (size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
  return digits;
}

// ---- the host's state ------------------------------------------------------------------

Host host;

void Trace(const std::string& line) { host.trace.push_back(line); }

void Flag(const std::string& line) {
  Trace(line);
  host.problems.push_back(line);
}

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

[[noreturn]] void Abandon(const std::string& why, int status) {
  RestoreKeyboard();
  Trace("ABANDONED " + why);
  WriteTrace();
  std::fflush(nullptr);
  std::_Exit(status);
}

}  // namespace testhost
