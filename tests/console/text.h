// Texts of the console tests as Unicode code points, and the encodings they meet: UTF-8 of
// the program's arguments, names and (natively) output, the OEM page 437 of the plug-in's
// text and of the program's output to a pipe under Wine, and the escapes of the tables
// (<NN> for the byte NN of the ANSI page 1252, or the OEM byte in the scenario table, and
// <u+XXXX>).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "../scenarios/text.h"

namespace console_test {

using Text = std::u32string;
using Lines = std::vector<std::string>;

Text FromAnsi(const std::string& bytes);
std::optional<std::string> ToAnsi(const Text& text);  // none when a character has no byte
Text FromOem(const std::string& bytes);
Text FromRussianOem(const std::string& bytes);  // code page 866
Text FromUtf8(const std::string& bytes);
std::string ToUtf8(const Text& text);

// A table's text: <NN> is the character of byte NN in the page `fromByte` reads.
Text Unescape(const std::string& escaped, Text (*fromByte)(const std::string&) = FromAnsi);
// Printable ASCII as it stands, but for a trailing space; every other character as <NN>
// of its ANSI byte, or <u+XXXX> when it has none.
std::string Escape(const Text& text);

// The scenario runner's text helpers.
using scenarios::Join;
using scenarios::SplitLines;
using scenarios::StartsWith;
using scenarios::Strip;

}  // namespace console_test
