#pragma once
// The browser inspector's web server (cpp-httplib) on 127.0.0.1: the page at "/", the JSON views
// at "/api/<view>", the last rendered frame at "/frame.png". Every answer is made by the main
// thread at a safe point, through the queue.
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
  // Makes the PNG bytes of the last rendered frame on the main thread; empty when there is none.
  using FrameMaker = std::function<std::string()>;

  BrowserServer(MainThreadQueue& queue, ViewMaker views, FrameMaker frame);
  ~BrowserServer();
  BrowserServer(const BrowserServer&) = delete;
  BrowserServer& operator=(const BrowserServer&) = delete;

  // Listens on 127.0.0.1:port (0: a free port); returns the port bound.
  Result<int> Listen(int port);
  void Stop();

 private:
  MainThreadQueue& queue_;
  ViewMaker views_;
  FrameMaker frame_;
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
};

}  // namespace hearth::devtools
