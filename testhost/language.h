// The language file's texts, and how the module's text arguments show in the trace.
#pragma once

#include <cstdint>
#include <string>

namespace testhost {

// The host's format: a first line .Language=..., then one double-quoted text per line in
// message-number order; lines beginning with // and empty lines are skipped.
// Reads it into host.language.messages; false, with a message on stderr, when it cannot be read or
// is not well formed.
bool LoadLanguage(const std::string& path);

// How a text pointer the module handed over shows in the trace: msgN when it is the text
// this host gave out for number N, otherwise the text itself.
std::string TextArgument(const char* text);

// Empty for this host's own module number, otherwise the number, marked as wrong.
std::string ModuleArgument(int32_t moduleNumber);

}  // namespace testhost
