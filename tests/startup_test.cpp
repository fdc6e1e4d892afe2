// Start-up: which registry keys the two settings come from, how values read, and the
// menu entry.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "exports.h"
#include "fake_host.h"
#include "host_services.h"
#include "os_calls.h"
#include "os_doubles.h"
#include "startup.h"
#include "test_registry.h"

#ifndef _WIN32
#include "stand_in.h"
#endif

namespace {

// Every key these tests set lies below this one, so deleting it clears them.
const std::string base = "Software\\DorvikStartupTest";

// Runs the module's start-up against keys a test has set beforehand; the results are then read
// from createUppercase and createCapitalized.
class StartupTest : public ::testing::Test {
 protected:
  void TearDown() override { DeleteTestKey(base); }

  void Start(const std::string& rootKey) {
    // Kept in a member so that the pointer handed to the host stays valid after Start returns,
    // until the next Start.
    rootKeyText = rootKey;
    host.Install(rootKeyText.c_str());
    // A local copy that is gone when Start returns, so later calls into the module cannot depend
    // on this record.
    StartupRecord record = HostServices;
    // A value no test expects: a setting that start-up leaves unwritten then fails the test
    // instead of passing as 0.
    createUppercase = createCapitalized = 0xDEAD;
    SetStartupInfo(&record);
  }

