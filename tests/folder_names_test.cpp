#include "folder_names.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct NameCase {
  std::string name;
  NameFault fault;
};

const NameCase nameCases[] = {
    {"con", NameReservedDevice},      {"CON", NameReservedDevice},
    {"Con.txt", NameReservedDevice},  {"nul.tar.gz", NameReservedDevice},
    {"AUX .txt", NameReservedDevice}, {"prn", NameReservedDevice},
    {"com1", NameReservedDevice},     {"COM9.log", NameReservedDevice},
    {"lpt5", NameReservedDevice},     {"LpT1.x", NameReservedDevice},
    // The superscript digits the system takes for port numbers, and the console's own.
    {"COM\xC2\xB9", NameReservedDevice}, {"lpt\xC2\xB2.txt", NameReservedDevice},
    {"com\xC2\xB3 .x", NameReservedDevice}, {"COM\xE2\x81\xB4", NameAllowed},  // ⁴ is none
    {"LPT\xC2\xB9\xC2\xB9", NameAllowed}, {"COM\xC2\xBC", NameAllowed},       // ¼ is none
    {"CONIN$", NameReservedDevice},   {"conout$.txt", NameReservedDevice},
    {"CONIN", NameAllowed},           {"CONOUT$$", NameAllowed},
    {"com0", NameAllowed},            {"com10", NameAllowed},
    {"lpt", NameAllowed},             {"console", NameAllowed},
    {"xcon", NameAllowed},            {"con_", NameAllowed},
    {".con", NameAllowed},            {"nul1", NameAllowed},
    {"a<b", NameForbiddenCharacter},  {"a>b", NameForbiddenCharacter},
    {"a:b", NameForbiddenCharacter},  {"a\"b", NameForbiddenCharacter},
    {"a|b", NameForbiddenCharacter},  {"a?b", NameForbiddenCharacter},
    {"a*b", NameForbiddenCharacter},  {"a\x1b" "b", NameForbiddenCharacter},
    {"a\tb", NameForbiddenCharacter}, {"\xD1\x84\xD0\xBE\xD1\x82\xD0\xBE", NameAllowed},
    {std::string(255, 'x'), NameAllowed},
    {std::string(256, 'x'), NameTooLong},
    // Units, not bytes: 255 Cyrillic letters are 510 bytes and fit; 128 emoji are 256 units.
    {[] { std::string s; for (int i = 0; i < 255; ++i) s += "\xD0\xB0"; return s; }(), NameAllowed},
    {[] { std::string s; for (int i = 0; i < 128; ++i) s += "\xF0\x9F\x98\x80"; return s; }(),
     NameTooLong},
};

TEST(FolderNames, JudgesAsTheSystemDoes) {
  for (const NameCase& c : nameCases)
    EXPECT_EQ(JudgeFolderName(c.name.data(), c.name.size()), c.fault) << c.name;
}

TEST(FolderNames, TrailingDotsAndSpacesAreDropped) {
  struct {
    std::string name;
    size_t kept;
  } const cases[] = {{"a.", 1}, {"a. .  ..", 1}, {"a b", 3}, {"...", 0}, {"  ", 0}, {".a", 2}};
  for (const auto& c : cases) EXPECT_EQ(KeptNameLength(c.name.data(), c.name.size()), c.kept) << c.name;
  // A device's name with dots after it is still the device's once they are dropped.
  std::string dotted = "con...";
  // Keeps 3 of the 6 characters, so "con" is what gets judged.
  EXPECT_EQ(JudgeFolderName(dotted.data(), KeptNameLength(dotted.data(), dotted.size())),
            NameReservedDevice);
}

}  // namespace
