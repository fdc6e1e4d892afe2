// The registry over POSIX: an in-memory store below HKEY_CURRENT_USER, filled by the
// test API of stand_in.h.
#ifndef _WIN32

#include <cctype>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform.h"
#include "stand_in.h"

namespace {

// Answers registry calls from nested maps in memory, keyed by lower-cased paths and value names.
// RegOpenKeyExA checks the path and appends a handle record; queries and closing find that record
// again through KeyOfHandle. Results are returned as codes and the last error is left alone. All
// calls share the one Store, which takes no lock, so they must not overlap.
struct RegistryValue {
  DWORD type;
  std::vector<unsigned char> bytes;
};

std::string Folded(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

struct Registry {
  std::map<std::string, std::map<std::string, RegistryValue>> keys;  // folded paths and names
  int opened = 0;
  int closed = 0;
  struct Handle {
    std::string key;  // folded path
    bool open;
  };
  std::vector<Handle> handles;  // the key handle n+1 is handles[n]
};

Registry& Store() {
  static Registry registry;
  return registry;
}

// A key also exists when it is merely a parent of a stored one: with "software\app" stored,
// "software" is found, but "soft" is not, because the next character is no backslash. The empty
// path is the root.
bool KeyExists(const std::string& folded) {
  if (folded.empty()) return true;
  for (const auto& entry : Store().keys) {
    const std::string& key = entry.first;
    if (key == folded) return true;
    if (key.size() > folded.size() && key.compare(0, folded.size(), folded) == 0 &&
        key[folded.size()] == '\\')
      return true;
  }
  return false;
}

// The pointer leads into the handles vector, so it holds only until another key is opened or the
// registry is cleared.
const std::string* KeyOfHandle(HKEY key) {
  ULONG_PTR index = reinterpret_cast<ULONG_PTR>(key);
  if (index == 0 || index > Store().handles.size()) return nullptr;
  const Registry::Handle& handle = Store().handles[index - 1];
  return handle.open ? &handle.key : nullptr;
}

}  // namespace

extern "C" {

LONG WINAPI RegOpenKeyExA(HKEY root, LPCSTR path, DWORD, REGSAM, PHKEY result) {
  Registry& registry = Store();
  *result = nullptr;
  if (root != HKEY_CURRENT_USER) return ERROR_FILE_NOT_FOUND;
  std::string folded = Folded(path ? path : "");
  while (!folded.empty() && folded.back() == '\\') folded.pop_back();
  if (!KeyExists(folded)) return ERROR_FILE_NOT_FOUND;
  registry.handles.push_back({folded, true});
  ++registry.opened;
  *result = reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(registry.handles.size()));
  return ERROR_SUCCESS;
}

LONG WINAPI RegQueryValueExA(HKEY key, LPCSTR name, LPDWORD, LPDWORD type, LPBYTE data,
                             LPDWORD size) {
  const std::string* keyName = KeyOfHandle(key);
  if (keyName == nullptr) return ERROR_INVALID_HANDLE;
  auto found = Store().keys.find(*keyName);
  // A key that exists just as a parent can be opened but has no entry of its own, so a query on it
  // ends here.
  if (found == Store().keys.end()) return ERROR_FILE_NOT_FOUND;
  auto value = found->second.find(Folded(name ? name : ""));
  if (value == found->second.end()) return ERROR_FILE_NOT_FOUND;
  const RegistryValue& stored = value->second;
  if (type) *type = stored.type;
  DWORD needed = static_cast<DWORD>(stored.bytes.size());
  if (data == nullptr) {
    if (size) *size = needed;
    return ERROR_SUCCESS;
  }
  if (size == nullptr) return ERROR_NOACCESS;
  // For a 4-byte value and a *size of 2, the caller gets ERROR_MORE_DATA and a *size of 4, with
  // data untouched.
  if (*size < needed) {
    *size = needed;
    return ERROR_MORE_DATA;
  }
  if (needed > 0) std::memcpy(data, stored.bytes.data(), needed);
  *size = needed;
  return ERROR_SUCCESS;
}

LONG WINAPI RegCloseKey(HKEY key) {
  ULONG_PTR index = reinterpret_cast<ULONG_PTR>(key);
  if (KeyOfHandle(key) == nullptr) return ERROR_INVALID_HANDLE;
  // The record stays in place, since removing it would shift the numbers of later handles; a
  // second close is refused.
  Store().handles[index - 1].open = false;
  ++Store().closed;
  return ERROR_SUCCESS;
}

}  // extern "C"

namespace stand_in {

// This drops the handles and both counters too, so numbering starts again at 1.
void ClearRegistry() { Store() = Registry(); }

void SetRegistryValue(const std::string& keyPath, const std::string& name, DWORD type,
                      const std::vector<unsigned char>& bytes) {
  // Missing keys are created and an existing value is replaced. Give keyPath without a final
  // backslash: RegOpenKeyExA strips it, and the query would then look under a different key.
  Store().keys[Folded(keyPath)][Folded(name)] = RegistryValue{type, bytes};
}

int OpenedKeyCount() { return Store().opened; }
int ClosedKeyCount() { return Store().closed; }

}  // namespace stand_in

#endif
