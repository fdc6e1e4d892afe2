// A text from one code page to another through iconv, for the tools that show or compare
// what the module wrote (the Linux side; Windows converts through the system).
#pragma once

#ifndef _WIN32
#include <optional>
#include <string>

namespace host_files {

// `bytes` in code page `from` (an iconv name such as "IBM437") as `to`; nothing when
// iconv lacks either page or a byte has no counterpart.
std::optional<std::string> ConvertCodePage(const std::string& bytes, const char* from,
                                           const char* to);

}  // namespace host_files
#endif
