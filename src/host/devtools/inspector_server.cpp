/*
 * Serves the inspector page and its JSON views over HTTP on the loopback address. A view request
 * waits on its HTTP thread while the queue has the view made by the thread that drains it. Listen
 * sets up the routes, binds and then starts the thread that Stop joins.
 */
#include "host/devtools/inspector_server.h"

#include <httplib.h>

#include "host/devtools/inspector_page.h"

namespace hearth::devtools {

namespace {
constexpr auto kInspectorAnswerTimeout = std::chrono::seconds(5);
constexpr const char* kInspectorJson = "application/json";
}  // namespace

InspectorServer::InspectorServer(MainThreadQueue& queue, ViewMaker views)
    : queue_(queue), views_(std::move(views)), server_(std::make_unique<httplib::Server>()) {}

InspectorServer::~InspectorServer() {
  Stop();
}

Result<int> InspectorServer::Listen(int port) {
  server_->Get("/", [](const httplib::Request&, httplib::Response& response) {
    response.set_content(kInspectorPage, "text/html; charset=utf-8");
  });
  server_->Get(
      R"(/api/([a-z]+))", [this](const httplib::Request& request, httplib::Response& response) {
        // Copied, and captured by value below, so a task still running after the timeout does not
        // use the handler's ended locals.
        const std::string view = request.matches[1];
        auto answer = queue_.Run([this, view] { return views_(view); }, kInspectorAnswerTimeout);
        // No answer means a timeout or a closed queue; an empty answer is how views_ reports an
        // unknown name.
        if (!answer) {
          response.status = 503;
          response.set_content(R"({"error":"the game did not reach a safe point between frames"})",
                               kInspectorJson);
        } else if (answer->empty()) {
          response.status = 404;
          response.set_content(R"({"error":"no such view"})", kInspectorJson);
        } else {
          response.set_header("Cache-Control", "no-store");
          response.set_content(*answer, kInspectorJson);
        }
      });
  // Binding happens before the thread starts, so a port in use is reported to the caller.
  const int bound = port == 0 ? server_->bind_to_any_port("127.0.0.1")
                              : (server_->bind_to_port("127.0.0.1", port) ? port : -1);
  if (bound < 0) return Fail("inspector: cannot listen on 127.0.0.1:{}", port);
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  return bound;
}

void InspectorServer::Stop() {
  if (!thread_.joinable()) return;
  server_->stop();
  thread_.join();
}

}  // namespace hearth::devtools
