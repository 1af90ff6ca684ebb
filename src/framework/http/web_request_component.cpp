#include "framework/http/web_request_component.h"

#include <algorithm>
#include <chrono>

#include "framework/core/event_component.h"
#include "framework/core/reference_pool.h"
#include "framework/http/web_request_events.h"

namespace hearth::framework {

namespace {

std::chrono::milliseconds RequestMilliseconds(float seconds) {
  return std::chrono::milliseconds(static_cast<std::int64_t>(seconds * 1000.0f));
}

template <class Args>
void FireRequestEventOn(engine::Engine& engine, engine::Object* sender,
                        std::unique_ptr<Args> args) {
  if (auto* bus = GetComponent<EventComponent>(engine); bus != nullptr) {
    bus->Fire(sender, std::move(args));
    return;
  }
  engine.log().Warning("WebRequestComponent: no event bus, request events are lost");
  ReferencePool::Release(std::move(args));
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

int WebRequestComponent::Queue(const std::string& uri, std::optional<engine::Bytes> postData,
                               std::any userData) {
  auto task = std::make_unique<Task>();
  task->uri = uri;
  task->post_data = std::move(postData);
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
  const std::size_t limit = static_cast<std::size_t>(std::max(1, m_MaxConcurrentRequests));
  while (tasks_.running.size() < limit && !tasks_.waiting.empty()) {
    tasks_.running.push_back(std::move(tasks_.waiting.front()));
    tasks_.waiting.pop_front();
    Start(*tasks_.running.back());
  }
}

void WebRequestComponent::Start(Task& task) {
  HttpRequest request;
  request.url = task.uri;
  if (task.post_data) {
    request.method = HttpMethod::Post;
    request.body = std::move(*task.post_data);
  }
  request.timeout = RequestMilliseconds(m_Timeout);
  request.max_body_bytes = static_cast<std::size_t>(std::max<std::int64_t>(0, m_MaxResponseBytes));
  task.transfer = client_.Start(std::move(request));
  auto args = ReferencePool::Acquire<WebRequestStartEventArgs>();
  args->Fill(task.serial_id, task.uri, task.user_data);
  FireRequestEventOn(engine(), this, std::move(args));
}

void WebRequestComponent::ReportFinished() {
  // Reported in start order; a handler cannot reach into this list before the bus dispatches.
  auto finished =
      std::stable_partition(tasks_.running.begin(), tasks_.running.end(),
                            [](const auto& task) { return !task->transfer->finished(); });
  for (auto it = finished; it != tasks_.running.end(); ++it) Report(**it);
  tasks_.running.erase(finished, tasks_.running.end());
}

void WebRequestComponent::Report(Task& task) {
  HttpTransfer& transfer = *task.transfer;
  if (transfer.succeeded()) {
    auto args = ReferencePool::Acquire<WebRequestSuccessEventArgs>();
    args->Fill(task.serial_id, task.uri, transfer.TakeBody(), std::move(task.user_data));
    FireRequestEventOn(engine(), this, std::move(args));
  } else {
    auto args = ReferencePool::Acquire<WebRequestFailureEventArgs>();
    args->Fill(task.serial_id, task.uri, transfer.error(), std::move(task.user_data));
    FireRequestEventOn(engine(), this, std::move(args));
  }
}

}  // namespace hearth::framework
