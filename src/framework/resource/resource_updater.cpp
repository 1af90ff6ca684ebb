/*
 * Brings the packs on disk in line with a signed version list. CheckVersionList or
 * UpdateVersionList supplies list_, CheckResources compares it with the two folders on the
 * background queue, and UpdateResources downloads what that check left in missing_. CheckResources
 * refuses to run without a list, and UpdateResources without a check of that same list. The list
 * and the packs share one DownloadWorker; Poll submits the retries that are due, takes the results
 * and matches them by id to the list download or to a pack task. An update ends once finished_ has
 * reached the number of tasks.
 */
#include "framework/resource/resource_updater.h"

#include <fmt/format.h>
#include <zlib.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

#include "engine/files.h"
#include "engine/log.h"
#include "framework/core/background_queue.h"
#include "framework/resource/content_layout.h"
#include "framework/resource/installed_packs.h"
#include "framework/resource/resource_component.h"
#include "framework/resource/resource_update_events.h"

namespace hearth::framework {

namespace {
// The version file's hashes arrive as signed ints while zlib returns an unsigned value, so callers
// cast theirs before comparing: -1 matches a CRC of 0xFFFFFFFF.
std::uint32_t Crc(const engine::Bytes& bytes) {
  return static_cast<std::uint32_t>(::crc32(0L, bytes.data(), static_cast<uInt>(bytes.size())));
}

std::filesystem::path StoredList(const std::filesystem::path& folder) {
  return folder / ContentLayout::kVersionListFile;
}

// The highest list sequence installed here; 0 before the first list (or when the record is gone).
std::uint64_t InstalledSequence(const std::filesystem::path& read_write) {
  const auto text = engine::ReadFileText(read_write / ContentLayout::kInstalledSequenceFile);
  std::uint64_t sequence = 0;
  // from_chars leaves sequence untouched when the text has no leading number or the number
  // overflows, so a garbled record counts as 0, just like a missing one.
  if (text) std::from_chars(text->data(), text->data() + text->size(), sequence);
  return sequence;
}

void RecordSequence(const std::filesystem::path& read_write, std::uint64_t sequence) {
  // The record only ever rises: with 42 stored, recording 41 or 42 writes nothing.
  if (sequence <= InstalledSequence(read_write)) return;
  engine::WriteFileAtomic(read_write / ContentLayout::kInstalledSequenceFile,
                          std::to_string(sequence));
}

// A cut-off transfer's error once its resumes have used up the deadline.
std::string PastDeadlineError(const std::string& error, const ResourceUpdater::Settings& s) {
  return fmt::format("{} (no whole copy within {} s)", error, s.deadline_seconds);
}

// Filled by the background half of CheckResources and read by its continuation. The pointers in
// missing point into the version list's packs, so that list has to stay alive as long as they are
// used; both lambdas capture it, and checked_list_ holds it afterwards.
struct CheckOutcome {
  int moved = 0;
  int removed = 0;
  std::map<std::string, std::filesystem::path> locations;
  std::vector<const VersionList::Pack*> missing;
  std::int64_t length = 0;
  std::int64_t compressed_length = 0;
  std::vector<std::string> warnings;  // logged on the main thread
  std::shared_ptr<InstalledPacks> installed;
};

// The packs folder must be a real folder inside the read-write folder: through a symbolic link
// the clean-up would delete another folder's files and the downloads would write there. A link
// is replaced by an empty folder of our own; what it pointed at stays untouched.
void OwnPacksFolder(const ResourceUpdater::Settings& s, CheckOutcome& out) {
  const std::filesystem::path folder = s.read_write / ContentLayout::kPacksFolder;
  std::error_code ec;
  // symlink_status looks at the entry itself, whereas status would follow a link and describe its
  // target, hiding the very case tested here.
  const auto status = std::filesystem::symlink_status(folder, ec);
  const bool outside =
      std::filesystem::exists(status) &&
      !engine::IsStrictlyBelow(engine::ResolvedPath(folder), engine::ResolvedPath(s.read_write));
  if (std::filesystem::is_symlink(status) || outside) {
    out.warnings.push_back(fmt::format(
        "the packs folder {} leads to {}, not a folder of its own; it is replaced by an empty one "
        "and nothing behind it is touched",
        folder.string(), engine::ResolvedPath(folder).string()));
    // remove takes away the link, not its target, and unlike remove_all it never descends into a
    // folder.
    std::filesystem::remove(folder, ec);
  } else if (std::filesystem::exists(status) && !std::filesystem::is_directory(status)) {
    out.warnings.push_back(
        fmt::format("{} is not a folder; it is replaced by the packs folder", folder.string()));
    std::filesystem::remove(folder, ec);
  }
  std::filesystem::create_directories(folder, ec);
}

// Where each pack is (read-write first, then the read-only folder) and what is missing. Packs
// that are there are checked against their SHA-256; a damaged one in the read-write folder is
// deleted, so it is downloaded again on this same start.
void FindPacks(const VersionList& list, const ResourceUpdater::Settings& s, CheckOutcome& out) {
  InstalledPacks& installed = *out.installed;
  for (const VersionList::Pack& pack : list.packs) {
    const std::filesystem::path rw = s.read_write / pack.path();
    const std::filesystem::path ro = s.read_only / pack.path();
    const auto in_rw = installed.Verify(rw, pack.compressed_length, pack.sha256);
    if (in_rw.state == InstalledPacks::State::Good) {
      out.locations[pack.name] = rw;
      continue;
    }
    if (in_rw.state == InstalledPacks::State::Damaged) {
      out.warnings.push_back(
          fmt::format("installed pack {} is damaged (SHA-256 {}, the version list gives {}); it is "
                      "downloaded again",
                      rw.string(), in_rw.actual_sha256, pack.sha256));
      // The loop goes on to the read-only copy after this, so an intact shipped pack still spares
      // the download.
      std::error_code ec;
      std::filesystem::remove(rw, ec);
    }
    const auto in_ro = installed.Verify(ro, pack.compressed_length, pack.sha256);
    if (in_ro.state == InstalledPacks::State::Good) {
      out.locations[pack.name] = ro;
      // No file is moved: this counts the packs that are used where they lie in the read-only
      // folder.
      ++out.moved;
      continue;
    }
    if (in_ro.state == InstalledPacks::State::Damaged) {
      out.warnings.push_back(fmt::format(
          "shipped pack {} is damaged (SHA-256 {}, the version list gives {}); it is downloaded",
          ro.string(), in_ro.actual_sha256, pack.sha256));
    }
    // Reached when neither folder has a good copy. A damaged shipped pack is left in place, and
    // its download goes to the read-write folder, which is searched first on the next check.
    out.missing.push_back(&pack);
    out.length += pack.length;
    out.compressed_length += pack.compressed_length;
  }
}

// Deletes packs (and partial downloads) of the read-write folder that the list no longer names.
// Only names this host writes are touched: anything else in the folder is not ours to delete.
void RemoveStale(const VersionList& list, const ResourceUpdater::Settings& s, CheckOutcome& out) {
  // File names are built from the pack's name and its SHA-256, so a file kept here belongs to the
  // listed content and not just to a pack of that name. The partial download's name is kept too,
  // so an interrupted transfer still has its bytes to resume from.
  std::map<std::string, bool> keep;
  for (const VersionList::Pack& pack : list.packs) {
    const std::string file = ContentLayout::PackFileName(pack.name, pack.sha256);
    keep[file] = true;
    keep[file + ContentLayout::kDownloadSuffix] = true;
  }
  std::error_code ec;
  const std::filesystem::path folder = s.read_write / ContentLayout::kPacksFolder;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    if (keep.contains(name) || !ContentLayout::IsPackFileName(name)) continue;
    // The entry's own type is examined, so a link is deleted as a link, and a folder that happens
    // to bear a pack's name is left alone.
    const auto status = entry.symlink_status(ec);
    if (!std::filesystem::is_regular_file(status) && !std::filesystem::is_symlink(status)) continue;
    if (std::filesystem::remove(entry.path(), ec)) {
      ++out.removed;
      out.installed->Forget(entry.path());
    }
  }
}
}  // namespace

