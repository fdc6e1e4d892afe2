// The guard of the sandbox in the Linux build, where the module is linked in: its
// CreateDirectoryA in the `os` table. The POSIX platform makes every name below the one
// folder that stands for the drive (rooted names, drive letters and relative names from
// the panel's folder, its root, alike); only ".." can leave it, so the guard resolves
// those as the root of a drive does, which has no parent.
#include <string>
#include <vector>

#include "host_state.h"
#include "os_calls.h"
#include "sandbox.h"

namespace testhost {

namespace {

BOOL WINAPI GuardedCreateDirectory(LPCSTR name, LPSECURITY_ATTRIBUTES security) {
  std::string rest = name ? name : "";
  if (rest.size() >= 2 && rest[1] == ':') rest = rest.substr(2);
  std::vector<std::string> kept;
  bool climbed = false;
  size_t start = 0;
  while (start <= rest.size()) {
    size_t end = rest.find_first_of("\\/", start);
    if (end == std::string::npos) end = rest.size();
    std::string component = rest.substr(start, end - start);
    if (component == "..") {
      climbed = true;
      if (!kept.empty()) kept.pop_back();
    } else if (!component.empty() && component != ".") {
      kept.push_back(component);
    }
    start = end + 1;
  }
  if (!climbed) return CreateDirectoryA(name, security);
  std::string path;
  for (const std::string& component : kept) path += "\\" + component;
  if (path.empty()) path = "\\";
  Trace("# sandbox: " + Quoted(name) + " made as " + Quoted(path));
  return CreateDirectoryA(path.c_str(), security);
}

}  // namespace

bool PrepareSandbox(const std::vector<std::string>&) {
  os.CreateDirectoryA = GuardedCreateDirectory;
  return true;
}

bool ModuleIsSandboxed(const void*) { return os.CreateDirectoryA == GuardedCreateDirectory; }

}  // namespace testhost
