#pragma once
// The browser inspector's web server (cpp-httplib) on 127.0.0.1: the page at "/", the JSON views
// at "/api/<view>". Every view is made by the main thread at a safe point, through the queue.
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "engine/result.h"
#include "host/devtools/main_thread_queue.h"

namespace httplib {
class Server;
}

namespace hearth::devtools {

class BrowserServer {
 public:
  // Makes the JSON of a view on the main thread; empty for an unknown view.
  using ViewMaker = std::function<std::string(const std::string& view)>;

  BrowserServer(MainThreadQueue& queue, ViewMaker views);
  ~BrowserServer();
  BrowserServer(const BrowserServer&) = delete;
  BrowserServer& operator=(const BrowserServer&) = delete;

  // Listens on 127.0.0.1:port (0: a free port); returns the port bound.
  Result<int> Listen(int port);
  void Stop();

 private:
  MainThreadQueue& queue_;
  ViewMaker views_;
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
};

}  // namespace hearth::devtools
