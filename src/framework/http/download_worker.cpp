/*
 * Runs resumable HTTP downloads on one transfer thread and passes full files to finisher threads.
 * Submit queues a job and wakes the transfer thread, which opens the partial file, requests what
 * is missing and lets the libcurl callbacks buffer and write the bytes. Finish then either reports
 * a result or hands the file over to Complete, which hashes, flushes, checks and renames it. The
 * mutex guards the queues, the results and the stop and cancel flags, while the running transfers
 * belong to the transfer thread alone. In a replay no threads exist, and TakeResults rebuilds the
 * files from recorded bytes.
 */
#include "framework/http/download_worker.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>

#include "engine/files.h"
#include "engine/replay/recording.h"
#include "framework/resource/sha256.h"

namespace hearth::framework {

namespace {
constexpr long kBufferSize = 256 * 1024;
// The longest the transfer thread sleeps without network activity; Wake cuts the sleep short.
constexpr int kPollMilliseconds = 200;
constexpr long kMaxRedirects = 5;
constexpr int kFinishers = 8;
// Received bytes are gathered up to this much per transfer before one write: libcurl hands them
// over 16 KiB at a time. Fixed, so memory does not grow with the pack size.
constexpr std::size_t kWriteBuffer = 256 * 1024;

// libcurl's global setup belongs to the process, not to one worker, so a second worker must not
// repeat it.
void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool IsDiskFull(int error) {
  return error == ENOSPC || error == EDQUOT;
}

// A file that cannot be looked up counts as 0 bytes held.
std::int64_t FileLength(const std::filesystem::path& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? static_cast<std::int64_t>(st.st_size) : 0;
}

// Start of "bytes <start>-<end>/<total>", or -1.
std::int64_t RangeStart(const std::string& content_range) {
  const std::size_t at = content_range.find("bytes ");
  if (at == std::string::npos) return -1;
  std::int64_t value = 0;
  std::size_t i = at + 6;
  if (i >= content_range.size() || !std::isdigit(static_cast<unsigned char>(content_range[i])))
    return -1;
  for (; i < content_range.size() && std::isdigit(static_cast<unsigned char>(content_range[i]));
       ++i) {
    // Stops before value * 10 + 9 could pass INT64_MAX; a number that long counts as no start at
    // all.
    if (value > (INT64_MAX - 9) / 10) return -1;
    value = value * 10 + (content_range[i] - '0');
  }
  return value;
}

std::string Trim(std::string_view s) {
  while (!s.empty() && (s.back() == '\r' || s.back() == '\n' || s.back() == ' '))
    s.remove_suffix(1);
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  return std::string(s);
}

// Only `s` is lowered, so `prefix` must be given in lower case.
bool HasPrefixNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  }
  return true;
}
}  // namespace

// The state of one job from opening its partial file to its result. It has a single owner at a
// time: running_ during the transfer, finishing_ while it waits for a finisher. After each
// accepted block, `written` equals `flushed` plus the size of `buffer`.
struct DownloadWorker::Transfer {
  Job job;
  CURL* easy = nullptr;
  int fd = -1;
  std::vector<std::uint8_t> buffer;  // received, not yet written
  std::int64_t flushed = 0;          // bytes in the partial file on disk
  std::int64_t requested_from = 0;   // the range start asked for (0: no range)
  std::int64_t written = 0;          // bytes received and kept: on disk plus in the buffer
  std::int64_t held_at_start = 0;
  bool decided = false;  // the response status has been looked at
  std::string content_range;
  std::string recorded;  // while recording: the complete file's bytes as they were checked
  // Set when a callback stopped the transfer on purpose.
  bool aborted = false;
  Status abort_status = Status::Failed;
  std::string abort_reason;
  bool discard = false;  // the partial bytes are wrong: delete the file
  std::atomic<std::int64_t>* received = nullptr;
  char error[CURL_ERROR_SIZE] = {};