// One version list download, alive from UpdateVersionList to its final result. Shared sits behind
// a shared_ptr because the job's verify callback captures it and the job is copied for each resume
// and retry: all copies report to the same place.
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
  Settings settings;  // retry_count at least 1
  Clock::time_point started;
  int failures = 0;
};

ResourceUpdater::ResourceUpdater(engine::Logger& log, BackgroundQueue& queue, Fire fire)
    : log_(log), queue_(queue), fire_(std::move(fire)) {}

ResourceUpdater::~ResourceUpdater() {
  Shutdown();
}

// Drops waiting retries and the worker without calling any completion. Poll returns at once while
// worker_ is null.
void ResourceUpdater::Shutdown() {
  delayed_.clear();
  worker_.reset();
}

// Doubles the delay with each failure up to the cap, then picks a random wait in the upper half,
// so packs that failed together do not all come back together. With a delay of 2 and a cap of 30,
// the first failure waits 1 to 2 s, the third 4 to 8 s, and the fifth 15 to 30 s, because 32 is
// cut to 30. A negative delay counts as 0, and a cap below the delay is raised to it.
void ResourceUpdater::RetryLater(DownloadWorker::Job job, int failures, const Settings& settings) {
  const double base = std::max(0.0, settings.retry_delay_seconds);
  const double cap = std::max(base, settings.retry_max_delay_seconds);
  const double full = std::min(cap, base * std::pow(2.0, std::max(0, failures - 1)));
  const double wait = full / 2 + std::uniform_real_distribution<double>(0, full / 2)(jitter_);
  log_.Info("retrying {} in {:.2f} s", job.url, wait);
  delayed_.push_back({Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                         std::chrono::duration<double>(wait)),
                      std::move(job)});
}

