#include "framework/resource/resource_updater.h"

#include <zlib.h>

#include <algorithm>
#include <system_error>

#include "engine/files.h"
#include "engine/log.h"
#include "framework/core/background_queue.h"
#include "framework/resource/content_layout.h"
#include "framework/resource/resource_component.h"
#include "framework/resource/resource_update_failure_event_args.h"
#include "framework/resource/resource_update_success_event_args.h"

namespace hearth::framework {

namespace {
constexpr const char* kNoPublicKey =
    "no usable version list public key (m_VersionListPublicKey must be 64 hexadecimal digits); "
    "the version list cannot be trusted";
constexpr const char* kNoPrefix = "no update prefix address is set";
constexpr const char* kBadLengths = "the version file gives impossible version list lengths";
constexpr const char* kBusy = "a version list update is already running";
constexpr const char* kUpdateBusy = "a resource update is already running";
constexpr const char* kNoList =
    "CheckResources: no checked version list; call CheckVersionList or UpdateVersionList first";
constexpr const char* kZipHashMismatch =
    "the downloaded version list does not match VersionListZipHashCode";
constexpr const char* kUpdateInflateFailed =
    "the downloaded version list cannot be inflated to VersionListLength bytes";
constexpr const char* kVersionListHashMismatch =
    "the version list does not match VersionListHashCode";
constexpr const char* kUpdateCannotRead = "cannot read ";
constexpr const char* kNotChecked =
    "UpdateResources: the current version list has not been checked; call CheckResources first";
constexpr const char* kStoredListRefused = "stored version list refused: ";
constexpr const char* kResuming = "resuming ";
constexpr const char* kDiskFullStop = "disk full: resource update stopped";

std::uint32_t Crc(const engine::Bytes& bytes) {
  return static_cast<std::uint32_t>(::crc32(0L, bytes.data(), static_cast<uInt>(bytes.size())));
}

std::filesystem::path StoredList(const std::filesystem::path& folder) {
  return folder / ContentLayout::kVersionListFile;
}

std::int64_t LengthOf(const std::filesystem::path& path) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  return ec ? -1 : static_cast<std::int64_t>(size);
}

struct CheckOutcome {
  int moved = 0;
  int removed = 0;
  std::map<std::string, std::filesystem::path> locations;
  std::vector<const VersionList::Pack*> missing;
  std::int64_t length = 0;
  std::int64_t compressed_length = 0;
};

// Where each pack is (read-write first, then the read-only folder) and what is missing.
void FindPacks(const VersionList& list, const ResourceUpdater::Settings& s, CheckOutcome& out) {
  for (const VersionList::Pack& pack : list.packs) {
    const std::filesystem::path rw = s.read_write / pack.path();
    const std::filesystem::path ro = s.read_only / pack.path();
    if (LengthOf(rw) == pack.compressed_length) {
      out.locations[pack.name] = rw;
    } else if (LengthOf(ro) == pack.compressed_length) {
      out.locations[pack.name] = ro;
      ++out.moved;
    } else {
      out.missing.push_back(&pack);
      out.length += pack.length;
      out.compressed_length += pack.compressed_length;
    }
  }
}

// Deletes packs (and partial downloads) of the read-write folder that the list no longer names.
void RemoveStale(const VersionList& list, const ResourceUpdater::Settings& s, CheckOutcome& out) {
  std::map<std::string, bool> keep;
  for (const VersionList::Pack& pack : list.packs) {
    const std::string file = ContentLayout::PackFileName(pack.name, pack.sha256);
    keep[file] = true;
    keep[file + ContentLayout::kDownloadSuffix] = true;
  }
  std::error_code ec;
  const std::filesystem::path folder = s.read_write / ContentLayout::kPacksFolder;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    if (!entry.is_regular_file(ec) || keep.contains(entry.path().filename().string())) continue;
    if (std::filesystem::remove(entry.path(), ec)) ++out.removed;
  }
}
}  // namespace

