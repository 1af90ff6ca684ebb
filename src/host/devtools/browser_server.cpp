/*
 * Answers the inspector's HTTP requests by passing the work to the game's main thread. Listen
 * registers the routes, binds the port and then starts one thread that runs the accept loop. The
 * handlers run on httplib's threads, so they never call the view or frame maker directly: they
 * post a job to the queue and wait for its result. Stop ends the loop and joins the thread, and
 * the destructor relies on it.
 */
#include "host/devtools/browser_server.h"

#include <httplib.h>

#include "host/devtools/browser_page.h"

namespace hearth::devtools {

namespace {
// The longest a request waits for the main thread. After that the browser gets a 503 instead of a
// request that hangs while the game is loading or paused in a debugger.
constexpr auto kBrowserAnswerTimeout = std::chrono::seconds(5);
constexpr const char* kBrowserJson = "application/json";
// Shared by both routes that need the main thread, so the two report a timeout in the same way.
constexpr const char* kBrowserNoSafePoint =
    R"({"error":"the game did not reach a safe point between frames"})";
}  // namespace

// The queue is held by reference and must outlive the server, while the two callbacks are moved in
// and owned here.
BrowserServer::BrowserServer(MainThreadQueue& queue, ViewMaker views, FrameMaker frame)
    : queue_(queue),
      views_(std::move(views)),
      frame_(std::move(frame)),
      server_(std::make_unique<httplib::Server>()) {}

// The thread must be joined before the members go: destroying a std::thread that is still joinable
// ends the process.
BrowserServer::~BrowserServer() {
  Stop();
}

// Call it once per running server: assigning to `thread_` while it is still joinable would end the
// process.
Result<int> BrowserServer::Listen(int port) {
  // The page is a constant, so this route needs no trip through the queue and answers even while
  // the main thread is busy.
  server_->Get("/", [](const httplib::Request&, httplib::Response& response) {
    response.set_content(kBrowserPage, "text/html; charset=utf-8");
  });
  // The pattern accepts lowercase letters only, so a view whose name holds a digit or an
  // underscore would never reach the handler.
  server_->Get(
      R"(/api/([a-z]+))", [this](const httplib::Request& request, httplib::Response& response) {
        const std::string view = request.matches[1];
        // There are three outcomes: no answer in time is a 503, an empty string is an unknown view
        // and a 404, and anything else is the JSON itself.
        auto answer = queue_.Run([this, view] { return views_(view); }, kBrowserAnswerTimeout);
        if (!answer) {
          response.status = 503;
          response.set_content(kBrowserNoSafePoint, kBrowserJson);
        } else if (answer->empty()) {
          response.status = 404;
          response.set_content(R"({"error":"no such view"})", kBrowserJson);
        } else {
          response.set_header("Cache-Control", "no-store");
          response.set_content(*answer, kBrowserJson);
        }
      });
  // Follows the same three outcomes as the views; here an empty string means that there is no
  // picture to send.
  server_->Get("/frame.png", [this](const httplib::Request&, httplib::Response& response) {
    auto answer = queue_.Run([this] { return frame_(); }, kBrowserAnswerTimeout);
    if (!answer) {
      response.status = 503;
      response.set_content(kBrowserNoSafePoint, kBrowserJson);
    } else if (answer->empty()) {
      response.status = 404;
      response.set_content(R"({"error":"no rendered frame: the player runs without a renderer"})",
                           kBrowserJson);
    } else {
      response.set_header("Cache-Control", "no-store");
      response.set_content(*answer, "image/png");
    }
  });
  // Binding is kept apart from listening so that a taken port is reported to the caller here
  // rather than lost on the thread. Both branches come down to a port number or a negative value,
  // since bind_to_port gives only a bool.
  const int bound = port == 0 ? server_->bind_to_any_port("127.0.0.1")
                              : (server_->bind_to_port("127.0.0.1", port) ? port : -1);
  if (bound < 0) return Fail("inspector: cannot listen on 127.0.0.1:{}", port);
  // listen_after_bind blocks until the server is stopped, hence the thread of its own.
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  return bound;
}

void BrowserServer::Stop() {
  // Covers a server that never listened, a Listen that failed and a second Stop, such as the
  // destructor's after an explicit one.
  if (!thread_.joinable()) return;
  server_->stop();
  thread_.join();
}

}  // namespace hearth::devtools
