// Child processes: each with its folder and pipes, its output collected until a deadline;
// and jobs spread over threads.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <string>

#include "text.h"

namespace scenarios {

struct Pipe;  // both ends of a pipe, closed with it

struct ChildOptions {
  std::string folder;            // the current folder; empty: this one's
  const Pipe* input = nullptr;   // its standard input; null: this one's
  const Pipe* output = nullptr;  // its standard output and error; null: this one's
};

pid_t Spawn(Lines command, const ChildOptions& options);
int Wait(pid_t pid);

struct Finished {
  std::string output;  // standard output and error together
  bool timedOut = false;
  bool signalled = false;
};

Finished Collect(const Lines& command, ChildOptions options, int timeout, bool keepInput);
// The command run on a pseudo-terminal of its own, by script: Wine has a console only on
// a terminal.
Lines OnPseudoTerminal(const Lines& command);

// Runs `job` for each of 0 to count-1 on up to `workers` threads; the first exception a
// job throws is thrown again once all are done.
void ForEachInParallel(size_t count, size_t workers, const std::function<void(size_t)>& job);
size_t Processors();

}  // namespace scenarios
