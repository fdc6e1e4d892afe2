#include "os_calls.h"

namespace {

#ifdef _WIN32
// USER32 and ADVAPI32 are loaded at the first call of one of their functions, not with
// the program: dorvik.exe lists and makes folders without either, and under Wine loading
// the two takes about 40 ms at each start, more than listing a million names. Each
// function is found once; every Windows has them.
template <typename Function>
Function FindOnce(Function* found, const char* library, const char* name) {
  // Null means not found yet; `found` points to the calling wrapper's static, which keeps the
  // address for later calls.
  if (*found == nullptr) {
    // The library is never freed, so the kept address stays valid.
    HMODULE module = LoadLibraryA(library);
    FARPROC address = module != nullptr ? GetProcAddress(module, name) : nullptr;
    *found = reinterpret_cast<Function>(reinterpret_cast<void (*)()>(address));
  }
  return *found;
}

const char USER32[] = "user32.dll";
const char ADVAPI32[] = "advapi32.dll";

// The default of an entry, and for a late-bound one the function that finds it first.
#define DORVIK_LATE_BOUND(library, result, name, parameters, arguments)        \
  result WINAPI Late##name parameters {                                        \
    static decltype(OsCalls::name) found = nullptr;                            \
    return FindOnce(&found, library, #name) arguments;                         \
  }
#define DORVIK_LATE_KERNEL32(result, name, parameters, arguments)
#define DORVIK_LATE_USER32(result, name, parameters, arguments) \
  DORVIK_LATE_BOUND(USER32, result, name, parameters, arguments)
#define DORVIK_LATE_ADVAPI32(result, name, parameters, arguments) \
  DORVIK_LATE_BOUND(ADVAPI32, result, name, parameters, arguments)
#define DORVIK_LATE(library, result, name, parameters, arguments, failure) \
  DORVIK_LATE_##library(result, name, parameters, arguments)
DORVIK_OS_CALLS(DORVIK_LATE)

#define DORVIK_DEFAULT_KERNEL32(name) name
#define DORVIK_DEFAULT_USER32(name) Late##name
#define DORVIK_DEFAULT_ADVAPI32(name) Late##name
#define DORVIK_DEFAULT(library, result, name, parameters, arguments, failure) \
  DORVIK_DEFAULT_##library(name),
#else
// The stand-in's functions are there from the start.
#define DORVIK_DEFAULT(library, result, name, parameters, arguments, failure) name,
#endif

const OsCalls systemCalls = {DORVIK_OS_CALLS(DORVIK_DEFAULT)};

}  // namespace

// A copy, so replacing an entry here leaves systemCalls intact for RestoreOsCalls.
OsCalls os = systemCalls;

// Puts back the whole table at once; addresses the wrappers have already found are kept.
void RestoreOsCalls() { os = systemCalls; }

const char* const osCallNames[osCallCount] = {
#define DORVIK_NAME(library, result, name, parameters, arguments, failure) #name,
    DORVIK_OS_CALLS(DORVIK_NAME)
#undef DORVIK_NAME
};