  FakeHost host;
  std::string rootKeyText;
};

// The host's key is what stands before the first \Plugins, even if that is only the start of a
// longer name such as PluginsOld. Without a match the whole root key is used.
TEST_F(StartupTest, TheHostSettingIsReadBesideThePluginsKey) {
  struct Case {
    std::string rootKey;
    std::string hostKey;   // where CreateUppercaseFolders is read
    std::string decoyKey;  // a key a wrong cut would read
  };
  const std::vector<Case> cases = {
      {base + "\\A\\Plugins", base + "\\A\\System", base + "\\A\\Plugins\\System"},
      {base + "\\B\\Plugins\\Q\\Plugins", base + "\\B\\System", base + "\\B\\Plugins\\Q\\System"},
      {base + "\\C\\PluginsOld\\Q", base + "\\C\\System", base + "\\C\\PluginsOld\\Q\\System"},
      // The cut is case-sensitive, though the registry's names are not.
      {base + "\\D\\plugins", base + "\\D\\plugins\\System", base + "\\D\\System"},
      {base + "\\E", base + "\\E\\System", base + "\\System"},
  };
  for (const Case& c : cases) {
    // The decoy holds 0 and the right key 1, so a wrong cut shows up as 0.
    SetTestDword(c.decoyKey, "CreateUppercaseFolders", 0);
    SetTestDword(c.hostKey, "CreateUppercaseFolders", 1);
    SetTestDword(c.rootKey + "\\Dorvik", "CreateCapitalizedFolders", 5);
    Start(c.rootKey);
    EXPECT_EQ(1u, createUppercase) << c.rootKey;
    EXPECT_EQ(5u, createCapitalized) << c.rootKey;
    DeleteTestKey(base);
  }
}

// Up to four bytes are read as a little-endian number with the absent high bytes zero; anything
// longer reads as 0. The text abc with its terminator is 61 62 63 00, hence 0x00636261, while abcd
// needs five bytes.
TEST_F(StartupTest, ValuesReadAsFourBytesWhateverTheirType) {
  // The underscores keep these names apart from the macros that the Windows headers define.
  const DWORD REG_SZ_ = 1, REG_BINARY_ = 3, REG_DWORD_ = 4;
  struct Case {
    const char* what;
    DWORD type;
    std::vector<unsigned char> bytes;
    uint32_t expected;
  };
  const std::vector<Case> cases = {
      {"zero", REG_DWORD_, {0, 0, 0, 0}, 0},
      {"two", REG_DWORD_, {2, 0, 0, 0}, 2},
      {"all ones", REG_DWORD_, {0xff, 0xff, 0xff, 0xff}, 0xffffffffu},
      {"little-endian", REG_BINARY_, {0, 0, 0, 1}, 0x01000000u},
      {"the digit zero as text", REG_SZ_, {'0', 0}, '0'},
      {"three characters fill four bytes", REG_SZ_, {'a', 'b', 'c', 0}, 0x00636261u},
      {"four characters are too long", REG_SZ_, {'a', 'b', 'c', 'd', 0}, 0},
      {"one zero byte", REG_BINARY_, {0}, 0},
      {"short values leave zero high bytes", REG_BINARY_, {7, 0}, 7},
      {"five bytes are too long", REG_BINARY_, {1, 0, 0, 0, 0}, 0},
      {"empty", REG_BINARY_, {}, 0},
  };
  const std::string root = base + "\\Host\\Plugins";
  for (const Case& c : cases) {
    SetTestValue(base + "\\Host\\System", "CreateUppercaseFolders", c.type, c.bytes);
    SetTestValue(root + "\\Dorvik", "CreateCapitalizedFolders", c.type, c.bytes);
    Start(root);
    EXPECT_EQ(c.expected, createUppercase) << c.what;
    EXPECT_EQ(c.expected, createCapitalized) << c.what;
    DeleteTestKey(base);
  }
}

TEST_F(StartupTest, MissingKeysAndValuesReadAsOff) {
  Start(base + "\\Nothing\\Plugins");
  EXPECT_EQ(0u, createUppercase);
  EXPECT_EQ(0u, createCapitalized);

  // Now both keys exist but lack the wanted value, so the lookup of the value is what finds
  // nothing.
  SetTestDword(base + "\\Other\\System", "SomethingElse", 1);
  SetTestDword(base + "\\Other\\Plugins\\Dorvik", "SomethingElse", 1);
  Start(base + "\\Other\\Plugins");
  EXPECT_EQ(0u, createUppercase);
  EXPECT_EQ(0u, createCapitalized);
}

TEST_F(StartupTest, AKeyPathThatDoesNotFitIsNotReadAtAll) {
  // 79 characters is the most a key path may have; a longer one is never cut short.
  std::string head = base + "\\L";
  // 7 is the length of \Dorvik and 8 that of \Plugins: 64 characters, then 72 with \Plugins and 79
  // with \Dorvik. The longer root reaches 80.
  std::string fits = head + std::string(79 - 7 - 8 - head.size(), 'x') + "\\Plugins";
  ASSERT_EQ(72u, fits.size());
  std::string tooLong = head + std::string(79 - 7 - 8 - head.size() + 1, 'x') + "\\Plugins";
  for (const std::string& root : {fits, tooLong}) {
    // Cutting the 8 characters of \Plugins and adding \System gives 71 or 72 characters, so the
    // host's key fits for both roots.
    SetTestDword(root.substr(0, root.size() - 8) + "\\System", "CreateUppercaseFolders", 1);
    SetTestDword(root + "\\Dorvik", "CreateCapitalizedFolders", 1);
  }
  // What the long path cut short would read, if it were read.
  SetTestDword((tooLong + "\\Dorvik").substr(0, 79), "CreateCapitalizedFolders", 2);
  Start(fits);
  EXPECT_EQ(1u, createUppercase);
  EXPECT_EQ(1u, createCapitalized);
  Start(tooLong);
  EXPECT_EQ(1u, createUppercase) << "the host's key is short enough";
  EXPECT_EQ(0u, createCapitalized);

  // Has no \Plugins to cut at, so the paths of both settings are too long.
  std::string huge(5000, 'h');
  Start(huge);
  EXPECT_EQ(0u, createUppercase);
  EXPECT_EQ(0u, createCapitalized);
}

#ifndef _WIN32
TEST_F(StartupTest, EveryKeyOpenedIsClosed) {
  SetTestDword(base + "\\K\\System", "CreateUppercaseFolders", 1);
  // Five bytes are too long for a setting, so closing is checked after a refused value as well as
  // after a good one.
  SetTestValue(base + "\\K\\Plugins\\Dorvik", "CreateCapitalizedFolders", 3, {1, 2, 3, 4, 5});
  // Counted after the keys are set and compared as differences, so other use of the registry does
  // not matter.
  int opened = stand_in::OpenedKeyCount();
  int closed = stand_in::ClosedKeyCount();
  Start(base + "\\K\\Plugins");
  EXPECT_EQ(2, stand_in::OpenedKeyCount() - opened);
  EXPECT_EQ(2, stand_in::ClosedKeyCount() - closed);
}
#endif

// The module's calls to the registry, replaced for one test each.
int keysOpened = 0;
// Reports failure without touching the registry, so there is no handle to close.
LONG WINAPI CountingOpen(HKEY, LPCSTR, DWORD, REGSAM, PHKEY result) {
  ++keysOpened;
  *result = nullptr;
  return ERROR_FILE_NOT_FOUND;
}
// Fills the whole buffer before failing, so a caller that ignores the result would see 0x77777777.
LONG WINAPI FailingQueryThatWrites(HKEY, LPCSTR, LPDWORD, LPDWORD, LPBYTE data, LPDWORD size) {
  std::memset(data, 0x77, *size);
  return ERROR_MORE_DATA;
}

TEST_F(StartupTest, AnEmptyKeyPathOpensNothing) {
  os.RegOpenKeyExA = CountingOpen;
  keysOpened = 0;
  // These checks do not end the test on failure, so RestoreOsCalls below is still reached.
  EXPECT_EQ(nullptr, OpenSettingsKey(""));
  EXPECT_EQ(0u, ReadSettingFlag("", "CreateCapitalizedFolders"));
  RestoreOsCalls();
  EXPECT_EQ(0, keysOpened) << "an empty path would open HKEY_CURRENT_USER itself";
}

TEST_F(StartupTest, AQueryThatFailsReadsAsOffWhateverItWrote) {
  SetTestDword(base + "\\W\\System", "CreateUppercaseFolders", 1);
  SetTestDword(base + "\\W\\Plugins\\Dorvik", "CreateCapitalizedFolders", 1);
  // Replaced only after the keys are set to 1: a query that worked would read 1 for both settings.
  os.RegQueryValueExA = FailingQueryThatWrites;
  Start(base + "\\W\\Plugins");
  RestoreOsCalls();
  EXPECT_EQ(0u, createUppercase);
  EXPECT_EQ(0u, createCapitalized);
}

// Each registry call failed by name: a setting it cannot read is off, the other is read
// as it stands; a key that cannot be closed changes nothing. The module has nowhere to
// say so at start-up, before any dialog.
TEST_F(StartupTest, EachRegistryCallMayFail) {
  struct Case {
    const char* entry;
    int nth;
    uint32_t upper;
    uint32_t capital;
  };
  const Case cases[] = {
      {"RegOpenKeyExA", 1, 0, 1},    {"RegOpenKeyExA", 2, 1, 0},
      {"RegQueryValueExA", 1, 0, 1}, {"RegQueryValueExA", 2, 1, 0},
      {"RegCloseKey", 1, 1, 1},
  };
  SetTestDword(base + "\\F\\System", "CreateUppercaseFolders", 1);
  SetTestDword(base + "\\F\\Plugins\\Dorvik", "CreateCapitalizedFolders", 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.entry) + " on call " + std::to_string(c.nth));
    os_doubles::Reset();
    ASSERT_TRUE(os_doubles::FailCall(c.entry, c.nth, ERROR_ACCESS_DENIED));
    Start(base + "\\F\\Plugins");
    EXPECT_EQ(2, os_doubles::CallsOf(c.entry));
    os_doubles::Reset();
    EXPECT_EQ(c.upper, createUppercase);
    EXPECT_EQ(c.capital, createCapitalized);
  }
}

