/*
 * Starts programs as child processes and turns the way they end into plain status numbers. The
 * constructor spawns the child with its output going to a file; Poll, Wait and Kill then share
 * status_, which is filled when waitpid reaps the child and answered from memory afterwards,
 * because a child can be reaped only once. StartServer and RunTool build on this, one watching the
 * output file for a port, the other waiting for a zero exit.
 */
#include "child_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace hearth::resilience {

namespace {
// An exit with 3 gives 3, and a death by SIGKILL (9) gives 137. The exit code and the signal
// number are only meaningful after the matching WIF check.
int ChildExitStatus(int raw) {
  if (WIFEXITED(raw)) return WEXITSTATUS(raw);
  if (WIFSIGNALED(raw)) return 128 + WTERMSIG(raw);
  return -1;
}

// This process's environment with `extra` set over it, as "NAME=value" strings.
std::vector<std::string> ChildEnvironment(const std::map<std::string, std::string>& extra) {
  std::vector<std::string> out;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text(*entry);
    // Inherited entries that `extra` also names are dropped, so the child sees one value per
    // overridden name. The name ends at the first '=', so a value may contain more of them.
    const std::string name = text.substr(0, text.find('='));
    if (!extra.contains(name)) out.push_back(text);
  }
  for (const auto& [name, value] : extra) out.push_back(name + "=" + value);
  return out;
}

// The pointers reach into `strings`, which must outlive them unchanged; the closing null marks the
// end of the array for posix_spawn.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> out;
  for (std::string& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

std::string Describe(const ChildProcess::Command& command) {
  std::string out;
  for (const std::string& arg : command.argv) out += (out.empty() ? "" : " ") + arg;
  return out;
}
}  // namespace

ChildProcess::ChildProcess(Command command) : command_(std::move(command)) {
  if (command_.argv.empty()) throw std::runtime_error("a child process needs a program");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  const std::string output = command_.output.empty() ? "/dev/null" : command_.output.string();
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // The child performs these actions in the order added, so stdout must be opened before it is
  // duplicated. Sharing one open file gives both streams a single offset, and neither overwrites
  // the other.
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  if (!command_.working_directory.empty()) {
    posix_spawn_file_actions_addchdir_np(&actions, command_.working_directory.c_str());
  }
  std::vector<std::string> args = command_.argv;
  std::vector<std::string> env = ChildEnvironment(command_.env);
  std::vector<char*> argp = Pointers(args);
  std::vector<char*> envp = Pointers(env);
  // posix_spawn returns its error number instead of setting errno, and does not search PATH for
  // the program.
  const int error =
      ::posix_spawn(&pid_, args[0].c_str(), &actions, nullptr, argp.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) {
    pid_ = -1;
    throw std::runtime_error("cannot start " + Describe(command_) + ": " + std::strerror(error));
  }
}

ChildProcess::~ChildProcess() {
  if (pid_ > 0 && !Poll()) Kill();
}

std::optional<int> ChildProcess::Poll() {
  if (status_ || pid_ <= 0) return status_;
  int raw = 0;
  const pid_t done = ::waitpid(pid_, &raw, WNOHANG);
  if (done == pid_) status_ = ChildExitStatus(raw);
  return status_;
}

std::optional<int> ChildProcess::Wait(std::chrono::milliseconds limit) {
  const auto until = std::chrono::steady_clock::now() + limit;
  // Polls before looking at the clock, so even a zero limit reports a child that has already
  // ended.
  while (!Poll()) {
    if (std::chrono::steady_clock::now() >= until) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return status_;
}

int ChildProcess::Kill() {
  // A reaped pid may already belong to another process, so it must not be signalled again. A child
  // that ended by itself just before the signal still yields its own status, not 137.
  if (status_) return *status_;
  ::kill(pid_, SIGKILL);
  int raw = 0;
  while (::waitpid(pid_, &raw, 0) < 0 && errno == EINTR) {
  }
  status_ = ChildExitStatus(raw);
  return *status_;
}

std::string ChildProcess::Output() const {
  std::ifstream in(command_.output, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

StartedServer StartServer(ChildProcess::Command command) {
  StartedServer server;
  server.process = std::make_unique<ChildProcess>(std::move(command));
  const std::regex port(R"(127\.0\.0\.1:(\d+))");
  for (int attempt = 0; attempt < 3000; ++attempt) {
    std::smatch match;
    const std::string output = server.process->Output();
    if (std::regex_search(output, match, port)) {
      server.port = std::stoi(match[1]);
      return server;
    }
    if (server.process->Poll()) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // Reached when the server ends early or after 3000 tries 10 ms apart, about 30 seconds.
  // Unwinding destroys `server`, which kills a child still running.
  throw std::runtime_error("the server " + Describe(server.process->command()) +
                           " did not name its port:\n" + server.process->Output());
}

std::string RunTool(ChildProcess::Command command, std::chrono::milliseconds limit) {
  ChildProcess tool(std::move(command));
  const std::optional<int> status = tool.Wait(limit);
  if (!status || *status != 0) {
    throw std::runtime_error(
        Describe(tool.command()) +
        (status ? " failed with status " + std::to_string(*status) : std::string(" did not end")) +
        ":\n" + tool.Output());
  }
  return tool.Output();
}

std::optional<long> ResidentKib(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line)) {
    // Skips the six characters of the label; stol then passes over the blanks and stops at the
    // unit.
    if (line.starts_with("VmRSS:")) return std::stol(line.substr(6));
  }
  return std::nullopt;
}

}  // namespace hearth::resilience
