/*
 * Moves the whole process into a new temporary folder for an object's lifetime, so the relative
 * names used by FolderTree and MakeFile land there.
 */
#include "scratch_folder.h"

#include <algorithm>
#include <fstream>
#include <random>
#include <vector>

namespace fs = std::filesystem;

ScratchFolder::ScratchFolder() : previous_(fs::current_path()) {
  std::random_device seed;
  path_ = fs::temp_directory_path() / ("dorvik-test-" + std::to_string(seed()));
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
