// Child processes of the console tests: run to their end with their output in files, or
// started with standard output on a pipe that the test reads as it comes.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "../scenarios/text.h"

namespace console_test {

namespace fs = std::filesystem;

struct Command {
  std::vector<std::string> arguments;       // the program first
  fs::path folder;                          // its current folder
  std::map<std::string, std::string> environment;  // set on top of this process's
  fs::path input;  // the file its standard input reads; empty: none
};

struct Ended {
  int status = -1;        // the exit status; -1 when a signal ended it
  int signal = 0;
};

// Runs `command` with its standard input (none when it names no file) and its two outputs
// in the files given.
Ended RunToEnd(const Command& command, const fs::path& output, const fs::path& error);

// A child whose standard output is a pipe that the caller reads; standard error goes to
// the file given.
struct Running {
  pid_t pid = -1;
  int output = -1;  // the read end of its standard output
};
Running Start(const Command& command, const fs::path& error);
Ended Finish(Running& running);  // closes the pipe and waits

// How many child processes the tests run at once (scenarios::ForEachInParallel runs them).
size_t Workers();

// The file's bytes; empty when it cannot be read.
std::string ReadFile(const fs::path& path);
using scenarios::WriteFile;

}  // namespace console_test