// Uses worker_ unchecked, so it must run after Poll's null test.
void ResourceUpdater::SubmitDueRetries() {
  const Clock::time_point now = Clock::now();
  for (auto it = delayed_.begin(); it != delayed_.end();) {
    if (it->due > now) {
      ++it;
      continue;
    }
    worker_->Submit(std::move(it->job));
    it = delayed_.erase(it);
  }
}

// A limit of 0 or less switches the deadline off. Resumes leave started alone while a retry sets
// it anew, so the limit covers one attempt with all its resumes, including any back-off wait
// before it.
bool ResourceUpdater::PastDeadline(Clock::time_point started, const Settings& settings) const {
  return settings.deadline_seconds > 0 &&
         Clock::now() - started > std::chrono::seconds(settings.deadline_seconds);
}

DownloadWorker& ResourceUpdater::Worker(const Settings& settings) {
  // Concurrency is taken from the settings of the first call only; a later change has no effect
  // until Shutdown has dropped the worker.
  if (!worker_) worker_ = std::make_unique<DownloadWorker>(settings.concurrency);
  return *worker_;
}

CheckVersionListResult ResourceUpdater::CheckVersionList(const Settings& settings,
                                                         int latest_version) {
  // Remembered before anything can fail, because UpdateVersionList, the usual next step after
  // NeedUpdate, holds the downloaded list to this version.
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
    // With sequence 42 recorded, a stored list of 41 is refused even if its signature is good; 42
    // itself passes.
    if (const std::uint64_t installed = InstalledSequence(settings.read_write);
        list->sequence < installed) {
      log_.Warning("stored version list refused: its sequence {} is older than the {} installed",
                   list->sequence, installed);
      return CheckVersionListResult::NeedUpdate;
    }
    list_ = std::move(list);
    // A new list says nothing yet about the packs on disk, so readiness waits for CheckResources.
    ready_ = false;
    return CheckVersionListResult::Updated;
  } catch (const VersionListError& e) {
    log_.Warning("stored version list refused: {}", e.what());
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
  if (list_download_) {
    refusal = "a version list update is already running";
  } else if (!key) {
    refusal =
        "no usable version list public key (m_VersionListPublicKey must be 64 hexadecimal "
        "digits); the version list cannot be trusted";
  } else if (settings.prefix.empty()) {
    refusal = "no update prefix address is set";
  } else if (length <= 0 || zip_length <= 0 ||
             static_cast<std::size_t>(length) > VersionList::kMaxLength) {
    refusal = "the version file gives impossible version list lengths";
  }
  if (!refusal.empty()) {
    // Posted rather than called, so the failure handler does not run inside UpdateVersionList
    // itself.
    queue_.Post(nullptr, [failure, uri, refusal] {
      if (failure) failure(uri, refusal);
    });
    return;
  }
  auto d = std::make_unique<ListDownload>();
  d->id = next_id_++;
  d->success = std::move(success);
  d->failure = std::move(failure);
  d->settings = settings;
  d->settings.retry_count = std::max(1, settings.retry_count);
  d->started = Clock::now();
  d->job.id = d->id;
  d->job.url = uri;
  d->job.partial_path = settings.read_write / (ContentLayout::ServerVersionListName(hash) +
                                               ContentLayout::kDownloadSuffix);
  d->job.expected_length = zip_length;
  d->job.timeout_seconds = settings.timeout_seconds;
  d->job.deadline_seconds = settings.deadline_seconds;
  // Works on captured copies and Shared, touching no member of the updater. The job has no final
  // path: this callback inflates the list and stores it itself. The CRCs catch transfer damage
  // early, but only the signature checked by Verify ties the list to the public key.
  d->job.verify = [shared = d->shared, key = *key, length, hash, zip_hash, latest = latest_version_,
                   read_write = settings.read_write,
                   uri](const std::filesystem::path& partial) -> hearth::Result<> {
    const auto zipped = engine::ReadFileBytes(partial);
    if (!zipped) return Fail("cannot read {}", partial.string());
    // Set before the checks so that each refusal below is marked as final, and taken back only at
    // the very end. A partial file that cannot be read returns before this and may be retried.
    shared->content_refused = true;
    if (Crc(*zipped) != static_cast<std::uint32_t>(zip_hash)) {
      return Fail("the downloaded version list does not match VersionListZipHashCode");
    }
    engine::Bytes plain(static_cast<std::size_t>(length));
    // In and out value: uncompress takes the buffer's capacity and gives back the bytes written.
    // Data too long for the buffer fails the call, but shorter data succeeds, so the length is
    // compared as well: 900 bytes inflated where 1000 were promised is refused.
    uLongf plain_length = static_cast<uLongf>(plain.size());
    if (::uncompress(plain.data(), &plain_length, zipped->data(),
                     static_cast<uLong>(zipped->size())) != Z_OK ||
        plain_length != plain.size()) {
      return Fail("the downloaded version list cannot be inflated to VersionListLength bytes");
    }
    if (Crc(plain) != static_cast<std::uint32_t>(hash)) {
      return Fail("the version list does not match VersionListHashCode");
    }
    try {
      auto list = std::make_shared<const VersionList>(VersionList::Verify(plain, key, uri));
      // Without an earlier CheckVersionList there is no expected version, and this test is
      // skipped.
      if (latest && list->internal_resource_version != *latest) {
        return Fail("{}: the version list is for resource version {}, the version file names {}",
                    uri, list->internal_resource_version, *latest);
      }
      // A list older than one installed here is an old list served again: refused, as a
      // tampered one is, or it would roll the device back to content that was replaced.
      if (const std::uint64_t installed = InstalledSequence(read_write);
          list->sequence < installed) {
        return Fail("{}: the version list has sequence {}, older than the {} installed here", uri,
                    list->sequence, installed);
      }
      // The list goes to disk before its sequence. Should the program stop in between, the newer
      // list passes against the older record; the other way round, the record would make
      // CheckVersionList refuse the list still stored.
      engine::WriteFileAtomic(StoredList(read_write),
                              {reinterpret_cast<const char*>(plain.data()), plain.size()});
      RecordSequence(read_write, list->sequence);
      shared->parsed = std::move(list);
    } catch (const std::exception& e) {
      return Fail(e.what());
    }
    shared->content_refused = false;
    return Ok();
  };
  // The worker gets a copy; d->job is kept for resumes and retries. Results are taken only in
  // Poll, so list_download_ is set before one can be handled.
  Worker(settings).Submit(d->job);
  list_download_ = std::move(d);
}

