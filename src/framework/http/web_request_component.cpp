#include "framework/http/web_request_component.h"

#include <algorithm>
#include <chrono>

#include "framework/core/event_component.h"
#include "framework/core/reference_pool.h"
#include "framework/http/web_request_events.h"

namespace hearth::framework {

namespace {
void FireRequestEvent(WebRequestComponent& sender, std::unique_ptr<GameEventArgs> args) {
  FireOnBus(sender.engine(), &sender, std::move(args),
            "WebRequestComponent: no event bus, request events are lost");
}
}  // namespace

WebRequestComponent::WebRequestComponent(engine::SceneObject& owner) : FrameworkComponent(owner) {}

WebRequestComponent::~WebRequestComponent() = default;

int WebRequestComponent::AddWebRequest(const std::string& webRequestUri, std::any userData) {
  return Queue(webRequestUri, std::nullopt, std::move(userData));
}

int WebRequestComponent::AddWebRequest(const std::string& webRequestUri, engine::Bytes postData,
                                       std::any userData) {
  return Queue(webRequestUri, std::move(postData), std::move(userData));
}

int WebRequestComponent::AddWebRequest(const std::string& webRequestUri, const WebForm& form,
                                       std::any userData) {
  return Queue(webRequestUri, form.data(), std::move(userData), form.contentType());
}

int WebRequestComponent::Queue(const std::string& uri, std::optional<engine::Bytes> postData,
                               std::any userData, std::string contentType) {
  auto task = std::make_unique<Task>();
  task->uri = uri;
  task->post_data = std::move(postData);
  task->content_type = std::move(contentType);
  task->user_data = std::move(userData);
  return tasks_.Add(std::move(task));
}

bool WebRequestComponent::RemoveWebRequest(int serialId) {
  return tasks_.Remove(serialId);
}

int WebRequestComponent::RemoveAllWebRequests() {
  return tasks_.RemoveAll();
}

void WebRequestComponent::Update() {
  StartWaiting();
  client_.Pump();
  ReportFinished();
}

void WebRequestComponent::OnDestroy() {
  RemoveAllWebRequests();
}

void WebRequestComponent::StartWaiting() {
  tasks_.StartWaiting(m_MaxConcurrentRequests, [this](Task& task) {
    Start(task);
    return true;
  });
}

void WebRequestComponent::Start(Task& task) {
  HttpRequest request;
  request.url = task.uri;
  if (task.post_data) {
    request.method = HttpMethod::Post;
    request.body = std::move(*task.post_data);
    if (!task.content_type.empty()) request.headers.push_back("Content-Type: " + task.content_type);
  }
  request.timeout = SecondsToMilliseconds(m_Timeout);
  request.max_body_bytes = static_cast<std::size_t>(std::max<std::int64_t>(0, m_MaxResponseBytes));
  task.transfer = client_.Start(std::move(request));
  auto args = ReferencePool::Acquire<WebRequestStartEventArgs>();
  args->Fill(task.serial_id, task.uri, task.user_data);
  FireRequestEvent(*this, std::move(args));
}

void WebRequestComponent::ReportFinished() {
  tasks_.TakeFinished([this](Task& task) { Report(task); });
}

void WebRequestComponent::Report(Task& task) {
  HttpTransfer& transfer = *task.transfer;
  if (transfer.succeeded()) {
    auto args = ReferencePool::Acquire<WebRequestSuccessEventArgs>();
    args->Fill(task.serial_id, task.uri, transfer.TakeBody(), std::move(task.user_data));
    FireRequestEvent(*this, std::move(args));
  } else {
    auto args = ReferencePool::Acquire<WebRequestFailureEventArgs>();
    args->Fill(task.serial_id, task.uri, transfer.error(), std::move(task.user_data));
    FireRequestEvent(*this, std::move(args));
  }
}

}  // namespace hearth::framework
