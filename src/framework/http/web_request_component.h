#pragma once
// The web-request manager as a framework component: requests wait in a queue, at most
// m_MaxConcurrentRequests run at once on one libcurl multi handle, and Update moves them along
// once per frame without blocking. Each request's start, success (the body) and failure (the
// error text) are fired on the event bus with the caller's user data. Owns the queue and the
// transfers.
#include <any>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/bytes.h"
#include "framework/core/framework_component.h"
#include "framework/http/http_client.h"
#include "framework/http/task_queue.h"
#include "framework/http/web_form.h"

namespace hearth::framework {

class WebRequestComponent final : public FrameworkComponent {
 public:
  explicit WebRequestComponent(engine::SceneObject& owner);
  ~WebRequestComponent() override;
  std::string_view type_name() const override { return "WebRequestComponent"; }

  // Editor fields (set in the start scene).
  float m_Timeout = 30;  // seconds a request may take in all; 0: no limit
  int m_MaxConcurrentRequests = 4;
  std::int64_t m_MaxResponseBytes = 64 * 1024 * 1024;  // a larger body fails the request

  float Timeout() const { return m_Timeout; }
  void SetTimeout(float seconds) { m_Timeout = seconds < 0 ? 0 : seconds; }

  // Queues a GET (or a POST with `postData`) and returns its serial id; the events carry it.
  int AddWebRequest(const std::string& webRequestUri, std::any userData = {});
  int AddWebRequest(const std::string& webRequestUri, engine::Bytes postData,
                    std::any userData = {});
  // A POST of the form's fields and parts, with the content type they need.
  int AddWebRequest(const std::string& webRequestUri, const WebForm& form, std::any userData = {});
  // Drops a waiting or running request without any further event; false when unknown.
  bool RemoveWebRequest(int serialId);
  int RemoveAllWebRequests();

  int waiting_count() const { return tasks_.waiting_count(); }
  int running_count() const { return tasks_.running_count(); }

  void Update() override;
  void OnDestroy() override;

 private:
  struct Task {
    int serial_id = 0;
    std::string uri;
    std::optional<engine::Bytes> post_data;
    std::string content_type;  // of the post data; empty: the transfer's default
    std::any user_data;
    std::unique_ptr<HttpTransfer> transfer;
  };
  int Queue(const std::string& uri, std::optional<engine::Bytes> postData, std::any userData,
            std::string contentType = {});
  void StartWaiting();
  void Start(Task& task);
  void ReportFinished();
  void Report(Task& task);

  // Declared before the tasks: their transfers leave it before it goes.
  HttpClient client_;
  TaskQueue<Task> tasks_;
};

}  // namespace hearth::framework
