// A fresh empty folder made the current folder for one test, removed afterwards.
#pragma once

#include <filesystem>
#include <string>

class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path previous_;
  std::filesystem::path path_;
};

// Every folder and file below the current folder, one relative name a line, sorted;
// folders end with a slash.
std::string FolderTree();

// Creates an empty file.
void MakeFile(const std::string& name);
