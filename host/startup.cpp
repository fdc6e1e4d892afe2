#include "startup.h"

#include <cstring>

#include "exports.h"
#include "host_services.h"
#include "text_buffers.h"

char settingsKeyPath[80];
uint32_t createUppercase;
uint32_t createCapitalized;
const char* menuStrings[1];

namespace {

// Makes settingsKeyPath the first `keptLength` characters of `base` followed by `tail`.
// A path that does not fit is never cut short: settingsKeyPath is emptied and false
// returned, and that setting is not read.
bool SetKeyPath(const char* base, size_t keptLength, const char* tail) {
  if (!CopyChars(settingsKeyPath, sizeof settingsKeyPath, base, keptLength) ||
      !AppendText(settingsKeyPath, sizeof settingsKeyPath, tail)) {
    settingsKeyPath[0] = 0;
    return false;
  }
  return true;
}

uint32_t ReadFlag(const char* valueName) {
  return ReadSettingFlag(HKEY_CURRENT_USER, "", valueName, 0);
}

}  // namespace

void WINAPI SetStartupInfo(const StartupRecord* record) {
  std::memcpy(&HostServices, record, sizeof HostServices);
  const char* rootKey = HostServices.rootKey;
  size_t rootLength = std::strlen(rootKey);

  // The host's own setting lives beside its plug-ins key: P\Plugins gives P\System.
  const char* plugins = std::strstr(rootKey, "\\Plugins");
  size_t hostKeyLength = plugins ? static_cast<size_t>(plugins - rootKey) : rootLength;
  createUppercase =
      SetKeyPath(rootKey, hostKeyLength, "\\System") ? ReadFlag("CreateUppercaseFolders") : 0;

  createCapitalized =
      SetKeyPath(rootKey, rootLength, "\\Dorvik") ? ReadFlag("CreateCapitalizedFolders") : 0;
}

void WINAPI GetPluginInfo(PluginInfoRecord* info) {
  info->structSize = sizeof(PluginInfoRecord);
  info->flags = 0;
  info->firstListCount = 0;
  menuStrings[0] = MessageText(MsgMenuTitle);
  info->menuStringList = menuStrings;
  info->menuStringCount = 1;
  info->lastListCount = 0;
}

HKEY OpenSettingsKey(HKEY root, const char* subkey) {
  char path[512];
  if (!CopyText(path, sizeof path, settingsKeyPath)) return nullptr;
  if (subkey[0] != 0 &&
      (!AppendText(path, sizeof path, "\\") || !AppendText(path, sizeof path, subkey)))
    return nullptr;
  HKEY key = nullptr;
  if (RegOpenKeyExA(root, path, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return nullptr;
  return key;
}

uint32_t ReadSettingFlag(HKEY root, const char* subkey, const char* valueName,
                         uint32_t defaultValue) {
  HKEY key = OpenSettingsKey(root, subkey);
  if (key == nullptr) return defaultValue;
  // Bytes a shorter value leaves unwritten read as zero.
  BYTE bytes[4] = {0, 0, 0, 0};
  DWORD type = 0;
  DWORD size = sizeof bytes;
  LONG result = RegQueryValueExA(key, valueName, nullptr, &type, bytes, &size);
  RegCloseKey(key);
  if (result != ERROR_SUCCESS) return defaultValue;
  return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
         static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}
