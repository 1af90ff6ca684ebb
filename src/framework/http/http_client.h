#pragma once
// A libcurl multi handle driven from the main thread: Pump() moves every running transfer along
// without blocking and marks the finished ones. Owns the multi handle; the transfers it starts are
// owned by their callers and leave it when destroyed.
#include <cstddef>
#include <memory>
#include <vector>

#include "framework/http/http_transfer.h"

namespace hearth::framework {

class HttpClient {
 public:
  HttpClient();
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // Starts a transfer (it runs as Pump is called). A request libcurl cannot even set up comes
  // back finished, with the reason as its error.
  std::unique_ptr<HttpTransfer> Start(HttpRequest request, HttpTransfer::BodySink sink = {});
  // Non-blocking: sends and receives what is ready, then finishes the completed transfers.
  void Pump();
  std::size_t running() const { return transfers_.size(); }

 private:
  friend class HttpTransfer;
  void Remove(HttpTransfer& transfer);
  void FinishCompleted();
  void RecordSetUpFailure(HttpTransfer& transfer);
  bool StartRecorded(engine::Recording& recording, HttpTransfer& transfer);
  void ReplayCompleted(engine::Recording& recording);

  void* multi_;
  std::vector<HttpTransfer*> transfers_;
};

}  // namespace hearth::framework
