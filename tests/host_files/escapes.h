// Texts in the stand-in host's trace, folder tree and setup: every byte outside printable
// ASCII, and '<' itself, is written <NN>, with NN two hex digits.
#pragma once

#include <string>

namespace host_files {

std::string Escaped(const std::string& text);
// A '<' that does not start <NN> stands for itself.
std::string Unescaped(const std::string& text);
// Escaped, in double quotes: how a text shows in the trace.
std::string Quoted(const std::string& text);

}  // namespace host_files
