// The guard of the sandbox under Windows. The loader tells a registered callback of each
// module it has mapped and linked, before the module's start-up code runs; there the
// module's import address table gets the guard in the place of CreateDirectoryA.
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "host_state.h"
#include "sandbox.h"

namespace testhost {

namespace {

// The loader's notification, as ntdll declares it.
struct CountedText {
  USHORT length;
  USHORT maximumLength;
  PWSTR buffer;
};
struct LoadedModuleData {
  ULONG flags;
  const CountedText* fullName;
  const CountedText* baseName;
  void* base;
  ULONG imageSize;
};
const ULONG moduleLoaded = 1;
typedef void(CALLBACK* LoadNotification)(ULONG reason, const LoadedModuleData* data, void* context);
typedef LONG(NTAPI* RegisterLoadNotification)(ULONG flags, LoadNotification notification,
                                              void* context, void** cookie);
typedef LONG(NTAPI* UnregisterLoadNotification)(void* cookie);

struct Guard {
  std::vector<std::string> roots;
  void* cookie = nullptr;
  bool armed = false;  // the next module loaded gets the guard
};

Guard guard;

BOOL WINAPI GuardedCreateDirectory(LPCSTR name, LPSECURITY_ATTRIBUTES security) {
  std::vector<char> full(32768);
  DWORD length = GetFullPathNameA(name, static_cast<DWORD>(full.size()), full.data(), nullptr);
  if (length == 0 || length >= full.size()) return FALSE;  // the system's error stands
  std::string path(full.data(), length);
  if (!BelowSandboxRoot(path, guard.roots)) {
    Trace("# sandbox: refused " + Quoted(name) + ", full path " + Quoted(path));
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  // The path checked is the path made.
  return CreateDirectoryA(path.c_str(), security);
}

template <typename T>
T* At(void* base, DWORD offset) {
  return reinterpret_cast<T*>(static_cast<char*>(base) + offset);
}

// The slot of KERNEL32's CreateDirectoryA in the module's import address table, or null.
void** CreateDirectorySlot(void* base) {
  auto* dos = static_cast<IMAGE_DOS_HEADER*>(base);
  if (dos->e_magic != IMAGE_DOS_SIGNATURE) return nullptr;
  auto* nt = At<IMAGE_NT_HEADERS32>(base, static_cast<DWORD>(dos->e_lfanew));
  const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  if (imports.VirtualAddress == 0) return nullptr;
  for (auto* entry = At<IMAGE_IMPORT_DESCRIPTOR>(base, imports.VirtualAddress); entry->Name != 0; ++entry) {
    if (_stricmp(At<char>(base, entry->Name), "kernel32.dll") != 0) continue;
    auto* names = At<IMAGE_THUNK_DATA32>(base, entry->OriginalFirstThunk ? entry->OriginalFirstThunk
                                                                         : entry->FirstThunk);
    auto* slots = At<IMAGE_THUNK_DATA32>(base, entry->FirstThunk);
    for (; names->u1.AddressOfData != 0; ++names, ++slots) {
      if (IMAGE_SNAP_BY_ORDINAL32(names->u1.Ordinal)) continue;
      auto* byName = At<IMAGE_IMPORT_BY_NAME>(base, names->u1.AddressOfData);
      if (std::strcmp(reinterpret_cast<const char*>(byName->Name), "CreateDirectoryA") == 0)
        return reinterpret_cast<void**>(&slots->u1.Function);
    }
  }
  return nullptr;
}

void CALLBACK OnModuleLoaded(ULONG reason, const LoadedModuleData* data, void*) {
  if (reason != moduleLoaded || !guard.armed) return;
  void** slot = CreateDirectorySlot(data->base);
  if (slot == nullptr) return;
  guard.armed = false;
  DWORD protection = 0;
  if (!VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &protection)) return;
  *slot = reinterpret_cast<void*>(&GuardedCreateDirectory);
  VirtualProtect(slot, sizeof *slot, protection, &protection);
}

}  // namespace

bool PrepareSandbox(const std::vector<std::string>& roots) {
  guard.roots = roots;
  HMODULE ntdll = GetModuleHandleA("ntdll.dll");
  auto registerNotification = reinterpret_cast<RegisterLoadNotification>(
      reinterpret_cast<void*>(GetProcAddress(ntdll, "LdrRegisterDllNotification")));
  if (registerNotification == nullptr) return false;
  if (guard.cookie == nullptr && registerNotification(0, OnModuleLoaded, nullptr, &guard.cookie) != 0)
    return false;
  guard.armed = true;
  return true;
}

bool ModuleIsSandboxed(const void* moduleBase) {
  void** slot = CreateDirectorySlot(const_cast<void*>(moduleBase));
  return slot != nullptr && *slot == reinterpret_cast<void*>(&GuardedCreateDirectory);
}

}  // namespace testhost
