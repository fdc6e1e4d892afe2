// Start-up with any rootKey of any length and any bytes in the two settings values.
// Checked besides the sanitizers: every key opened is closed, the host's record is kept
// as it was, and a setting whose keys fit reads as a 32-bit value whatever its registry
// type.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "exports.h"
#include "host_services.h"
#include "startup.h"
#include "stand_in.h"

namespace {

[[noreturn]] void Fail(const char* what, const std::string& rootKey) {
  std::fprintf(stderr, "%s; rootKey of %zu characters: \"%s\"\n", what, rootKey.size(),
               rootKey.c_str());
  std::abort();
}

struct Setting {
  bool present = false;
  std::vector<unsigned char> bytes;
};

Setting PutSetting(FuzzedDataProvider& input, const std::string& key, const char* name) {
  Setting setting;
  setting.present = input.ConsumeBool();
  if (!setting.present) return setting;
  DWORD type = input.ConsumeIntegral<DWORD>();
  setting.bytes = input.ConsumeBytes<unsigned char>(input.ConsumeIntegralInRange<size_t>(0, 12));
  stand_in::SetRegistryValue(key, name, type, setting.bytes);
  return setting;
}

// What a fitting setting must read as: the 32-bit little-endian value of exactly 4
// bytes, off for a missing or longer value, on for a shorter one with a non-zero byte.
// A shorter value whose bytes are all zero is left open (the rest of the place is not
// defined), so -1 there means "not checked".
int64_t Expected(const Setting& setting) {
  if (!setting.present || setting.bytes.size() > 4) return 0;
  if (setting.bytes.size() == 4)
    return setting.bytes[0] | setting.bytes[1] << 8 | setting.bytes[2] << 16 |
           static_cast<uint32_t>(setting.bytes[3]) << 24;
  for (unsigned char byte : setting.bytes)
    if (byte != 0) return -2;  // any non-zero value
  return -1;
}

bool Matches(int64_t expected, uint32_t flag) {
  if (expected == -1) return true;
  if (expected == -2) return flag != 0;
  return flag == expected;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The rootKey text runs to the first zero byte; the rest chooses the settings.
  const uint8_t* zero = static_cast<const uint8_t*>(std::memchr(data, 0, size));
  size_t rootKeyLength = zero ? static_cast<size_t>(zero - data) : size;
  const std::string rootKey(reinterpret_cast<const char*>(data), rootKeyLength);
  FuzzedDataProvider input(data + rootKeyLength, size - rootKeyLength);

  size_t cut = rootKey.find("\\Plugins");
  const std::string hostKey = rootKey.substr(0, cut) + "\\System";
  const std::string moduleKey = rootKey + "\\Dorvik";
  stand_in::ClearRegistry();
  Setting upper = PutSetting(input, hostKey, "CreateUppercaseFolders");
  Setting capitalized = PutSetting(input, moduleKey, "CreateCapitalizedFolders");

  // The host's record: whatever bytes are left, exactly 336 of them kept, and the rootKey
  // text in a buffer of its own size.
  std::vector<unsigned char> record = input.ConsumeRemainingBytes<unsigned char>();
  record.resize(sizeof(StartupRecord));
  std::vector<char> rootKeyText(rootKey.begin(), rootKey.end());
  rootKeyText.push_back(0);
  const char* rootKeyAddress = rootKeyText.data();
  std::memcpy(record.data() + offsetof(StartupRecord, rootKey), &rootKeyAddress,
              sizeof rootKeyAddress);

  SetStartupInfo(reinterpret_cast<const StartupRecord*>(record.data()));

  if (stand_in::OpenedKeyCount() != stand_in::ClosedKeyCount())
    Fail("a registry key stays open", rootKey);
  if (std::memcmp(&HostServices, record.data(), sizeof HostServices) != 0)
    Fail("HostServices is not the host's record", rootKey);
  // When every key path fits in 79 characters both settings must be read; a longer
  // rootKey is ours to refuse.
  if (moduleKey.size() <= 79 && !Matches(Expected(upper), createUppercase))
    Fail("CreateUppercaseFolders read wrong", rootKey);
  if (moduleKey.size() <= 79 && !Matches(Expected(capitalized), createCapitalized))
    Fail("CreateCapitalizedFolders read wrong", rootKey);
  return 0;
}
