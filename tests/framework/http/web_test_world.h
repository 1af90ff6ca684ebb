#pragma once
// A framework world that talks HTTP: a real engine with the event bus, a dev content server on
// loopback serving a temporary folder, the events of the web-request and download managers as
// they are dispatched, and frame loops bounded in wall-clock time.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/files.h"
#include "framework/core/event_component.h"
#include "framework/framework_test_world.h"
#include "framework/http/download_events.h"
#include "framework/http/web_request_events.h"
#include "hearth-serve/dev_content_server.h"

namespace hearth::framework::testing {

using Faults = tools::DevContentServer::Options;

// One dispatched event, reduced to what the tests compare.
struct SeenEvent {
  std::string kind;  // "start", "success", "failure", "update"
  int serial_id = 0;
  std::string text;  // the body, the error text or the download path
  std::int64_t length = 0;
  std::any user_data;
};

class WebTestWorld {
 public:
  static constexpr auto kPatience = std::chrono::seconds(20);

  WebTestWorld() : content_(content_folder_.path()), server_(content_) {
    bus_ = &world_.Add<EventComponent>();
    Listen<WebRequestStartEventArgs>("start", [](auto& a) { return Seen(a, ""); });
    Listen<WebRequestSuccessEventArgs>(
        "success", [](auto& a) { return Seen(a, engine::ToString(a.WebResponseBytes)); });
    Listen<WebRequestFailureEventArgs>("failure", [](auto& a) { return Seen(a, a.ErrorMessage); });
    Listen<DownloadStartEventArgs>("start", [](auto& a) { return Download(a, a.DownloadPath); });
    Listen<DownloadUpdateEventArgs>("update", [](auto& a) { return Download(a, a.DownloadPath); });
    Listen<DownloadSuccessEventArgs>("success",
                                     [](auto& a) { return Download(a, a.DownloadPath); });
    Listen<DownloadFailureEventArgs>("failure", [](auto& a) { return Seen(a, a.ErrorMessage); });
  }

  TestWorld& world() { return world_; }
  engine::Engine& engine() { return world_.engine(); }
  tools::DevContentServer& server() { return server_; }
  const std::filesystem::path& content() const { return content_; }
  std::string Url(const std::string& path) const { return server_.BaseUrl() + "/" + path; }

  // Writes a file of `size` bytes with a repeating, position-dependent pattern into the content.
  std::string Publish(const std::string& name, std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
      bytes[i] = static_cast<char>('a' + (i * 7 + i / 251) % 26);
    Publish(name, bytes);
    return bytes;
  }
  void Publish(const std::string& name, const std::string& bytes) {
    std::filesystem::create_directories((content_ / name).parent_path());
    engine::WriteFileAtomic(content_ / name, bytes);
  }

  // Runs frames until `done` holds or the patience runs out (a failure, never a hang).
  bool RunUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) {
        ADD_FAILURE() << "gave up waiting after " << kPatience.count() << " s";
        return false;
      }
      world_.RunFrames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  bool RunUntilFinished(int serial_id) {
    return RunUntil([&] { return Finished(serial_id) != nullptr; });
  }

  const std::vector<SeenEvent>& events() const { return events_; }
  // The success or failure event of that request, or nullptr.
  const SeenEvent* Finished(int serial_id) const {
    for (const SeenEvent& e : events_) {
      if (e.serial_id == serial_id && (e.kind == "success" || e.kind == "failure")) return &e;
    }
    return nullptr;
  }
  std::vector<std::string> KindsOf(int serial_id) const {
    std::vector<std::string> kinds;
    for (const SeenEvent& e : events_) {
      if (e.serial_id == serial_id) kinds.push_back(e.kind);
    }
    return kinds;
  }

 private:
  template <class Args>
  static SeenEvent Seen(Args& args, std::string text) {
    return {"", args.SerialId, std::move(text), 0, args.UserData};
  }
  template <class Args>
  static SeenEvent Download(Args& args, std::string text) {
    return {"", args.SerialId, std::move(text), args.CurrentLength, args.UserData};
  }
  template <class Args, class F>
  void Listen(const char* kind, F reduce) {
    bus_->Subscribe(Args::EventId(),
                    EventHandler([this, kind, reduce](engine::Object*, GameEventArgs& args) {
                      SeenEvent seen = reduce(static_cast<Args&>(args));
                      seen.kind = kind;
                      events_.push_back(std::move(seen));
                    }));
  }

  // The engine goes first, closing its connections, so the server stops without waiting on them.
  TempFolder content_folder_;
  std::filesystem::path content_;
  tools::DevContentServer server_;
  TestWorld world_;
  EventComponent* bus_ = nullptr;
  std::vector<SeenEvent> events_;
};

}  // namespace hearth::framework::testing