  // Only notes the outcome. The callback must still return fewer bytes than it was given, which
  // makes libcurl end the transfer; Finish reads the noted status afterwards.
  void Abort(Status status, std::string reason) {
    aborted = true;
    abort_status = status;
    abort_reason = std::move(reason);
  }
  void Truncate() {
    // ftruncate leaves the file offset where it was, so without the seek the next write would
    // leave a gap of zeros at the front.
    if (::ftruncate(fd, 0) == 0) ::lseek(fd, 0, SEEK_SET);
    buffer.clear();
    flushed = 0;
    written = 0;
  }
  // Writes the buffer out and starts its write-back, so the final flush waits for little.
  bool Flush() {
    std::size_t at = 0;
    while (at < buffer.size()) {
      // write may take only part of the data, so the loop goes on from `at` until the buffer is
      // out.
      const ssize_t w = ::write(fd, buffer.data() + at, buffer.size() - at);
      if (w < 0 && errno == EINTR) continue;
      if (w < 0) {
        const int error = errno;
        if (IsDiskFull(error)) {
          Abort(Status::DiskFull,
                fmt::format("disk full while writing {}", job.partial_path.string()));
        } else {
          Abort(Status::Failed, fmt::format("cannot write {}: {}", job.partial_path.string(),
                                            std::strerror(error)));
        }
        return false;
      }
      at += static_cast<std::size_t>(w);
    }
    // `flushed` still has its old value here and so gives the offset at which these bytes were
    // written; it may only be advanced afterwards.
    if (!buffer.empty()) {
      ::sync_file_range(fd, flushed, static_cast<off_t>(buffer.size()), SYNC_FILE_RANGE_WRITE);
    }
    flushed += static_cast<std::int64_t>(buffer.size());
    buffer.clear();
    return true;
  }
};

namespace {
using Transfer = DownloadWorker::Transfer;
using Status = DownloadWorker::Status;

std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const std::string_view line(data, size * count);
  // With redirects the headers of several responses pass through here. A status line begins a new
  // response, so a range kept from the one before must go.
  if (line.starts_with("HTTP/")) t->content_range.clear();
  if (HasPrefixNoCase(line, "content-range:")) t->content_range = Trim(line.substr(14));
  return size * count;
}

// Looks at the status before the first body byte: false stops the transfer.
bool Decide(Transfer& t) {
  long status = 0;
  curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
  t.decided = true;
  // Without this stop the body of an error page would end up in the partial file.
  if (status >= 400) {
    t.Abort(Status::Failed, fmt::format("HTTP {} for {}", status, t.job.url));
    return false;
  }
  if (status == 206) {
    // With 600 bytes on disk the request asked for "600-", so the answer must start at 600. A
    // missing or unreadable header gives -1, which matches no requested start.
    const std::int64_t start = RangeStart(t.content_range);
    if (start != t.requested_from) {
      // A server that answers from elsewhere would do it again at once: starting over costs an
      // attempt, or a broken server would draw requests without end.
      t.discard = true;
      t.Abort(Status::Failed,
              fmt::format("the server answered the range from byte {}, asked for {}; starting over",
                          start, t.requested_from));
      return false;
    }
    return true;
  }
  if (status == 200) {
    // The whole body follows whatever we asked for: start over, never append.
    if (t.written > 0) t.Truncate();
    return true;
  }
  t.Abort(Status::Failed, fmt::format("unexpected HTTP status {} for {}", status, t.job.url));
  return false;
}

std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const std::size_t n = size * count;
  // The check has to come before anything is buffered, because it may truncate the file or refuse
  // the body altogether.
  if (!t->decided && !Decide(*t)) return 0;
  // Tested before the block is taken: with 900 of 1000 bytes held, a block of 200 is refused, and
  // Finish deletes the partial file because `discard` is set.
  if (t->written + static_cast<std::int64_t>(n) > t->job.expected_length) {
    t->discard = true;
    t->Abort(Status::Failed, fmt::format("the server sent more bytes than the listed length {}",
                                         t->job.expected_length));
    return 0;
  }
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(data);
  t->buffer.insert(t->buffer.end(), bytes, bytes + n);
  if (t->buffer.size() >= kWriteBuffer && !t->Flush()) return 0;
  t->written += static_cast<std::int64_t>(n);
  // Counts what arrived, for speed figures; bytes thrown away later are not subtracted.
  t->received->fetch_add(static_cast<std::int64_t>(n));
  return n;
}

