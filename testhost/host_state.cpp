/*
 * Collects a run's trace in memory and writes it out as one file. Lines reach host.log.lines
 * through Trace; Flag keeps a second copy among the problems. Abandon ends a run early and saves
 * the trace itself, because nothing after it runs.
 */
#include "host_state.h"

#include "host_platform.h"
#include "numbers.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace testhost {

// ---- texts in the trace --------------------------------------------------------------

std::string Format(const char* format, ...) {
  // The first pass only measures, on a copy, since vsnprintf uses up the list it is given. The
  // extra byte takes the terminating NUL and is popped afterwards; a negative length gives an
  // empty text.
  va_list args;
  va_start(args, format);
  va_list measure;
  va_copy(measure, args);
  int length = std::vsnprintf(nullptr, 0, format, measure);
  va_end(measure);
  std::string text(static_cast<size_t>(length > 0 ? length : 0) + 1, '\0');
  std::vsnprintf(&text[0], text.size(), format, args);
  va_end(args);
  text.pop_back();
  return text;
}

std::string Hex(uint32_t value) { return Format("0x%x", value); }

std::string Count(size_t value) {
  char text[32];
  FormatCount(value, text, sizeof text);
  return text;
}

// ---- the host's state ------------------------------------------------------------------

Host host;

void Trace(const std::string& line) { host.log.lines.push_back(line); }

void Flag(const std::string& line) {
  Trace(line);
  host.log.problems.push_back(line);
}

int terminalEventsDropped = 0;

File OpenFile(const std::string& path, const char* mode) {
  return File(std::fopen(path.c_str(), mode), std::fclose);
}

bool WriteFile(const std::string& path, const std::string& content) {
  File file = OpenFile(path, "wb");
  // A null File gives false without writing; empty content counts as written.
  return file && std::fwrite(content.data(), 1, content.size(), file.get()) == content.size();
}

void WriteTrace() {
  if (host.log.path.empty()) return;
  std::string text;
  for (const std::string& line : host.log.lines) text += line + "\n";
  WriteFile(host.log.path, text);
}

[[noreturn]] void Abandon(const std::string& why, int status) {
  RestoreKeyboard();
  Trace("ABANDONED " + why);
  WriteTrace();
  // _Exit skips destructors and exit handlers, so open streams are flushed here first.
  std::fflush(nullptr);
  std::_Exit(status);
}

}  // namespace testhost
