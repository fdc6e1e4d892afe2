// The module's language file, lang/*.lng, as the host reads it: the message texts by
// number.
//
// Lines that are empty or begin with // (after blanks) are skipped. The first other line
// is the header, .Language=NAME,NAME; each line after it holds one text in double quotes,
// in message-number order, with nothing but blanks around it and no double quote inside.
// A line ends at \n or \r\n; a UTF-8 byte order mark before the first line is skipped.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace host_files {

struct LanguageFile {
  std::string header;
  std::vector<std::string> texts;   // by message number
  std::vector<std::string> faults;  // "line N: what is wrong", or what the whole file lacks
};

// Nothing when the file cannot be read.
std::optional<LanguageFile> ReadLanguageFile(const std::string& path);

}  // namespace host_files
