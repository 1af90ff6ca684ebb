/*
 * Runs queued file downloads over HTTP, a bounded number at a time, and reports them as events.
 * AddDownload just queues a task; Update does the work: it starts waiting tasks, pumps the HTTP
 * client, then reports progress and finished transfers in that order, so the last bytes of a
 * transfer are announced before its success or failure. Bytes go into a partial file named after
 * the target path plus a suffix, which a later attempt can continue, and that file moves to the
 * target path once the transfer has succeeded.
 */
#include "framework/download_component.h"

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "framework/download_failure_event_args.h"
#include "framework/download_start_event_args.h"
#include "framework/download_success_event_args.h"
#include "framework/download_update_event_args.h"
#include "framework/event_component.h"
#include "framework/reference_pool.h"
#include "framework/resume_writer.h"

namespace hearth::framework {

namespace {
constexpr const char* kNoEventBus = "DownloadComponent: no event bus, download events are lost";

// Takes ownership of the arguments: the bus gets them, or without a bus they go straight back to
// the pool.
template <class Args>
void FireOn(engine::Engine& engine, engine::Object* sender, std::unique_ptr<Args> args) {
  if (auto* bus = GetComponent<EventComponent>(engine); bus != nullptr) {
    bus->Fire(sender, std::move(args));
    return;
  }
  engine.log().Warning(kNoEventBus);
  ReferencePool::Release(std::move(args));
}

// Truncates toward zero: 1.5 seconds gives 1500 ms, while 0.0005 gives 0.
std::chrono::milliseconds Milliseconds(float seconds) {
  return std::chrono::milliseconds(static_cast<std::int64_t>(seconds * 1000.0f));
}
}  // namespace

struct DownloadComponent::Task {
  int serial_id = 0;
  std::string path;
  std::string uri;
  std::any user_data;
  ResumeWriter writer;
  // Declared after the writer, so it is destroyed first; its piece callback refers to the writer.
  std::unique_ptr<HttpTransfer> transfer;
  std::uint64_t reported_length = 0;
};

DownloadComponent::DownloadComponent(engine::SceneObject& owner) : FrameworkComponent(owner) {}

// Defined here because destroying the task lists needs the complete Task type.
DownloadComponent::~DownloadComponent() = default;

int DownloadComponent::AddDownload(const std::string& downloadPath, const std::string& downloadUri,
                                   std::any userData) {
  auto task = std::make_unique<Task>();
  task->serial_id = ++next_serial_id_;
  task->path = downloadPath;
  task->uri = downloadUri;
  task->user_data = std::move(userData);
  waiting_.push_back(std::move(task));
  return next_serial_id_;
}

// Drops the task without firing an event; false means the id is unknown or its download has
// already ended.
bool DownloadComponent::RemoveDownload(int serialId) {
  auto matches = [serialId](const std::unique_ptr<Task>& task) {
    return task->serial_id == serialId;
  };
  if (auto found = std::find_if(waiting_.begin(), waiting_.end(), matches);
      found != waiting_.end()) {
    waiting_.erase(found);
    return true;
  }
  if (auto found = std::find_if(running_.begin(), running_.end(), matches);
      found != running_.end()) {
    running_.erase(found);
    return true;
  }
  return false;
}

int DownloadComponent::RemoveAllDownloads() {
  const int count = waiting_count() + running_count();
  waiting_.clear();
  running_.clear();
  return count;
}

float DownloadComponent::CurrentSpeed() {
  meter_.set_window(std::chrono::duration_cast<DownloadSpeedMeter::Clock::duration>(
      std::chrono::duration<float>(m_SpeedWindowSeconds)));
  return meter_.BytesPerSecond(DownloadSpeedMeter::Clock::now());
}

void DownloadComponent::Update() {
  StartWaiting();
  client_.Pump();
  ReportProgress();
  ReportFinished();
}

void DownloadComponent::OnDestroy() {
  RemoveAllDownloads();
}

void DownloadComponent::StartWaiting() {
  // A limit of zero or less counts as 1, so the queue can't stall. With a limit of 3 and one task
  // running, two more start; a task whose partial file fails to open takes no slot.
  const std::size_t limit = static_cast<std::size_t>(std::max(1, m_MaxConcurrentDownloads));
  while (running_.size() < limit && !waiting_.empty()) {
    std::unique_ptr<Task> task = std::move(waiting_.front());
    waiting_.pop_front();
    if (!Start(*task)) {
      ReportFailure(*task, task->writer.error());
      continue;
    }
    running_.push_back(std::move(task));
  }
}

bool DownloadComponent::Start(Task& task) {
  if (!task.writer.Open(task.path + kPartialSuffix)) return false;
  const std::uint64_t held = task.writer.held();
  auto args = ReferencePool::Acquire<DownloadStartEventArgs>();
  args->Fill(task.serial_id, task.path, task.uri, static_cast<std::int64_t>(held), task.user_data);
  FireOn(engine(), this, std::move(args));
  // Bytes kept from an earlier attempt are not progress: with 4096 held, the first update event
  // comes when the held count differs from 4096.
  task.reported_length = held;

  HttpRequest request;
  request.url = task.uri;
  request.stall_timeout = Milliseconds(m_Timeout);
  request.range = task.writer.RangeFrom();
  // The callback holds a reference to the task; moving its unique_ptr into the running list leaves
  // the task's address unchanged.
  task.transfer = client_.Start(
      std::move(request), [&task](HttpTransfer& transfer, std::span<const std::uint8_t> piece) {
        return task.writer.Take(transfer, piece);
      });
  return true;
}

void DownloadComponent::ReportProgress() {
  const auto now = DownloadSpeedMeter::Clock::now();
  for (auto& task : running_) {
    const std::uint64_t arrived = task->writer.TakeArrived();
    if (arrived == 0) continue;
    // Received bytes count toward the speed even when the held length has not changed.
    meter_.Record(arrived, now);
    if (task->writer.held() == task->reported_length) continue;
    task->reported_length = task->writer.held();
    auto args = ReferencePool::Acquire<DownloadUpdateEventArgs>();
    args->Fill(task->serial_id, task->path, task->uri,
               static_cast<std::int64_t>(task->writer.held()), task->user_data);
    FireOn(engine(), this, std::move(args));
  }
}

void DownloadComponent::ReportFinished() {
  // Unfinished tasks move to the front in their old order, so the tail can be reported and then
  // erased in one go.
  auto finished = std::stable_partition(running_.begin(), running_.end(), [](const auto& task) {
    return !task->transfer->finished();
  });
  for (auto it = finished; it != running_.end(); ++it) Finish(**it);
  running_.erase(finished, running_.end());
}

void DownloadComponent::Finish(Task& task) {
  PartialFile& file = task.writer.file();
  if (const std::string error = task.writer.Outcome(*task.transfer); !error.empty()) {
    file.Close();
    // An empty partial file is no start for a resume; one that holds bytes stays for the next try.
    if (file.length() == 0) {
      std::error_code ignored;
      std::filesystem::remove(file.path(), ignored);
    }
    ReportFailure(task, error);
    return;
  }
  if (!file.MoveInto(task.path)) {
    ReportFailure(task, file.error());
    return;
  }
  // The task is erased after this event, so its user data can be moved; start and update events
  // copy it.
  auto args = ReferencePool::Acquire<DownloadSuccessEventArgs>();
  args->Fill(task.serial_id, task.path, task.uri, static_cast<std::int64_t>(file.length()),
             std::move(task.user_data));
  FireOn(engine(), this, std::move(args));
}

void DownloadComponent::ReportFailure(Task& task, const std::string& error) {
  auto args = ReferencePool::Acquire<DownloadFailureEventArgs>();
  args->Fill(task.serial_id, task.path, task.uri, error, std::move(task.user_data));
  FireOn(engine(), this, std::move(args));
}

}  // namespace hearth::framework