void ResourceUpdater::OnListResult(const DownloadWorker::Result& result) {
  ListDownload& d = *list_download_;
  using Status = DownloadWorker::Status;
  // Copied so that a cut-off past the deadline can be turned into a failure and go through the
  // same retry rule as other failures.
  DownloadWorker::Result outcome = result;
  if (outcome.status == Status::CutOff) {
    if (!PastDeadline(d.started, d.settings)) {
      log_.Info("resuming {}: {}", d.job.url, outcome.error);
      worker_->Submit(d.job);
      return;
    }
    outcome.status = Status::Failed;
    outcome.error = PastDeadlineError(outcome.error, d.settings);
  }
  // retry_count is the number of attempts, not of extra ones: with 3, the first and second
  // failures are retried and the third is final. The increment stands last, so other outcomes do
  // not use up an attempt.
  if (outcome.status == Status::Failed && !d.shared->content_refused &&
      ++d.failures < d.settings.retry_count) {
    log_.Warning("{}: {} (retry {}/{})", d.job.url, outcome.error, d.failures,
                 d.settings.retry_count);
    d.started = Clock::now();
    RetryLater(d.job, d.failures, d.settings);
    return;
  }
  // Taken out of the member before the callbacks run, so a handler may start another
  // UpdateVersionList at once instead of being told that one is already running.
  std::unique_ptr<ListDownload> done = std::move(list_download_);
  if (outcome.status == Status::Complete) {
    list_ = done->shared->parsed;
    ready_ = false;
    if (done->success) done->success(StoredList(done->settings.read_write).string(), done->job.url);
  } else if (outcome.status != Status::Cancelled && done->failure) {
    done->failure(done->job.url, outcome.error);
  }
}