// Resetting the descriptor makes a second call harmless and keeps a reused descriptor number from
// being closed by mistake.
void CloseFile(Transfer& t) {
  if (t.fd >= 0) ::close(t.fd);
  t.fd = -1;
}

// The whole file is there: flush, check, move into place.
DownloadWorker::Result Complete(Transfer& t) {
  // Starts as a failure that still holds all its bytes. Exits that delete the partial file set
  // `held` to 0, and the others leave the file for a later attempt.
  DownloadWorker::Result r{t.job.id, Status::Failed, {}, t.written};
  // The tail of the file may still be in memory, and the hash below reads from the descriptor, so
  // this comes first.
  if (!t.Flush()) {
    CloseFile(t);
    r.status = t.abort_status;
    r.error = t.abort_reason;
    return r;
  }
  // Hashing what is on disk, on a finisher thread, keeps the transfer thread free and checks the
  // very bytes that will be loaded.
  const std::string actual =
      t.job.expected_sha256.empty() ? std::string() : Sha256::HexOfFile(t.fd, t.written);
  // Has to succeed before the rename below, or the final name could refer to data that a crash
  // then loses.
  if (::fsync(t.fd) != 0) {
    const int error = errno;
    CloseFile(t);
    r.status = IsDiskFull(error) ? Status::DiskFull : Status::Failed;
    r.error = fmt::format("cannot write {}: {}", t.job.partial_path.string(), std::strerror(error));
    return r;
  }
  CloseFile(t);
  std::error_code ec;
  if (!t.job.expected_sha256.empty()) {
    if (actual != t.job.expected_sha256) {
      std::filesystem::remove(t.job.partial_path, ec);
      r.held = 0;
      r.error = fmt::format("SHA-256 mismatch: expected {}, got {}", t.job.expected_sha256, actual);
      return r;
    }
  }
  // The recording keeps the bytes as they were checked (read before the check may move them).
  if (const engine::Recording* recording = engine::Recording::Active();
      recording != nullptr && recording->recording()) {
    t.recorded =
        engine::ToString(engine::ReadFileBytes(t.job.partial_path).value_or(engine::Bytes()));
  }
  if (t.job.verify) {
    if (hearth::Result<> good = t.job.verify(t.job.partial_path); !good) {
      std::filesystem::remove(t.job.partial_path, ec);
      r.held = 0;
      r.error = std::move(good.error());
      return r;
    }
  }
  // Without a final path `verify` has already dealt with the contents, so the partial file is no
  // longer needed.
  if (t.job.final_path.empty()) {
    std::filesystem::remove(t.job.partial_path, ec);
  } else {
    std::filesystem::create_directories(t.job.final_path.parent_path(), ec);
    // rename replaces an existing file in one step, but only within one file system, so both paths
    // must lie on the same one. An error from creating the folder is not looked at separately, as
    // it shows up here.
    if (::rename(t.job.partial_path.c_str(), t.job.final_path.c_str()) != 0) {
      // The checked partial file stays with its full length, so a new attempt goes straight to the
      // finishers without a request.
      r.error = fmt::format("cannot move the finished file into place: {}", std::strerror(errno));
      return r;
    }
    // No flush of the folder: a crash may lose the rename (the pack is fetched again), but the
    // name never points at a half-written file.
  }
  r.status = Status::Complete;
  r.held = 0;
  return r;
}
}  // namespace

// A concurrency of 0 or less becomes 1; otherwise StartWaiting would never start a job.
DownloadWorker::DownloadWorker(int concurrency) : concurrency_(std::max(1, concurrency)) {
  if (const engine::Recording* recording = engine::Recording::Active();
      recording != nullptr && recording->replaying()) {
    replayed_ = true;
    return;
  }
  GlobalInit();
  multi_ = curl_multi_init();
  for (int i = 0; i < kFinishers; ++i) finishers_.emplace_back([this] { RunFinisher(); });
  // Run uses multi_ at once, so the handle must exist before this thread starts.
  thread_ = std::thread([this] { Run(); });
}

