/*
 * Starts programs with fork and exec and reports how they ended. RunToEnd and Start pass Spawn a
 * callback that wires descriptors 0 to 2 between the fork and the exec. RunToEnd then waits at
 * once, while Start hands back the pid and the pipe's read end for a later Finish, which reaps the
 * child.
 */
#include "child.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <functional>
#include <stdexcept>

#include "../scenarios/processes.h"

extern char** environ;

namespace console_test {

namespace {

std::vector<std::string> EnvironmentOf(const Command& command) {
  std::map<std::string, std::string> values;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    std::string text = *entry;
    size_t equals = text.find('=');
    // Only the first '=' splits: A=b=c gives the name A and the value b=c.
    if (equals != std::string::npos) values[text.substr(0, equals)] = text.substr(equals + 1);
  }
  for (const auto& [name, value] : command.environment) values[name] = value;
  std::vector<std::string> entries;
  for (const auto& [name, value] : values) entries.push_back(name + "=" + value);
  return entries;
}

// The pointers reach into the strings' own storage, so texts must outlive them unchanged; exec
// needs the closing null.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

// Forks and execs; in the child, `prepare` sets up its descriptors first. Everything the
// child touches is made before the fork.
pid_t Spawn(const Command& command, const std::function<void()>& prepare) {
  std::vector<std::string> arguments = command.arguments;
  std::vector<std::string> environment = EnvironmentOf(command);
  std::vector<char*> argv = Pointers(arguments);
  std::vector<char*> envp = Pointers(environment);
  std::string folder = command.folder.string();
  pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    prepare();
    // The folder changes first, so a relative program path is resolved from there. Status 126
    // means the setup failed, 127 that the exec did.
    if (!folder.empty() && chdir(folder.c_str()) != 0) _exit(126);
    execvpe(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  return pid;
}

// In the child after the fork: nothing here may allocate.
int OpenOrDie(const char* path, int flags) {
  int descriptor = open(path, flags, 0644);
  if (descriptor < 0) _exit(126);
  return descriptor;
}

Ended WaitFor(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) throw std::runtime_error("waitpid failed");
  Ended ended;
  if (WIFEXITED(status)) ended.status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) ended.signal = WTERMSIG(status);
  return ended;
}

}  // namespace

Ended RunToEnd(const Command& command, const fs::path& output, const fs::path& error) {
  std::string outputPath = output.string();
  std::string errorPath = error.string();
  std::string inputPath = command.input.empty() ? "/dev/null" : command.input.string();
  pid_t pid = Spawn(command, [&] {
    dup2(OpenOrDie(inputPath.c_str(), O_RDONLY), 0);
    dup2(OpenOrDie(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC), 1);
    dup2(OpenOrDie(errorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC), 2);
  });
  return WaitFor(pid);
}

Running Start(const Command& command, const fs::path& error) {
  int ends[2];
  // O_CLOEXEC closes both original ends at the exec; the copy that dup2 puts on descriptor 1 lacks
  // the flag and stays open.
  if (pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  std::string errorPath = error.string();
  Running running;
  running.pid = Spawn(command, [&] {
    dup2(OpenOrDie("/dev/null", O_RDONLY), 0);
    dup2(ends[1], 1);
    dup2(OpenOrDie(errorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC), 2);
  });
  // If this process kept the write end, a reader would never see the end of the output.
  close(ends[1]);
  running.output = ends[0];
  return running;
}

Ended Finish(Running& running) {
  // The close comes before the wait: a child blocked on a full pipe then gets SIGPIPE or a write
  // error, instead of both sides waiting forever.
  if (running.output >= 0) close(running.output);
  running.output = -1;
  return WaitFor(running.pid);
}

// 1 processor gives 2, 6 give 6 and 32 give 8.
size_t Workers() { return std::max<size_t>(2, std::min<size_t>(8, scenarios::Processors())); }

std::string ReadFile(const fs::path& path) { return scenarios::ReadFile(path).value_or(""); }

}  // namespace console_test
