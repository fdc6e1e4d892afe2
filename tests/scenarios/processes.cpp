/*
 * Starts child processes, gathers what they print and spreads jobs over threads. Collect ties the
 * process half together: it makes the pipes, lets Spawn place their ends on the child's standard
 * streams, closes its own copies of those ends, reads until the output ends or time runs out, and
 * then reaps the child with Wait. The closing must come before the reading, since output ends only
 * when no write end is left open.
 */
#include "processes.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <exception>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

extern char** environ;

namespace scenarios {

// ---- processes --------------------------------------------------------------------------

namespace {

using Clock = std::chrono::steady_clock;

// The pointers lead into the strings, which must outlive them unchanged; the null closes the
// argument list.
std::vector<char*> Pointers(Lines& strings) {
  std::vector<char*> pointers;
  for (std::string& text : strings) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

// Reads FD to its end; at DEADLINE kills PID and reads what is left for a few seconds.
// Returns whether PID was killed.
bool ReadUntil(int fd, pid_t pid, Clock::time_point deadline, std::string& output) {
  bool killed = false;
  for (;;) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    // The first time here the child is killed and 5 more seconds are granted for what is left; the
    // second time ends the reading, as a descendant may still hold the pipe open.
    if (left.count() <= 0) {
      if (killed) return true;
      kill(pid, SIGKILL);
      killed = true;
      deadline = Clock::now() + std::chrono::seconds(5);
      continue;
    }
    pollfd ready{fd, POLLIN, 0};
    int count = poll(&ready, 1, static_cast<int>(std::min<long long>(left.count(), 1000)));
    if (count < 0 && errno != EINTR) return killed;
    if (count <= 0) continue;
    char buffer[65536];
    ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return killed;
    output.append(buffer, static_cast<size_t>(got));
  }
}

}  // namespace

struct Pipe {
  int read = -1, write = -1;
  Pipe() {
    int ends[2];
    // Close-on-exec keeps both ends out of children that other threads start meanwhile; a stray
    // write end there would hold back the end of the output.
    if (pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("pipe: " + std::string(strerror(errno)));
    read = ends[0];
    write = ends[1];
  }
  ~Pipe() {
    CloseRead();
    CloseWrite();
  }
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;
  void CloseRead() {
    if (read >= 0) close(read);
    read = -1;
  }
  void CloseWrite() {
    if (write >= 0) close(write);
    write = -1;
  }
};

pid_t Spawn(Lines command, const ChildOptions& options) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (options.input) posix_spawn_file_actions_adddup2(&actions, options.input->read, 0);
  if (options.output) {
    posix_spawn_file_actions_adddup2(&actions, options.output->write, 1);
    posix_spawn_file_actions_adddup2(&actions, options.output->write, 2);
  }
  if (!options.folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, options.folder.c_str());
  std::vector<char*> argv = Pointers(command);
  pid_t pid = 0;
  int error = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error) throw std::runtime_error("cannot run " + command[0] + ": " + strerror(error));
  return pid;
}

int Wait(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

// Runs COMMAND with its output collected, killed after TIMEOUT seconds. With KEEP_INPUT
// its standard input is a pipe held open until it has ended.
Finished Collect(const Lines& command, ChildOptions options, int timeout, bool keepInput) {
  Pipe output;
  std::optional<Pipe> input;
  if (keepInput) input.emplace();
  options.output = &output;
  options.input = keepInput ? &*input : nullptr;
  pid_t pid = Spawn(command, options);
  output.CloseWrite();
  if (input) input->CloseRead();
  Finished done;
  done.timedOut = ReadUntil(output.read, pid, Clock::now() + std::chrono::seconds(timeout),
                            done.output);
  // The child is reaped before `input` is destroyed, so its standard input stays open until it has
  // ended. Death by any signal sets the flag, not just the kill at the deadline.
  done.signalled = WIFSIGNALED(Wait(pid));
  return done;
}

// Runs JOB(i) for every i below COUNT, on up to WORKERS threads at once.
namespace {

// TEXT as one word of a POSIX shell.
std::string ShellQuote(const std::string& text) {
  // An unquoted empty word would vanish from the command line.
  if (text.empty()) return "''";
  bool safe = std::all_of(text.begin(), text.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || (c && std::strchr("_@%+=:,./-", c));
  });
  // A single quote cannot stand inside single quotes, so it's becomes 'it'"'"'s'.
  return safe ? text : "'" + ReplaceAll(text, "'", "'\"'\"'") + "'";
}

}  // namespace

Lines OnPseudoTerminal(const Lines& command) {
  Lines quoted;
  for (const std::string& word : command) quoted.push_back(ShellQuote(word));
  return {"script", "-qec", Join(quoted, " "), "/dev/null"};
}

void ForEachInParallel(size_t count, size_t workers, const std::function<void(size_t)>& job) {
  std::atomic<size_t> next{0};
  std::exception_ptr failure;
  std::mutex failureLock;
  std::vector<std::thread> threads;
  // Never more threads than jobs: 8 workers for 3 jobs give 3 threads, 0 workers for 5 jobs give
  // 1, and no jobs give none.
  for (size_t t = 0; t < std::min(std::max<size_t>(workers, 1), count); ++t)
    threads.emplace_back([&] {
      for (size_t i; (i = next++) < count;) {
        try {
          job(i);
        } catch (...) {
          std::lock_guard<std::mutex> hold(failureLock);
          // A failed job does not stop the others; the first exception to get the lock is kept
          // until all threads are joined.
          if (!failure) failure = std::current_exception();
        }
      }
    });
  for (std::thread& thread : threads) thread.join();
  if (failure) std::rethrow_exception(failure);
}

size_t Processors() {
  // The library may answer 0 when it cannot tell the count.
  unsigned count = std::thread::hardware_concurrency();
  return count ? count : 2;
}

}  // namespace scenarios
