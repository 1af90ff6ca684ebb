#pragma once
// The live console's socket: a loopback TCP listener whose connections send JSON lines (one
// request each) and read one JSON line back per request (docs/developing.md has the protocol).
// Connections are served by threads of their own; each request is answered by the handler on the
// main thread at the next safe point, through the queue.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/result.h"
#include "host/devtools/main_thread_queue.h"

namespace hearth::devtools {

class ConsoleServer {
 public:
  // Answers one parsed request on the main thread; returns the reply line (without newline).
  using Handler = std::function<std::string(const std::string& request)>;

  static constexpr std::size_t kMaxLineBytes = 1 << 20;
  static constexpr int kMaxConnections = 8;

  ConsoleServer(MainThreadQueue& queue, Handler handler);
  ~ConsoleServer();
  ConsoleServer(const ConsoleServer&) = delete;
  ConsoleServer& operator=(const ConsoleServer&) = delete;

  // Listens on 127.0.0.1:port (0: a free port); returns the port bound.
  Result<int> Listen(int port);
  void Stop();
  int port() const { return port_; }

 private:
  void AcceptLoop();
  void Serve(int fd, std::atomic<bool>& done);
  bool WaitReadable(int fd);

  MainThreadQueue& queue_;
  Handler handler_;
  int listen_fd_ = -1;
  int wake_[2] = {-1, -1};
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::atomic<int> connections_{0};
  std::thread acceptor_;
  struct Connection {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> done;
  };
  // Joins the threads of connections that have ended (called with threads_mutex_ held).
  void ReapEnded();

  std::mutex threads_mutex_;
  std::vector<Connection> threads_;
  std::vector<int> client_fds_;
};

}  // namespace hearth::devtools