struct ResourceUpdater::ListDownload {
  struct Shared {
    std::shared_ptr<const VersionList> parsed;
    bool content_refused = false;  // retrying cannot help
  };
  std::uint64_t id = 0;
  DownloadWorker::Job job;
  ListSuccess success;
  ListFailure failure;
  std::shared_ptr<Shared> shared = std::make_shared<Shared>();
  std::filesystem::path target;  // the stored list it replaces
  int failures = 0;
  int retry_count = 1;
};

ResourceUpdater::ResourceUpdater(engine::Logger& log, BackgroundQueue& queue, Fire fire)
    : log_(log), queue_(queue), fire_(std::move(fire)) {}

ResourceUpdater::~ResourceUpdater() {
  Shutdown();
}

void ResourceUpdater::Shutdown() {
  worker_.reset();
}

DownloadWorker& ResourceUpdater::Worker(const Settings& settings) {
  if (!worker_) worker_ = std::make_unique<DownloadWorker>(settings.concurrency);
  return *worker_;
}

CheckVersionListResult ResourceUpdater::CheckVersionList(const Settings& settings,
                                                         int latest_version) {
  latest_version_ = latest_version;
  const auto key = Ed25519::ParsePublicKey(settings.public_key_hex);
  const std::filesystem::path path = StoredList(settings.read_write);
  const auto bytes = engine::ReadFileBytes(path);
  if (!key || !bytes) return CheckVersionListResult::NeedUpdate;
  try {
    auto list =
        std::make_shared<const VersionList>(VersionList::Verify(*bytes, *key, path.string()));
    if (list->internal_resource_version != latest_version)
      return CheckVersionListResult::NeedUpdate;
    list_ = std::move(list);
    ready_ = false;
    return CheckVersionListResult::Updated;
  } catch (const VersionListError& e) {
    log_.Warning(std::string(kStoredListRefused) + e.what());
    return CheckVersionListResult::NeedUpdate;
  }
}

void ResourceUpdater::UpdateVersionList(const Settings& settings, int length, int hash,
                                        int zip_length, int zip_hash, ListSuccess success,
                                        ListFailure failure) {
  const std::string uri =
      ContentLayout::JoinUri(settings.prefix, ContentLayout::ServerVersionListName(hash));
  const auto key = Ed25519::ParsePublicKey(settings.public_key_hex);
  std::string refusal;
  if (list_download_)
    refusal = kBusy;
  else if (!key)
    refusal = kNoPublicKey;
  else if (settings.prefix.empty())
    refusal = kNoPrefix;
  else if (length <= 0 || zip_length <= 0 ||
           static_cast<std::size_t>(length) > VersionList::kMaxLength) {
    refusal = kBadLengths;
  }
  if (!refusal.empty()) {
    queue_.Post(nullptr, [failure, uri, refusal] {
      if (failure) failure(uri, refusal);
    });
    return;
  }
  auto d = std::make_unique<ListDownload>();
  d->id = next_id_++;
  d->success = std::move(success);
  d->failure = std::move(failure);
  d->retry_count = std::max(1, settings.retry_count);
  d->target = StoredList(settings.read_write);
  d->job.id = d->id;
  d->job.url = uri;
  d->job.partial_path = settings.read_write / (ContentLayout::ServerVersionListName(hash) +
                                               ContentLayout::kDownloadSuffix);
  d->job.expected_length = zip_length;
  d->job.timeout_seconds = settings.timeout_seconds;
  d->job.verify = [shared = d->shared, key = *key, length, hash, zip_hash, latest = latest_version_,
                   target = StoredList(settings.read_write),
                   uri](const std::filesystem::path& partial) -> std::string {
    const auto zipped = engine::ReadFileBytes(partial);
    if (!zipped) return kUpdateCannotRead + partial.string();
    shared->content_refused = true;
    if (Crc(*zipped) != static_cast<std::uint32_t>(zip_hash)) return kZipHashMismatch;
    engine::Bytes plain(static_cast<std::size_t>(length));
    uLongf plain_length = static_cast<uLongf>(plain.size());
    if (::uncompress(plain.data(), &plain_length, zipped->data(),
                     static_cast<uLong>(zipped->size())) != Z_OK ||
        plain_length != plain.size()) {
      return kUpdateInflateFailed;
    }
    if (Crc(plain) != static_cast<std::uint32_t>(hash)) return kVersionListHashMismatch;
    try {
      auto list = std::make_shared<const VersionList>(VersionList::Verify(plain, key, uri));
      if (latest && list->internal_resource_version != *latest) {
        return uri + ": the version list is for resource version " +
               std::to_string(list->internal_resource_version) + ", the version file names " +
               std::to_string(*latest);
      }
      engine::WriteFileAtomic(target, {reinterpret_cast<const char*>(plain.data()), plain.size()});
      shared->parsed = std::move(list);
    } catch (const std::exception& e) {
      return e.what();
    }
    shared->content_refused = false;
    return {};
  };
  Worker(settings).Submit(d->job);
  list_download_ = std::move(d);
}