DownloadWorker::~DownloadWorker() {
  {
    // Set under the lock, so a finisher cannot miss the change between testing its wait condition
    // and falling asleep.
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  if (replayed_) return;
  // The order matters: wake the threads, join them, and only then free the multi handle, because
  // Run still takes its transfers off that handle on the way out.
  Wake();
  finish_wake_.notify_all();
  thread_.join();
  for (std::thread& t : finishers_) t.join();
  // Finishers leave without emptying this queue, so received files may still be waiting here with
  // open descriptors.
  for (auto& t : finishing_) CloseFile(*t);
  curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

void DownloadWorker::Submit(Job job) {
  if (engine::Recording* recording = engine::Recording::Active()) {
    recording->Check(engine::RecordKind::DownloadSubmit,
                     {static_cast<std::int64_t>(job.id), job.url, job.expected_length},
                     fmt::format("asks to download {} (job {})", job.url, job.id));
    if (replayed_) {
      // This list is used without the lock here and in TakeReplayedResults, so during a replay
      // both must be called from the same thread.
      replayed_jobs_.push_back(std::move(job));
      std::lock_guard lock(mutex_);
      ++outstanding_;
      return;
    }
  }
  {
    std::lock_guard lock(mutex_);
    submitted_.push_back(std::move(job));
    ++outstanding_;
  }
  // Without this a job submitted during a quiet spell would wait for the poll to time out, up to
  // 200 ms.
  Wake();
}

std::vector<DownloadWorker::Result> DownloadWorker::TakeResults() {
  if (replayed_) return TakeReplayedResults();
  std::vector<Result> taken;
  std::vector<std::pair<std::uint64_t, std::string>> files;
  {
    // Results and recorded bytes are taken under one lock, just as RunFinisher stores them under
    // one, so a complete result does not get separated from its bytes.
    std::lock_guard lock(mutex_);
    taken.swap(results_);
    files.swap(recorded_files_);
    outstanding_ -= taken.size();
  }
  if (engine::Recording* recording = engine::Recording::Active();
      recording != nullptr && recording->recording() && !taken.empty()) {
    std::vector<engine::RecordField> fields;
    for (const Result& r : taken) {
      std::string bytes;
      for (auto& [id, file] : files) {
        if (id == r.id) bytes = std::move(file);
      }
      // Five fields per result: id, status, error, held, bytes. TakeReplayedResults reads them
      // back in this order, so both must change together.
      fields.insert(fields.end(),
                    {static_cast<std::int64_t>(r.id), static_cast<std::int64_t>(r.status), r.error,
                     r.held, std::move(bytes)});
    }
    recording->Write(engine::RecordKind::DownloadDone, std::move(fields));
  }
  return taken;
}

std::vector<DownloadWorker::Result> DownloadWorker::TakeReplayedResults() {
  std::vector<Result> taken;
  std::vector<std::string> bytes;
  engine::Recording* recording = engine::Recording::Active();
  const engine::RecordEntry* entry =
      recording != nullptr ? recording->Peek(engine::RecordKind::DownloadDone) : nullptr;
  if (entry == nullptr) return taken;
  try {
    engine::RecordFields f = recording->Fields(*entry);
    while (!f.AtEnd()) {
      Result r;
      r.id = static_cast<std::uint64_t>(f.Int());
      r.status = static_cast<Status>(f.Int());
      r.error = f.Text();
      r.held = f.Int();
      bytes.push_back(f.Text());
      taken.push_back(std::move(r));
    }
  } catch (const engine::RecordingError& e) {
    recording->Diverge(e.what());
    return {};
  }
  // Reached only once the whole entry has been read; an entry that cannot be read is reported as a
  // divergence and not consumed.
  recording->Consume();
  for (std::size_t i = 0; i < taken.size(); ++i) {
    const Result& r = taken[i];
    const auto job = std::find_if(replayed_jobs_.begin(), replayed_jobs_.end(),
                                  [&](const Job& j) { return j.id == r.id; });
    if (job == replayed_jobs_.end()) {
      recording->Diverge(
          fmt::format("the recording has a result for download job {}, which this "
                      "run did not ask for",
                      r.id));
      return {};
    }
    if (r.status == Status::Complete) FinishReplayed(*job, bytes[i]);
    // Bytes are recorded only for complete files, so a replayed failure or cut-off adds 0.
    received_ += static_cast<std::int64_t>(bytes[i].size());
    replayed_jobs_.erase(job);
  }
  std::lock_guard lock(mutex_);
  // The count is unsigned; the minimum keeps it from wrapping round below zero.
  outstanding_ -= std::min(outstanding_, taken.size());
  return taken;
}

// As a finisher does with a file it received: the same check, the same place.
void DownloadWorker::FinishReplayed(const Job& job, const std::string& bytes) {
  // Not null here: the only caller has just read an entry from this recording.
  engine::Recording& recording = *engine::Recording::Active();
  std::error_code ec;
  std::filesystem::create_directories(job.partial_path.parent_path(), ec);
  try {
    engine::WriteFileAtomic(job.partial_path, bytes);
  } catch (const std::exception& e) {
    recording.Diverge(
        fmt::format("the recorded download {} cannot be written here: {}", job.url, e.what()));
    return;
  }
  if (job.verify) {
    if (hearth::Result<> good = job.verify(job.partial_path); !good) {
      std::filesystem::remove(job.partial_path, ec);
      recording.Diverge(
          fmt::format("the recorded download {} fails its check here: {}", job.url, good.error()));
      return;
    }
  }
  if (job.final_path.empty()) {
    std::filesystem::remove(job.partial_path, ec);
    return;
  }
  std::filesystem::create_directories(job.final_path.parent_path(), ec);
  std::filesystem::rename(job.partial_path, job.final_path, ec);
  if (ec)
    recording.Diverge(fmt::format("the recorded download {} cannot be moved into place: {}",
                                  job.url, ec.message()));
}

void DownloadWorker::CancelAll() {
  // A replay's cancelled jobs come back as the recorded results.
  if (replayed_) return;
  {
    std::lock_guard lock(mutex_);
    // The jobs are set aside, not dropped, because each still owes a Cancelled result, which the
    // transfer thread reports. Files already with the finishers are not touched and end with their
    // own result.
    for (Job& job : submitted_) cancelled_.push_back(std::move(job));
    submitted_.clear();
    cancel_requested_ = true;
  }
  Wake();
}

std::size_t DownloadWorker::outstanding() const {
  std::lock_guard lock(mutex_);
  return outstanding_;
}

void DownloadWorker::Wake() {
  if (replayed_) return;
  // libcurl allows this call from other threads. A wake that arrives before the poll is not lost:
  // the next poll returns at once.
  curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

// Takes the mutex itself, and the mutex is not recursive, so callers must not hold it.
void DownloadWorker::Report(Result result) {
  std::lock_guard lock(mutex_);
  results_.push_back(std::move(result));
}

void DownloadWorker::Run() {
  auto* multi = static_cast<CURLM*>(multi_);
  while (true) {
    std::deque<Job> cancelled;
    bool cancel = false;
    {
      std::lock_guard lock(mutex_);
      if (stopping_) break;
      // The flag and the list are taken together, so a job submitted after CancelAll stays in
      // submitted_. Cancelling then comes before StartWaiting, or such a job would be started and
      // cancelled along with the old ones.
      cancel = cancel_requested_;
      cancelled.swap(cancelled_);
      cancel_requested_ = false;
    }
    if (cancel) {
      for (Job& job : cancelled)
        Report({job.id, Status::Cancelled, {}, FileLength(job.partial_path)});
      CancelRunning();
    }
    StartWaiting();
    int still_running = 0;
    curl_multi_perform(multi, &still_running);
    bool finished_any = false;
    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &queued)) {
      if (msg->msg != CURLMSG_DONE) continue;
      Transfer* transfer = nullptr;
      curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &transfer);
      // The private pointer was set in Start to the Transfer that owns this handle, and that
      // Transfer stays in running_ until its handle is done, so the search finds it.
      const auto it = std::find_if(running_.begin(), running_.end(),
                                   [transfer](const auto& t) { return t.get() == transfer; });
      std::unique_ptr<Transfer> owned = std::move(*it);
      running_.erase(it);
      // The result code is read before the call, because Finish removes the handle and `msg` is no
      // longer valid after that.
      Finish(std::move(owned), msg->data.result);
      finished_any = true;
    }
    // A finished transfer has freed a slot, so go round at once to fill it instead of sleeping in
    // the poll.
    if (finished_any) continue;
    curl_multi_poll(multi, nullptr, 0, kPollMilliseconds, nullptr);
  }
  CancelRunning();
}

