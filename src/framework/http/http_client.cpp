#include "framework/http/http_client.h"

#include <curl/curl.h>
#include <fmt/format.h>

#include <algorithm>
#include <mutex>
#include <stdexcept>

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
  for (HttpTransfer* transfer : transfers_) {
    curl_multi_remove_handle(multi_, transfer->handle());
    transfer->Detach();
  }
  curl_multi_cleanup(multi_);
}

std::unique_ptr<HttpTransfer> HttpClient::Start(HttpRequest request, HttpTransfer::BodySink sink) {
  std::unique_ptr<HttpTransfer> transfer(
      new HttpTransfer(*this, std::move(request), std::move(sink)));
  if (!transfer->Configure()) {
    transfer->Detach();
    return transfer;
  }
  const CURLMcode code = curl_multi_add_handle(multi_, transfer->handle());
  if (code != CURLM_OK) {
    transfer->Detach();
    transfer->finished_ = true;
    transfer->error_ = fmt::format("cannot start the transfer: {}", curl_multi_strerror(code));
    return transfer;
  }
  transfers_.push_back(transfer.get());
  return transfer;
}

void HttpClient::Pump() {
  if (transfers_.empty()) return;
  int still_running = 0;
  curl_multi_perform(multi_, &still_running);
  FinishCompleted();
}

void HttpClient::FinishCompleted() {
  int queued = 0;
  while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
    if (message->msg != CURLMSG_DONE) continue;
    void* owner = nullptr;
    curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &owner);
    const CURLcode result = message->data.result;
    auto* transfer = static_cast<HttpTransfer*>(owner);
    // The message is invalid once its handle leaves the multi handle.
    Remove(*transfer);
    transfer->Detach();
    transfer->Finish(result);
  }
}

void HttpClient::Remove(HttpTransfer& transfer) {
  const auto found = std::find(transfers_.begin(), transfers_.end(), &transfer);
  if (found == transfers_.end()) return;
  curl_multi_remove_handle(multi_, transfer.handle());
  transfers_.erase(found);
}

}  // namespace hearth::framework
