/*
 * Carries each download from a waiting queue through a transfer into a partial file, and from
 * there to its final path. Update runs the whole cycle once per call: start, pump, report
 * progress, finish. The task holds everything those steps share, and the transfer's callback feeds
 * the pieces it is given to the task's writer. A download ends with a success or a failure event,
 * or silently when it is removed.
 */
#include "framework/http/download_component.h"

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "framework/core/event_component.h"
#include "framework/core/reference_pool.h"
#include "framework/http/download_events.h"
#include "framework/http/resume_writer.h"

namespace hearth::framework {

namespace {
void FireDownloadEvent(DownloadComponent& sender, std::unique_ptr<GameEventArgs> args) {
  FireOnBus(sender.engine(), &sender, std::move(args),
            "DownloadComponent: no event bus, download events are lost");
}
}  // namespace

// One download from queueing to its last event. The transfer's callback keeps a reference to the
// task, so the task must stay at one address while the transfer exists; it is allocated on its own
// for that to hold.
struct DownloadComponent::Task {
  int serial_id = 0;
  std::string path;
  std::string uri;
  std::any user_data;
  ResumeWriter writer;
  // Declared after the writer so that it is destroyed first, since its callback writes into that
  // writer.
  std::unique_ptr<HttpTransfer> transfer;
  // The held length last told to listeners; ReportProgress compares against it.
  std::uint64_t reported_length = 0;
};

DownloadComponent::DownloadComponent(engine::SceneObject& owner) : FrameworkComponent(owner) {}

DownloadComponent::~DownloadComponent() = default;

int DownloadComponent::AddDownload(const std::string& downloadPath, const std::string& downloadUri,
                                   std::any userData) {
  auto task = std::make_unique<Task>();
  task->path = downloadPath;
  task->uri = downloadUri;
  task->user_data = std::move(userData);
  return tasks_.Add(std::move(task));
}

bool DownloadComponent::RemoveDownload(int serialId) {
  return tasks_.Remove(serialId);
}

int DownloadComponent::RemoveAllDownloads() {
  return tasks_.RemoveAll();
}

float DownloadComponent::CurrentSpeed() {
  // The field is read on every call, so a changed window counts from the next reading. The cast
  // turns float seconds into whole clock ticks and drops the fraction.
  meter_.set_window(std::chrono::duration_cast<DownloadSpeedMeter::Clock::duration>(
      std::chrono::duration<float>(m_SpeedWindowSeconds)));
  return meter_.BytesPerSecond(DownloadSpeedMeter::Clock::now());
}

void DownloadComponent::Update() {
  // Starting comes first so that a new transfer is pumped in the same frame. Progress is reported
  // before finishing so that a download's last bytes still count towards the speed before its task
  // is done.
  StartWaiting();
  client_.Pump();
  ReportProgress();
  ReportFinished();
}

void DownloadComponent::OnDestroy() {
  RemoveAllDownloads();
}

void DownloadComponent::StartWaiting() {
  tasks_.StartWaiting(m_MaxConcurrentDownloads, [this](Task& task) {
    Result<> started = Start(task);
    // A start that fails has its failure event fired here, before the queue is told that the task
    // did not start.
    if (!started) ReportFailure(task, started.error());
    return started.has_value();
  });
}

Result<> DownloadComponent::Start(Task& task) {
  // Opened before the start event, so a partial file that cannot be opened gives a failure event
  // with no start event before it.
  if (Result<> opened = task.writer.Open(task.path + kPartialSuffix); !opened) return opened;
  const std::uint64_t held = task.writer.held();
  auto args = ReferencePool::Acquire<DownloadStartEventArgs>();
  args->Fill(task.serial_id, task.path, task.uri, static_cast<std::int64_t>(held), task.user_data);
  FireDownloadEvent(*this, std::move(args));
  // Bytes from an earlier run count as already reported: with 1000 held, no update fires until the
  // held length differs from 1000.
  task.reported_length = held;

  HttpRequest request;
  request.url = task.uri;
  request.stall_timeout = SecondsToMilliseconds(m_Timeout);
  request.range = task.writer.RangeFrom();
  task.transfer = client_.Start(
      std::move(request), [&task](HttpTransfer& transfer, std::span<const std::uint8_t> piece) {
        return task.writer.Take(transfer, piece);
      });
  return Ok();
}

void DownloadComponent::ReportProgress() {
  const auto now = DownloadSpeedMeter::Clock::now();
  for (auto& task : tasks_.running) {
    const std::uint64_t arrived = task->writer.TakeArrived();
    if (arrived == 0) continue;
    meter_.Record(arrived, now);
    // Bytes can arrive without changing the held length; they count towards the speed but fire no
    // update.
    if (task->writer.held() == task->reported_length) continue;
    task->reported_length = task->writer.held();
    auto args = ReferencePool::Acquire<DownloadUpdateEventArgs>();
    args->Fill(task->serial_id, task->path, task->uri,
               static_cast<std::int64_t>(task->writer.held()), task->user_data);
    FireDownloadEvent(*this, std::move(args));
  }
}

void DownloadComponent::ReportFinished() {
  tasks_.TakeFinished([this](Task& task) { Finish(task); });
}

void DownloadComponent::Finish(Task& task) {
  PartialFile& file = task.writer.file();
  if (Result<> outcome = task.writer.Outcome(*task.transfer); !outcome) {
    (void)file.Close();
    // An empty partial file is no start for a resume; one that holds bytes stays for the next try.
    if (file.length() == 0) {
      std::error_code ignored;
      std::filesystem::remove(file.path(), ignored);
    }
    ReportFailure(task, outcome.error());
    return;
  }
  // A complete transfer still counts as failed when its file cannot be put in place, so success is
  // fired only after the move.
  if (Result<> moved = file.MoveInto(task.path); !moved) {
    ReportFailure(task, moved.error());
    return;
  }
  auto args = ReferencePool::Acquire<DownloadSuccessEventArgs>();
  // The user data may be moved out because this is the task's last event; the start and update
  // events pass it without a move.
  args->Fill(task.serial_id, task.path, task.uri, static_cast<std::int64_t>(file.length()),
             std::move(task.user_data));
  FireDownloadEvent(*this, std::move(args));
}

void DownloadComponent::ReportFailure(Task& task, const std::string& error) {
  auto args = ReferencePool::Acquire<DownloadFailureEventArgs>();
  args->Fill(task.serial_id, task.path, task.uri, error, std::move(task.user_data));
  FireDownloadEvent(*this, std::move(args));
}

}  // namespace hearth::framework
