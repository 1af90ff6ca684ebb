/*
 * Accepts loopback connections on one thread and serves each accepted one on its own thread,
 * cutting the received bytes into lines and waiting on the queue for every answer. Threads block
 * in WaitReadable, which watches their socket together with the wake pipe, so Stop can end all the
 * waits at once. threads_mutex_ guards the thread list and the client descriptors, while stopping_
 * and connections_ are atomics. Listen comes first and Stop is final, because stopping_ is never
 * reset.
 */
#include "host/devtools/console_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace hearth::devtools {

namespace {
constexpr auto kConsoleAnswerTimeout = std::chrono::seconds(60);
constexpr const char* kConsoleNoSafePoint =
    R"({"id":null,"ok":false,"error":"the game did not reach a safe point between frames in time"})";
constexpr const char* kConsoleLineTooLong =
    R"({"id":null,"ok":false,"error":"request line longer than 1 MiB; connection closed"})";
constexpr const char* kConsoleTooMany =
    R"({"id":null,"ok":false,"error":"too many console connections"})";

bool ConsoleWriteAll(int fd, const std::string& text) {
  std::size_t sent = 0;
  while (sent < text.size()) {
    // A send may take only part of the text, hence the loop. MSG_NOSIGNAL turns a vanished peer
    // into an error instead of a SIGPIPE that would end the process.
    const ssize_t n = ::send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    sent += static_cast<std::size_t>(n);
  }
  return true;
}
}  // namespace

ConsoleServer::ConsoleServer(MainThreadQueue& queue, Handler handler)
    : queue_(queue), handler_(std::move(handler)) {}

ConsoleServer::~ConsoleServer() {
  Stop();
}

// A failure part way leaves the descriptors made so far in the members, and Stop closes them.
Result<int> ConsoleServer::Listen(int port) {
  if (::pipe2(wake_, O_CLOEXEC) != 0)
    return Fail("console: cannot make a pipe: {}", strerror(errno));
  listen_fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listen_fd_ < 0) return Fail("console: cannot make a socket: {}", strerror(errno));
  const int yes = 1;
  ::setsockopt(listen_fd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);  // developer tools never leave the machine
  if (::bind(listen_fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listen_fd_, 8) != 0) {
    return Fail("console: cannot listen on 127.0.0.1:{}: {}", port, strerror(errno));
  }
  socklen_t size = sizeof address;
  ::getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&address), &size);
  port_ = ntohs(address.sin_port);
  acceptor_ = std::thread([this] { AcceptLoop(); });
  return port_;
}

void ConsoleServer::Stop() {
  // The destructor calls Stop as well, so a second call must do nothing.
  if (stopping_.exchange(true)) return;
  if (wake_[1] >= 0) {
    const char byte = 0;
    // The byte is never read, so the pipe stays readable and wakes every waiting thread, not just
    // one.
    [[maybe_unused]] const ssize_t n = ::write(wake_[1], &byte, 1);
  }
  {
    std::lock_guard lock(threads_mutex_);
    for (int fd : client_fds_) ::shutdown(fd, SHUT_RDWR);
  }
  if (acceptor_.joinable()) acceptor_.join();
  std::vector<Connection> threads;
  {
    std::lock_guard lock(threads_mutex_);
    // Taken out under the lock but joined outside it, because Serve needs the same mutex to
    // finish. The acceptor is already joined, so no thread can be added.
    threads.swap(threads_);
  }
  for (auto& connection : threads) connection.thread.join();
  for (int fd : {listen_fd_, wake_[0], wake_[1]}) {
    if (fd >= 0) ::close(fd);
  }
  listen_fd_ = wake_[0] = wake_[1] = -1;
}

bool ConsoleServer::WaitReadable(int fd) {
  pollfd fds[2] = {{fd, POLLIN, 0}, {wake_[0], POLLIN, 0}};
  while (!stopping_) {
    const int n = ::poll(fds, 2, -1);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 || (fds[1].revents & POLLIN) != 0) return false;
    // Hang-ups and errors count as readable too; the following accept or recv then reports them.
    if (fds[0].revents != 0) return true;
  }
  return false;
}

void ConsoleServer::AcceptLoop() {
  while (WaitReadable(listen_fd_)) {
    const int fd = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    if (connections_ >= kMaxConnections) {
      ConsoleWriteAll(fd, std::string(kConsoleTooMany) + "\n");
      ::close(fd);
      continue;
    }
    ++connections_;
    std::lock_guard lock(threads_mutex_);
    ReapEnded();
    client_fds_.push_back(fd);
    auto done = std::make_shared<std::atomic<bool>>(false);
    threads_.push_back({std::thread([this, fd, done] { Serve(fd, *done); }), done});
  }
}

void ConsoleServer::ReapEnded() {
  std::erase_if(threads_, [](Connection& connection) {
    // Joining with the mutex held cannot deadlock, because Serve sets `done` as its last step,
    // after releasing the mutex.
    if (!*connection.done) return false;
    connection.thread.join();
    return true;
  });
}

void ConsoleServer::Serve(int fd, std::atomic<bool>& done) {
  std::string buffer;
  char chunk[4096];
  bool open = true;
  while (open && WaitReadable(fd)) {
    const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    buffer.append(chunk, static_cast<std::size_t>(n));
    std::size_t newline;
    // One read may hold several requests: "a\nb\nc" answers a, then b, and keeps c until its
    // newline arrives.
    while (open && (newline = buffer.find('\n')) != std::string::npos) {
      std::string line = buffer.substr(0, newline);
      buffer.erase(0, newline + 1);
      if (line.empty() || line == "\r") continue;
      auto answer = queue_.Run([this, line] { return handler_(line); }, kConsoleAnswerTimeout);
      open = ConsoleWriteAll(fd, (answer ? *answer : std::string(kConsoleNoSafePoint)) + "\n");
    }
    if (buffer.size() > kMaxLineBytes) {
      ConsoleWriteAll(fd, std::string(kConsoleLineTooLong) + "\n");
      break;
    }
  }
  {
    // The descriptor leaves the list before it is closed; otherwise Stop could shut down an
    // unrelated descriptor that got the same number.
    std::lock_guard lock(threads_mutex_);
    std::erase(client_fds_, fd);
  }
  ::close(fd);
  --connections_;
  done = true;
}

}  // namespace hearth::devtools
