/*
 * Fills host.language.messages from the language file, and shows the module's arguments in the
 * trace by comparing them with what the host holds.
 */
#include "language.h"

#include <cstdio>
#include <optional>
#include <string>

#include "host_state.h"
#include "language_file.h"

namespace testhost {

// ---- the language file -----------------------------------------------------------------------

bool LoadLanguage(const std::string& path) {
  std::optional<host_files::LanguageFile> file = host_files::ReadLanguageFile(path);
  if (!file) {
    std::fprintf(stderr, "testhost: cannot read the language file %s\n", path.c_str());
    return false;
  }
  for (const std::string& fault : file->faults)
    std::fprintf(stderr, "testhost: %s: %s\n", path.c_str(), fault.c_str());
  // All faults are printed before the file is refused, and the messages loaded earlier stay as
  // they were.
  if (!file->faults.empty()) return false;
  host.language.messages = file->texts;
  return true;
}

std::string TextArgument(const char* text) {
  if (text == nullptr) return "null";
  // Addresses are compared, not contents, so an equal text stored elsewhere is quoted instead.
  // Changing messages after handing out pointers would break the match.
  for (size_t i = 0; i < host.language.messages.size(); ++i)
    if (text == host.language.messages[i].c_str()) return "msg" + std::to_string(i);
  return Quoted(text);
}

std::string ModuleArgument(int32_t moduleNumber) {
  return moduleNumber == kModuleNumber ? "" : Format(" module=%d!", moduleNumber);
}

}  // namespace testhost
