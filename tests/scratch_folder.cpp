#include "scratch_folder.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A death test's child runs the test again up to its own case, scratch folders and all,
// and ends at once, without their destructors. So each folder's name tells the process
// that made the first one, which its children inherit through the environment, and that
// process removes its children's folders when it ends.
const char ownerVariable[] = "DORVIK_SCRATCH_OWNER";

struct Owner {
  std::string name;
  fs::path folder;  // where scratch folders go, as it was when the first was made
  bool ours;        // this process is the owner
  ~Owner() {
    if (!ours) return;
    std::error_code ignored;
    const std::string prefix = "dorvik-test-" + name + "-";
    for (const auto& entry : fs::directory_iterator(folder, ignored))
      if (entry.path().filename().string().rfind(prefix, 0) == 0) fs::remove_all(entry.path(), ignored);
  }
};

const Owner& TheOwner() {
  static Owner owner = [] {
    const char* inherited = std::getenv(ownerVariable);
    if (inherited != nullptr && *inherited != 0) return Owner{inherited, fs::temp_directory_path(), false};
    std::string name = std::to_string(std::random_device()());
#ifdef _WIN32
    _putenv_s(ownerVariable, name.c_str());
#else
    setenv(ownerVariable, name.c_str(), 1);
#endif
    return Owner{name, fs::temp_directory_path(), true};
  }();
  return owner;
}

}  // namespace

ScratchFolder::ScratchFolder() : previous_(fs::current_path()) {
  std::random_device seed;
  const Owner& owner = TheOwner();
  path_ = owner.folder / ("dorvik-test-" + owner.name + "-" + std::to_string(seed()));
  fs::create_directories(path_);
  fs::current_path(path_);
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  // The folder is left first, since Windows does not remove a current folder. Errors are ignored
  // because a destructor must not throw.
  fs::current_path(previous_, ignored);
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
  fs::remove_all(path_, ignored);
}

std::string FolderTree() {
  std::vector<std::string> lines;
  for (const auto& entry : fs::recursive_directory_iterator(".")) {
    std::string name = entry.path().lexically_relative(".").generic_string();
    lines.push_back(entry.is_directory() ? name + "/" : name);
  }
  std::sort(lines.begin(), lines.end());
  std::string tree;
  for (const std::string& line : lines) tree += line + "\n";
  return tree;
}

// The file ends up holding the single byte x.
void MakeFile(const std::string& name) { std::ofstream(name).put('x'); }