void ResourceUpdater::OnListResult(const DownloadWorker::Result& result) {
  ListDownload& d = *list_download_;
  using Status = DownloadWorker::Status;
  if (result.status == Status::CutOff) {
    log_.Info(kResuming + d.job.url + ": " + result.error);
    worker_->Submit(d.job);
    return;
  }
  if (result.status == Status::Failed && !d.shared->content_refused &&
      ++d.failures < d.retry_count) {
    log_.Warning(d.job.url + ": " + result.error);
    worker_->Submit(d.job);
    return;
  }
  std::unique_ptr<ListDownload> done = std::move(list_download_);
  if (result.status == Status::Complete) {
    list_ = done->shared->parsed;
    ready_ = false;
    if (done->success) done->success(done->target.string(), done->job.url);
  } else if (result.status != Status::Cancelled && done->failure) {
    done->failure(done->job.url, result.error);
  }
}

void ResourceUpdater::CheckResources(const Settings& settings, CheckComplete complete) {
  if (!list_) {
    log_.Error(kNoList);
    queue_.Post(nullptr, [complete] {
      if (complete) complete(0, 0, 0, 0, 0);
    });
    return;
  }
  auto outcome = std::make_shared<CheckOutcome>();
  std::shared_ptr<const VersionList> list = list_;
  queue_.Post(
      [outcome, list, settings] {
        FindPacks(*list, settings, *outcome);
        RemoveStale(*list, settings, *outcome);
      },
      [this, outcome, list, settings, complete] {
        update_settings_ = settings;
        checked_list_ = list;
        locations_ = outcome->locations;
        missing_ = outcome->missing;
        finished_ = 0;
        ready_ = missing_.empty();
        if (complete) {
          complete(outcome->moved, outcome->removed, static_cast<int>(outcome->missing.size()),
                   outcome->length, outcome->compressed_length);
        }
      });
}

DownloadWorker::Job ResourceUpdater::PackJob(const PackTask& task, std::uint64_t id) const {
  const VersionList::Pack& pack = *task.pack;
  DownloadWorker::Job job;
  job.id = id;
  job.url = task.uri;
  job.final_path = update_settings_.read_write / pack.path();
  job.partial_path = job.final_path;
  job.partial_path += ContentLayout::kDownloadSuffix;
  job.expected_length = pack.compressed_length;
  job.expected_sha256 = pack.sha256;
  job.timeout_seconds = update_settings_.timeout_seconds;
  return job;
}

