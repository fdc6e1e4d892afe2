/*
 * Puts registry values in place for tests and clears them away again, with DWORD values going
 * through the same byte writer as other types.
 */
#include "test_registry.h"

#ifndef _WIN32
#include "stand_in.h"
#endif

void SetTestValue(const std::string& keyPath, const std::string& name, DWORD type,
                  const std::vector<unsigned char>& bytes) {
#ifdef _WIN32
  HKEY key = nullptr;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, keyPath.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                      &key, nullptr) != ERROR_SUCCESS)
    return;
  RegSetValueExA(key, name.c_str(), 0, type, bytes.data(), static_cast<DWORD>(bytes.size()));
  RegCloseKey(key);
#else
  stand_in::SetRegistryValue(keyPath, name, type, bytes);
#endif
}

void SetTestDword(const std::string& keyPath, const std::string& name, DWORD value) {
  // The bytes go in low byte first, as REG_DWORD data is stored: 0x0102 becomes 02 01 00 00.
  SetTestValue(keyPath, name, 4 /* REG_DWORD */,
               {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
                static_cast<unsigned char>(value >> 16), static_cast<unsigned char>(value >> 24)});
}

void DeleteTestKey(const std::string& keyPath) {
#ifdef _WIN32
  RegDeleteTreeA(HKEY_CURRENT_USER, keyPath.c_str());
#else
  (void)keyPath;
  // The call takes no path, so the clearing is not limited to keyPath.
  stand_in::ClearRegistry();
#endif
}