TEST_F(StartupTest, GetPluginInfoWritesItsFieldsAndNoOtherByte) {
  Start(base + "\\Plugins");
  host.messages = {"Make folder"};
  PluginInfoRecord first;
  // The fill makes an untouched byte differ from one written as zero.
  std::memset(&first, 0xA5, sizeof first);
  GetPluginInfo(&first);
  EXPECT_EQ(40u, first.structSize);
  EXPECT_EQ(0u, first.flags);
  EXPECT_EQ(0, first.firstListCount);
  EXPECT_EQ(1, first.menuStringCount);
  EXPECT_EQ(0, first.lastListCount);
  // Ends the test on a mismatch, because the next line reads through this pointer.
  ASSERT_EQ(menuStrings, first.menuStringList);
  EXPECT_STREQ("Make folder", first.menuStringList[0]);
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&first);
  // Bytes 8 to 15, 28 to 31 and 36 to 39 must still hold the fill.
  for (int offset : {8, 9, 10, 11, 12, 13, 14, 15, 28, 29, 30, 31, 36, 37, 38, 39})
    EXPECT_EQ(0xA5, bytes[offset]) << "byte " << offset;

  host.messages = {"Neuer Ordner"};
  PluginInfoRecord second;
  std::memset(&second, 0, sizeof second);
  GetPluginInfo(&second);
  // Both records point to the same list, so the first one now shows the new text too.
  EXPECT_EQ(first.menuStringList, second.menuStringList);
  EXPECT_STREQ("Neuer Ordner", second.menuStringList[0]) << "the text is looked up each time";
}

}  // namespace