void ResourceUpdater::UpdateResources(const Settings& settings, UpdateComplete complete) {
  if (updating_) {
    log_.Error(kUpdateBusy);
    return;
  }
  update_settings_.prefix = settings.prefix;
  update_settings_.retry_count = std::max(1, settings.retry_count);
  update_settings_.timeout_seconds = settings.timeout_seconds;
  if (!checked_list_ || checked_list_ != list_) {
    log_.Error(kNotChecked);
    queue_.Post(nullptr, [complete] {
      if (complete) complete(false);
    });
    return;
  }
  if (missing_.empty()) {
    queue_.Post(nullptr, [complete, ok = ready_] {
      if (complete) complete(ok);
    });
    return;
  }
  updating_ = true;
  update_complete_ = std::move(complete);
  final_failures_ = 0;
  finished_ = 0;
  disk_full_ = false;
  tasks_.clear();
  DownloadWorker& worker = Worker(settings);
  for (const VersionList::Pack* pack : missing_) {
    const std::uint64_t id = next_id_++;
    PackTask& task = tasks_[id];
    task.pack = pack;
    task.uri = ContentLayout::JoinUri(settings.prefix, pack->path());
    worker.Submit(PackJob(task, id));
  }
}

void ResourceUpdater::Poll() {
  if (!worker_) return;
  for (const DownloadWorker::Result& result : worker_->TakeResults()) {
    if (list_download_ && result.id == list_download_->id) {
      OnListResult(result);
    } else if (tasks_.contains(result.id)) {
      OnPackResult(result);
    }
  }
  FinishUpdateIfDone();
}

void ResourceUpdater::OnPackResult(const DownloadWorker::Result& result) {
  PackTask& task = tasks_.at(result.id);
  const VersionList::Pack& pack = *task.pack;
  using Status = DownloadWorker::Status;
  if (disk_full_ && result.status != Status::Complete && result.status != Status::DiskFull) {
    task.done = true;  // the update has stopped; this pack stays for the next run
    ++finished_;
    ++final_failures_;
    return;
  }
  switch (result.status) {
    case Status::Complete: {
      task.done = true;
      ++finished_;
      const std::filesystem::path path = update_settings_.read_write / pack.path();
      locations_[pack.name] = path;
      auto args = ReferencePool::Acquire<ResourceUpdateSuccessEventArgs>();
      args->Fill(pack.name, path.string(), task.uri, pack.length, pack.compressed_length);
      fire_(std::move(args));
      break;
    }
    case Status::CutOff:
      log_.Info(kResuming + task.uri + ": " + result.error);
      worker_->Submit(PackJob(task, result.id));
      break;
    case Status::DiskFull:
      PackFailed(result.id, task, result.error, true);
      if (!disk_full_) {
        disk_full_ = true;
        log_.Error(kDiskFullStop);
        worker_->CancelAll();
      }
      break;
    case Status::Failed:
      PackFailed(result.id, task, result.error, false);
      break;
    case Status::Cancelled:
      task.done = true;
      ++finished_;
      ++final_failures_;
      break;
  }
}

void ResourceUpdater::PackFailed(std::uint64_t id, PackTask& task, const std::string& error,
                                 bool final) {
  const int total = update_settings_.retry_count;
  task.failures = final ? total : task.failures + 1;
  auto args = ReferencePool::Acquire<ResourceUpdateFailureEventArgs>();
  args->Fill(task.pack->name, task.uri, task.failures, total, error);
  fire_(std::move(args));
  if (task.failures < total) {
    log_.Warning(task.uri + ": " + error + " (retry " + std::to_string(task.failures) + "/" +
                 std::to_string(total) + ")");
    worker_->Submit(PackJob(task, id));
    return;
  }
  log_.Error(task.uri + ": " + error);
  task.done = true;
  ++finished_;
  ++final_failures_;
}

void ResourceUpdater::FinishUpdateIfDone() {
  if (!updating_ || finished_ < static_cast<int>(tasks_.size())) return;
  updating_ = false;
  const bool ok = final_failures_ == 0;
  if (ok) {
    missing_.clear();
    finished_ = 0;
  }
  ready_ = ok;
  UpdateComplete complete = std::move(update_complete_);
  update_complete_ = nullptr;
  if (complete) complete(ok);
}

}  // namespace hearth::framework
