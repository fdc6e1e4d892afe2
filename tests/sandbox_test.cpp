// The guard of ./try's sandbox: which full paths lie below its roots. A drive letter and
// a folder's name are the same in either case on Windows, so `m:\x` is below `M:\`; a
// root that is only the start of a name, or a path with "." or ".." left in it, is not.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sandbox.h"

namespace {

TEST(Sandbox, BelowARootWhateverTheLetterCase) {
  const std::vector<std::string> roots = {"M:\\", "C:\\users\\Me\\"};
  struct Case {
    const char* path;
    bool below;
  };
  const Case cases[] = {
      {"M:\\x", true},
      {"m:\\x", true},
      {"m:\\", true},
      {"c:\\USERS\\me\\Desktop\\x", true},
      {"C:\\users\\Me\\x", true},
      {"C:\\users\\Med\\x", false},
      {"C:\\users\\x", false},
      {"N:\\x", false},
      {"M:x", false},
      {"M:\\a\\..\\..\\x", false},
      {"m:\\.\\x", false},
      {"\\\\?\\M:\\x", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.below, testhost::BelowSandboxRoot(c.path, roots)) << c.path;
}

TEST(Sandbox, ARootWithoutItsSeparatorGuardsNothing) {
  EXPECT_FALSE(testhost::BelowSandboxRoot("M:x", {"M:"}));
  EXPECT_FALSE(testhost::BelowSandboxRoot("M:\\x", {""}));
}

}  // namespace
