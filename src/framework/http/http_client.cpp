/*
 * Runs libcurl transfers side by side on one multi handle without blocking, or answers them from a
 * recording. Start configures a transfer and lists it in transfers_; Pump lets libcurl move data,
 * then FinishCompleted takes the finished ones off the list and settles their outcome. During a
 * replay the list holds transfers that were not added to the multi handle, and ReplayCompleted
 * finishes them in the order their outcomes were written. The list holds plain pointers to objects
 * the callers own, so a transfer must leave it before it dies, and Detach cuts the link back to
 * the client.
 */
#include "framework/http/http_client.h"

#include <curl/curl.h>
#include <fmt/format.h>

#include <algorithm>
#include <mutex>
#include <stdexcept>

#include "engine/replay/recording.h"

namespace hearth::framework {

namespace {

void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}
}  // namespace

HttpClient::HttpClient() {
  InitCurlOnce();
  multi_ = curl_multi_init();
  if (multi_ == nullptr) throw std::runtime_error("libcurl: cannot create a multi handle");
}

HttpClient::~HttpClient() {
  // Callers may keep transfers longer than the client. Clearing the back pointer stops a later
  // destructor or Cancel from calling Remove on a dead client, and libcurl wants the easy handles
  // taken out before the multi handle is cleaned up.
  for (HttpTransfer* transfer : transfers_) {
    if (!transfer->replayed_) curl_multi_remove_handle(multi_, transfer->handle());
    transfer->Detach();
  }
  curl_multi_cleanup(multi_);
}

std::unique_ptr<HttpTransfer> HttpClient::Start(HttpRequest request, HttpTransfer::BodySink sink) {
  std::unique_ptr<HttpTransfer> transfer(
      new HttpTransfer(*this, std::move(request), std::move(sink)));
  if (engine::Recording* recording = engine::Recording::Active()) {
    if (StartRecorded(*recording, *transfer)) return transfer;
  }
  if (!transfer->Configure()) {
    transfer->Detach();
    RecordSetUpFailure(*transfer);
    return transfer;
  }
  const CURLMcode code = curl_multi_add_handle(multi_, transfer->handle());
  if (code != CURLM_OK) {
    transfer->Detach();
    transfer->finished_ = true;
    transfer->error_ = fmt::format("cannot start the transfer: {}", curl_multi_strerror(code));
    RecordSetUpFailure(*transfer);
    return transfer;
  }
  transfers_.push_back(transfer.get());
  return transfer;
}

// Recorded transfers run as usual; replayed ones wait for their recorded outcome.
bool HttpClient::StartRecorded(engine::Recording& recording, HttpTransfer& transfer) {
  transfer.recording_id_ = recording.NextId();
  const HttpRequest& request = transfer.request_;
  // Indexed by the enumerator's value, so the order must follow HttpMethod: Get is 0, Head is 1,
  // Post is 2.
  static constexpr const char* kMethods[] = {"GET", "HEAD", "POST"};
  const char* method = kMethods[static_cast<int>(request.method)];
  recording.Check(
      engine::RecordKind::HttpStart,
      {transfer.recording_id_, std::string(method), request.url,
       request.range.value_or(std::string())},
      fmt::format("asks for web request {} ({} {})", transfer.recording_id_, method, request.url));
  if (!recording.replaying()) return false;
  transfer.replayed_ = true;
  // Listed before the check below, because ReplayCompleted looks the transfer up in transfers_.
  transfers_.push_back(&transfer);
  // A transfer that failed while it was set up has its outcome right behind its start.
  if (const engine::RecordEntry* done = recording.Peek(engine::RecordKind::HttpDone);
      done != nullptr && !done->fields.empty() &&
      done->fields[0] == engine::RecordField(transfer.recording_id_)) {
    ReplayCompleted(recording);
  }
  return true;
}

// Its outcome is written at once, so a replay does not wait for one that never comes.
void HttpClient::RecordSetUpFailure(HttpTransfer& transfer) {
  if (transfer.recording_id_ == 0) return;
  if (engine::Recording* recording = engine::Recording::Active())
    transfer.RecordOutcome(*recording);
}

void HttpClient::ReplayCompleted(engine::Recording& recording) {
  while (const engine::RecordEntry* entry = recording.Peek(engine::RecordKind::HttpDone)) {
    const auto found =
        std::find_if(transfers_.begin(), transfers_.end(), [&](const HttpTransfer* t) {
          return !entry->fields.empty() &&
                 engine::RecordField(t->recording_id_) == entry->fields[0];
        });
    // Another client's transfer, or one this run never started (found at the frame's end).
    if (found == transfers_.end()) return;
    HttpTransfer* transfer = *found;
    // Leaves the list before ReplayOutcome runs the sink: a sink that starts another transfer
    // would change transfers_ and invalidate the iterator.
    transfers_.erase(found);
    transfer->Detach();
    try {
      transfer->ReplayOutcome(recording, *entry);
    } catch (const engine::RecordingError& e) {
      transfer->finished_ = true;
      transfer->error_ = e.what();
      // The entry is not consumed here, and returning ends the loop, which would otherwise meet
      // the same entry again.
      recording.Diverge(e.what());
      return;
    }
    recording.Consume();
  }
}

void HttpClient::Pump() {
  if (transfers_.empty()) return;
  if (engine::Recording* recording = engine::Recording::Active();
      recording != nullptr && recording->replaying()) {
    return ReplayCompleted(*recording);
  }
  int still_running = 0;
  curl_multi_perform(multi_, &still_running);
  FinishCompleted();
}

void HttpClient::FinishCompleted() {
  int queued = 0;
  while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
    if (message->msg != CURLMSG_DONE) continue;
    void* owner = nullptr;
    // Configure stored the transfer's address as the handle's private pointer, which leads from
    // the curl handle back to its owner.
    curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &owner);
    const CURLcode result = message->data.result;
    auto* transfer = static_cast<HttpTransfer*>(owner);
    // The message is invalid once its handle leaves the multi handle.
    Remove(*transfer);
    transfer->Detach();
    transfer->Finish(result);
    // Comes after Finish, because the outcome includes the status and error settled there.
    if (transfer->recording_id_ != 0) {
      if (engine::Recording* recording = engine::Recording::Active())
        transfer->RecordOutcome(*recording);
    }
  }
}

void HttpClient::Remove(HttpTransfer& transfer) {
  const auto found = std::find(transfers_.begin(), transfers_.end(), &transfer);
  // A transfer that is no longer listed is left alone, so a second call does nothing.
  if (found == transfers_.end()) return;
  if (!transfer.replayed_) curl_multi_remove_handle(multi_, transfer.handle());
  transfers_.erase(found);
}

}  // namespace hearth::framework