void DownloadWorker::StartWaiting() {
  while (static_cast<int>(running_.size()) < concurrency_) {
    Job job;
    {
      std::lock_guard lock(mutex_);
      // A cancel that came in since Run last looked is handled first: anything queued now was
      // submitted after it and must not be started and then cancelled with the running transfers.
      if (submitted_.empty() || cancel_requested_) return;
      job = std::move(submitted_.front());
      submitted_.pop_front();
    }
    Start(std::move(job));
  }
}

void DownloadWorker::Start(Job job) {
  auto t = std::make_unique<Transfer>();
  t->job = std::move(job);
  t->received = &received_;
  std::error_code ec;
  std::filesystem::create_directories(t->job.partial_path.parent_path(), ec);
  t->fd = engine::OpenOwnFile(t->job.partial_path, O_RDWR);
  if (t->fd < 0) {
    const int error = errno;
    Report({t->job.id, IsDiskFull(error) ? Status::DiskFull : Status::Failed,
            fmt::format("cannot open {}: {}", t->job.partial_path.string(), std::strerror(error)),
            0});
    return;
  }
  struct stat info {};
  // What an earlier attempt left is taken as the beginning of this one. Its contents are not
  // looked at until the checks at the end.
  t->written = ::fstat(t->fd, &info) == 0 ? static_cast<std::int64_t>(info.st_size) : 0;
  // More than the listed length cannot be the file: start over.
  if (t->written > t->job.expected_length) t->Truncate();
  ::lseek(t->fd, t->written, SEEK_SET);
  t->held_at_start = t->written;
  t->flushed = t->written;
  // The buffer is below kWriteBuffer whenever a block arrives, and libcurl passes at most
  // CURL_MAX_WRITE_SIZE at a time, so it does not have to grow.
  t->buffer.reserve(kWriteBuffer + CURL_MAX_WRITE_SIZE);
  // All bytes are already there, for example after a failed rename, or because the expected length
  // is 0. No request is made; the finishers check the file as usual.
  if (t->written == t->job.expected_length) {
    Finalize(std::move(t));
    return;
  }
  t->requested_from = t->written;
  CURL* easy = curl_easy_init();
  t->easy = easy;
  curl_easy_setopt(easy, CURLOPT_URL, t->job.url.c_str());
  // libcurl keeps raw pointers to the Transfer. They stay valid when it moves between containers,
  // since only the unique_ptr moves and the object stays put on the heap.
  curl_easy_setopt(easy, CURLOPT_PRIVATE, t.get());
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &OnBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, t.get());
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &OnHeader);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, t.get());
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t->error);
  // Keeps libcurl from using signals for its timeouts, which do not work well in a program with
  // several threads.
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  // Holds redirects to the same two schemes, so one cannot lead to a local file or another
  // protocol.
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, kBufferSize);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, static_cast<long>(t->job.timeout_seconds));
  // Together with the next option: under 1 byte per second for timeout_seconds ends the transfer.
  curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, static_cast<long>(t->job.timeout_seconds));
  // A trickle of bytes passes the low-speed check; the deadline bounds the transfer anyway.
  if (t->job.deadline_seconds > 0) {
    curl_easy_setopt(easy, CURLOPT_TIMEOUT, static_cast<long>(t->job.deadline_seconds));
  }
  if (t->requested_from > 0) {
    // With 600 bytes held this is "600-", meaning everything from byte 600 to the end.
    const std::string range = std::to_string(t->requested_from) + "-";
    curl_easy_setopt(easy, CURLOPT_RANGE, range.c_str());  // copied by libcurl
  }
  curl_multi_add_handle(static_cast<CURLM*>(multi_), easy);
  running_.push_back(std::move(t));
}