void ResourceUpdater::CheckResources(const Settings& settings, CheckComplete complete) {
  if (!list_) {
    log_.Error(
        "CheckResources: no checked version list; call CheckVersionList or UpdateVersionList "
        "first");
    queue_.Post(nullptr, [complete] {
      if (complete) complete(0, 0, 0, 0, 0);
    });
    return;
  }
  auto outcome = std::make_shared<CheckOutcome>();
  std::shared_ptr<const VersionList> list = list_;
  queue_.Post(
      [outcome, list, settings] {
        // The order counts: the folder must be known to be ours before the record is read from it
        // or anything in it is deleted, and the record is saved last so that it reflects both the
        // checks and the removals. This half uses captured copies and no members.
        OwnPacksFolder(settings, *outcome);
        outcome->installed = std::make_shared<InstalledPacks>(
            settings.read_write / ContentLayout::kPacksFolder / InstalledPacks::kRecordFile);
        FindPacks(*list, settings, *outcome);
        RemoveStale(*list, settings, *outcome);
        outcome->installed->Save();
      },
      [this, outcome, list, settings, complete] {
        for (const std::string& warning : outcome->warnings) log_.Warning("{}", warning);
        if (outcome->installed->hashed() > 0) {
          log_.Info("verified {} installed pack(s) by their SHA-256", outcome->installed->hashed());
        }
        // All results are stored before complete is called, so the callback can go straight on to
        // UpdateResources.
        installed_ = outcome->installed;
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

// Built afresh for each attempt from the current update settings. Length and hash are those
// FindPacks tests on disk, since a pack is stored just as it was sent.
DownloadWorker::Job ResourceUpdater::PackJob(const PackTask& task, std::uint64_t id) const {
  const VersionList::Pack& pack = *task.pack;
  DownloadWorker::Job job;
  job.id = id;
  job.url = task.uri;
  job.final_path = update_settings_.read_write / pack.path();
  job.partial_path = job.final_path;
  // += lengthens the file name itself, where / would add a folder level. The result is the name
  // RemoveStale keeps.
  job.partial_path += ContentLayout::kDownloadSuffix;
  job.expected_length = pack.compressed_length;
  job.expected_sha256 = pack.sha256;
  job.timeout_seconds = update_settings_.timeout_seconds;
  job.deadline_seconds = update_settings_.deadline_seconds;
  return job;
}

void ResourceUpdater::UpdateResources(const Settings& settings, UpdateComplete complete) {
  if (updating_) {
    log_.Error("a resource update is already running");
    return;
  }
  // The folders stay those of the check; everything else comes from this call.
  Settings next = settings;
  // missing_ was worked out for these folders, so other ones would not match it.
  next.read_only = update_settings_.read_only;
  next.read_write = update_settings_.read_write;
  next.retry_count = std::max(1, settings.retry_count);
  update_settings_ = std::move(next);
  // Compares the objects, not their contents: a list installed after the check needs a check of
  // its own even if it is identical.
  if (!checked_list_ || checked_list_ != list_) {
    log_.Error(
        "UpdateResources: the current version list has not been checked; call CheckResources "
        "first");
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
    // List and packs draw ids from one counter, so their results cannot be confused, and a late
    // result from an earlier update finds no task and is dropped by Poll.
    const std::uint64_t id = next_id_++;
    PackTask& task = tasks_[id];
    task.pack = pack;
    task.uri = ContentLayout::JoinUri(settings.prefix, pack->path());
    task.started = Clock::now();
    worker.Submit(PackJob(task, id));
  }
}

// Neither deletes nor downloads anything now. The record is saved at once so that the doubt
// outlasts this run; before the first CheckResources there is no record to change.
void ResourceUpdater::DistrustPack(const std::filesystem::path& pack) {
  if (!installed_) return;
  log_.Warning("pack {} failed to read; its SHA-256 is checked again at the next start",
               pack.string());
  installed_->Forget(pack);
  installed_->Save();
}

void ResourceUpdater::Poll() {
  if (!worker_) return;
  SubmitDueRetries();
  for (const DownloadWorker::Result& result : worker_->TakeResults()) {
    if (list_download_ && result.id == list_download_->id) {
      OnListResult(result);
    } else if (tasks_.contains(result.id)) {
      OnPackResult(result);
    }
  }
  // Comes after the whole batch, so the completion follows the events of the packs that ended it.
  FinishUpdateIfDone();
}

void ResourceUpdater::OnPackResult(const DownloadWorker::Result& result) {
  PackTask& task = tasks_.at(result.id);
  const VersionList::Pack& pack = *task.pack;
  using Status = DownloadWorker::Status;
  // Once the disk is full, remaining failures and cancellations are counted without an event. A
  // pack that still completed is handled as usual, because its file did arrive.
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
      // Only noted in memory here; FinishUpdateIfDone saves the record once for the whole update.
      if (installed_) installed_->Remember(path);
      auto args = ReferencePool::Acquire<ResourceUpdateSuccessEventArgs>();
      args->Fill(pack.name, path.string(), task.uri, pack.length, pack.compressed_length);
      fire_(std::move(args));
      break;
    }
    case Status::CutOff:
      if (PastDeadline(task.started, update_settings_)) {
        PackFailed(result.id, task, PastDeadlineError(result.error, update_settings_), false);
        break;
      }
      log_.Info("resuming {}: {}", task.uri, result.error);
      // Same id and same partial file, with started and the failure count unchanged: a resume
      // continues the attempt and does not use one up.
      worker_->Submit(PackJob(task, result.id));
      break;
    case Status::DiskFull:
      PackFailed(result.id, task, result.error, true);
      if (!disk_full_) {
        disk_full_ = true;
        log_.Error("disk full: resource update stopped");
        worker_->CancelAll();
        // A pack waiting for its retry has no job in the worker, so CancelAll yields no result for
        // it. Unless it is counted here, finished_ would never reach the task count and the update
        // would not end.
        for (const DelayedRetry& retry : delayed_) {
          if (const auto it = tasks_.find(retry.job.id); it != tasks_.end() && !it->second.done) {
            it->second.done = true;
            ++finished_;
            ++final_failures_;
          }
        }
        delayed_.clear();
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
  // A final failure jumps to the total, so the event reports RetryCount equal to TotalRetryCount
  // even on the first attempt. Otherwise, with a total of 3, failures 1 and 2 are retried and 3
  // ends the task.
  task.failures = final ? total : task.failures + 1;
  // The log line comes before the event, so whatever the event shows follows what the log says.
  const bool retry = task.failures < total;
  if (retry) {
    log_.Warning("{}: {} (retry {}/{})", task.uri, error, task.failures, total);
  } else {
    log_.Error("{}: {}", task.uri, error);
    task.done = true;
    ++finished_;
    ++final_failures_;
  }
  auto args = ReferencePool::Acquire<ResourceUpdateFailureEventArgs>();
  args->Fill(task.pack->name, task.uri, task.failures, total, error);
  fire_(std::move(args));
  if (retry) {
    task.started = Clock::now();
    RetryLater(PackJob(task, id), task.failures, update_settings_);
  }
}

void ResourceUpdater::FinishUpdateIfDone() {
  // Each task adds one to finished_ when it ends, not per attempt: with five packs, four done and
  // one awaiting a retry, 4 < 5 keeps the update open.
  if (!updating_ || finished_ < static_cast<int>(tasks_.size())) return;
  updating_ = false;
  if (installed_) installed_->Save();
  const bool ok = final_failures_ == 0;
  if (ok) {
    // Cleared only on success; after a failure missing_ stays, so UpdateResources can be called
    // again without a new check.
    missing_.clear();
    finished_ = 0;
  }
  ready_ = ok;
  // Moved out, and updating_ cleared above, before the call, so the completion may itself start
  // another update without its new callback being overwritten.
  UpdateComplete complete = std::move(update_complete_);
  update_complete_ = nullptr;
  if (complete) complete(ok);
}

}  // namespace hearth::framework
