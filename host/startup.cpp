#include "startup.h"

#include <cstring>

#include "host_services.h"
#include "os_calls.h"
#include "text_buffers.h"

uint32_t createUppercase;
uint32_t createCapitalized;
const char* menuStrings[1];

namespace {

// A registry key path below HKEY_CURRENT_USER: at most 79 characters.
const size_t keyPathSize = 80;

// The first `keptLength` characters of `base` followed by `tail`, into `path`. A path
// that does not fit is never cut short: false, and that setting is not read.
bool MakeKeyPath(char* path, const char* base, size_t keptLength, const char* tail) {
  return CopyChars(path, keyPathSize, base, keptLength) && AppendText(path, keyPathSize, tail);
}

// The setting `valueName` in the key `base` (its first `keptLength` characters) + `tail`.
uint32_t ReadFlagBelow(const char* base, size_t keptLength, const char* tail,
                       const char* valueName) {
  char keyPath[keyPathSize];
  return MakeKeyPath(keyPath, base, keptLength, tail) ? ReadSettingFlag(keyPath, valueName) : 0;
}

}  // namespace

void ReadStartupInfo(const StartupRecord* record) {
  std::memcpy(&HostServices, record, sizeof HostServices);
  const char* rootKey = HostServices.rootKey;
  size_t rootLength = std::strlen(rootKey);

  // The host's own setting lives beside its plug-ins key: P\Plugins gives P\System.
  const char* plugins = std::strstr(rootKey, "\\Plugins");
  size_t hostKeyLength = plugins ? static_cast<size_t>(plugins - rootKey) : rootLength;
  createUppercase = ReadFlagBelow(rootKey, hostKeyLength, "\\System", "CreateUppercaseFolders");
  createCapitalized = ReadFlagBelow(rootKey, rootLength, "\\Dorvik", "CreateCapitalizedFolders");
}

void FillPluginInfo(PluginInfoRecord* info) {
  info->structSize = sizeof(PluginInfoRecord);
  info->flags = 0;
  info->firstListCount = 0;
  menuStrings[0] = MessageText(MsgMenuTitle);
  info->menuStringList = menuStrings;
  info->menuStringCount = 1;
  info->lastListCount = 0;
}

HKEY OpenSettingsKey(const char* keyPath) {
  if (keyPath[0] == 0) return nullptr;
  HKEY key = nullptr;
  if (os.RegOpenKeyExA(HKEY_CURRENT_USER, keyPath, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
    return nullptr;
  return key;
}

uint32_t ReadSettingFlag(const char* keyPath, const char* valueName) {
  HKEY key = OpenSettingsKey(keyPath);
  if (key == nullptr) return 0;
  // Bytes a shorter value leaves unwritten read as zero.
  BYTE bytes[4] = {0, 0, 0, 0};
  DWORD type = 0;
  DWORD size = sizeof bytes;
  LONG result = os.RegQueryValueExA(key, valueName, nullptr, &type, bytes, &size);
  os.RegCloseKey(key);
  if (result != ERROR_SUCCESS) return 0;
  return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
         static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}
