#pragma once
// Programs of the tree started as child processes for the resilience tests and the soak: the
// player, the content build, the dev servers. Output goes to a file the caller names, so a failing
// test can show it and a server's first line (its port) can be read while it runs.
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hearth::resilience {

class ChildProcess {
 public:
  struct Command {
    std::vector<std::string> argv;            // argv[0] is the program's path
    std::filesystem::path working_directory;  // empty: this process's
    std::map<std::string, std::string> env;   // set on top of this process's environment
    std::filesystem::path output;             // stdout and stderr go here (truncated first)
  };

  // Starts the program; throws std::runtime_error when it cannot be started.
  explicit ChildProcess(Command command);
  // Kills a child that still runs and reaps it.
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t pid() const { return pid_; }
  // The exit status once the child has ended (a signal gives 128 + its number), else nullopt.
  std::optional<int> Poll();
  // Waits until the child ends, at most `limit`; nullopt (child left running) on time-out.
  std::optional<int> Wait(std::chrono::milliseconds limit);
  // SIGKILL now, and reaps the child; returns its status.
  int Kill();
  // Everything the child wrote so far.
  std::string Output() const;
  const Command& command() const { return command_; }

 private:
  Command command_;
  pid_t pid_ = -1;
  std::optional<int> status_;
};

// Starts a server whose output names its loopback port ("...127.0.0.1:<port>..." in its first
// lines) and waits for that line; throws std::runtime_error with the output when none comes.
struct StartedServer {
  std::unique_ptr<ChildProcess> process;
  int port = 0;
};
StartedServer StartServer(ChildProcess::Command command);

// Runs a program to its end (at most `limit`); throws std::runtime_error with its output when it
// fails or does not end.
std::string RunTool(ChildProcess::Command command, std::chrono::milliseconds limit);

// The resident set size of a running process in KiB (VmRSS of /proc/<pid>/status), or nullopt.
std::optional<long> ResidentKib(pid_t pid);

}  // namespace hearth::resilience
