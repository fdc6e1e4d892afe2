// Child processes of the console tests: run to their end with their output in files, or
// started with standard output on a pipe that the test reads as it comes.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace console_test {

namespace fs = std::filesystem;

struct Command {
  std::vector<std::string> arguments;       // the program first
  fs::path folder;                          // its current folder
  std::map<std::string, std::string> environment;  // set on top of this process's
};

struct Ended {
  int status = -1;        // the exit status; -1 when a signal ended it
  int signal = 0;
};

// Runs `command` with no standard input and its two outputs in the files given.
Ended RunToEnd(const Command& command, const fs::path& output, const fs::path& error);

// A child whose standard output is a pipe that the caller reads; standard error goes to
// the file given.
struct Running {
  pid_t pid = -1;
  int output = -1;  // the read end of its standard output
};
Running Start(const Command& command, const fs::path& error);
Ended Finish(Running& running);  // closes the pipe and waits

// Runs `job` for each of 0 to count-1 on up to `workers` threads; an exception in a job is rethrown at the end.
void InParallel(size_t count, size_t workers, const std::function<void(size_t)>& job);
size_t Workers();

std::string ReadFile(const fs::path& path);
void WriteFile(const fs::path& path, const std::string& text);

}  // namespace console_test