void DownloadWorker::Finalize(std::unique_ptr<Transfer> transfer) {
  {
    std::lock_guard lock(mutex_);
    finishing_.push_back(std::move(transfer));
  }
  finish_wake_.notify_one();
}

void DownloadWorker::RunFinisher() {
  std::unique_lock lock(mutex_);
  while (true) {
    finish_wake_.wait(lock, [this] { return stopping_ || !finishing_.empty(); });
    // Stopping wins over waiting files.
    if (stopping_) return;
    std::unique_ptr<Transfer> t = std::move(finishing_.front());
    finishing_.pop_front();
    // Hashing and flushing are slow; holding the mutex meanwhile would block the main thread and
    // the other finishers.
    lock.unlock();
    Result result = Complete(*t);
    lock.lock();
    if (result.status == Status::Complete && !t->recorded.empty())
      recorded_files_.emplace_back(result.id, std::move(t->recorded));
    results_.push_back(std::move(result));
  }
}

void DownloadWorker::Finish(std::unique_ptr<Transfer> owned, int curl_code) {
  Transfer& t = *owned;
  // The handle has to leave the multi handle before it is freed. The error text remains readable
  // below because its buffer is part of the Transfer.
  curl_multi_remove_handle(static_cast<CURLM*>(multi_), t.easy);
  curl_easy_cleanup(t.easy);
  t.easy = nullptr;
  if (t.aborted && t.abort_status != Status::CutOff) {
    // Bytes received before a deliberate stop are kept for the next attempt, unless they are to be
    // discarded or the disk has no room for them.
    if (!t.discard && t.abort_status != Status::DiskFull) t.Flush();
    CloseFile(t);
    std::error_code ec;
    if (t.discard) std::filesystem::remove(t.job.partial_path, ec);
    // Reports `flushed`, as `written` also counts bytes that may not have reached the file.
    Report({t.job.id, t.abort_status, t.abort_reason, t.discard ? 0 : t.flushed});
    return;
  }
  // The length decides here, not curl_code: an error after the last byte still leaves a full file
  // to check.
  if (t.written == t.job.expected_length) {
    Finalize(std::move(owned));
    return;
  }
  // What arrived is good as far as it goes: keep it for the resume.
  if (!t.Flush()) {
    CloseFile(t);
    Report({t.job.id, t.abort_status, t.abort_reason, t.flushed});
    return;
  }
  CloseFile(t);
  std::string error =
      curl_code != CURLE_OK
          ? (t.error[0] != '\0' ? std::string(t.error)
                                : curl_easy_strerror(static_cast<CURLcode>(curl_code)))
          : fmt::format("transfer ended after {} of {} bytes", t.written, t.job.expected_length);
  // CutOff requires progress beyond the start. From 600 held to 900 is CutOff; if the server began
  // again from byte 0 and stopped at 500, it is Failed, though those 500 bytes are kept.
  const Status status = t.written > t.held_at_start ? Status::CutOff : Status::Failed;
  Report({t.job.id, status, std::move(error), t.written});
}

void DownloadWorker::CancelRunning() {
  for (auto& t : running_) {
    curl_multi_remove_handle(static_cast<CURLM*>(multi_), t->easy);
    curl_easy_cleanup(t->easy);
    // The outcome needs no check, since `flushed` advances only when the whole buffer was written,
    // and that is the figure reported.
    t->Flush();
    CloseFile(*t);
    Report({t->job.id, Status::Cancelled, {}, t->flushed});
  }
  running_.clear();
}

}  // namespace hearth::framework
