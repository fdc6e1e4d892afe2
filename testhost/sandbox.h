// The sandbox of ./try: the module may make folders only below the roots it is given (the
// scratch drive and the Wine prefix's C:). Under Windows the module's CreateDirectoryA
// import is answered by a guard that refuses every other folder with access denied; in
// the Linux build, whose platform makes every folder below the scratch folder, the guard
// in the `os` table keeps ".." from climbing out of it.
#pragma once

#include <string>
#include <vector>

namespace testhost {

// Whether `fullPath` (as GetFullPathNameA gives it) is one of `roots` ("M:\") or below it,
// letter case ignored. A path with a "." or ".." left in it is not.
bool BelowSandboxRoot(const std::string& fullPath, const std::vector<std::string>& roots);

// Puts the guard in the place of the module's CreateDirectoryA: under Windows the import
// of the next module loaded, before its own start-up code can copy the address. False
// when that cannot be done here.
bool PrepareSandbox(const std::vector<std::string>& roots);
// After the module is loaded: whether its import is the guard's.
bool ModuleIsSandboxed(const void* moduleBase);

}  // namespace testhost
