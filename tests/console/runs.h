// What the console tests share: the side they run on, their scratch folders, and one run
// of dorvik with what it left.
#pragma once

#include <string>
#include <vector>

#include "child.h"
#include "sides.h"
#include "text.h"

namespace console_test {

extern Side side;

// A fresh empty folder below the build's scratch folder for the console tests.
fs::path FreshFolder(const std::string& name);

// A case's name as a test's or a folder's: letters and digits, '_' for anything else.
std::string SafeName(std::string name);

struct Outcome {
  Ended ended;
  std::string output;  // the raw bytes
  std::string errors;
  Lines tree;
};

// The user's language a run has: natively the locale's environment (LANG), under Wine
// the locale Wine runs in, Russian with the code pages 866/1251. The caller's own locale
// and DORVIK_LANG never reach the program, but as a run's environment sets them.
enum class Language { English, Russian };

// Runs dorvik in `folder/work`, its outputs in files beside it; its standard input reads
// `input` when given.
Outcome RunConsole(const fs::path& folder, const std::vector<std::string>& arguments,
                   const std::map<std::string, std::string>& environment = {},
                   const fs::path& input = {}, Language language = Language::English);

// How the program's output reads back as characters: UTF-8 natively or with --utf8, else
// in the OEM code page of the language (Wine's pipes).
using OutputDecoder = Text (*)(const std::string&);
OutputDecoder DecoderOf(bool utf8, Language language);

// A stream's lines in the tables' escapes; a last line without its line end shows as
// such, so that a missing one is seen. Natively UTF-8; under Wine the console's OEM
// code page (437, or 866 in Russian), or UTF-8 with `utf8` (the program's --utf8).
Lines OutputLines(const std::string& bytes, bool utf8 = false, Language language = Language::English);

}  // namespace console_test
