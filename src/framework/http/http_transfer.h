#pragma once
// One HTTP (or file URI) transfer on libcurl: owns its easy handle, collects the final response's
// status and headers and either keeps the body in memory or hands each piece to a sink as it
// arrives. Made and driven by an HttpClient; destroying it stops the transfer.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/bytes.h"
#include "framework/http/http_request.h"

struct curl_slist;

namespace hearth::engine {
class Recording;
struct RecordEntry;
}  // namespace hearth::engine

namespace hearth::framework {

class HttpClient;

class HttpTransfer {
 public:
  // Receives the body piece by piece; returning false stops the transfer (call Fail first to say
  // why). Without a sink the body is kept in memory.
  using BodySink = std::function<bool(HttpTransfer&, std::span<const std::uint8_t>)>;

  ~HttpTransfer();
  HttpTransfer(const HttpTransfer&) = delete;
  HttpTransfer& operator=(const HttpTransfer&) = delete;

  const std::string& url() const { return request_.url; }
  bool finished() const { return finished_; }
  // Finished without a transport error, an abort or an HTTP status of 400 and up.
  bool succeeded() const { return finished_ && error_.empty(); }
  // The final response's status (0 before one arrived, and for file URIs).
  long status() const { return status_; }
  // A header of the final response, by case-insensitive name.
  std::optional<std::string> header(std::string_view name) const;
  // Empty while there is none: the transport's error, the sink's reason or "HTTP <status> ...".
  const std::string& error() const { return error_; }
  std::uint64_t received() const { return received_; }
  const engine::Bytes& body() const { return body_; }
  engine::Bytes TakeBody() { return std::exchange(body_, {}); }

  // Gives the reason a sink is about to stop the transfer for (the first reason wins).
  void Fail(std::string reason);
  // Stops the transfer now; it counts as finished with `reason` as its error.
  void Cancel(std::string reason);

 private:
  friend class HttpClient;
  struct CurlDeleter {
    void operator()(void* handle) const;
  };
  struct HeaderListDeleter {
    void operator()(curl_slist* list) const;
  };

  HttpTransfer(HttpClient& client, HttpRequest request, BodySink sink);
  // Builds the easy handle; false (with the error set) when libcurl refuses an option.
  bool Configure();
  void Finish(int curl_code);
  void Detach() { client_ = nullptr; }
  void* handle() const { return handle_.get(); }

  static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* self);
  static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* self);
  bool TakeBodyPiece(std::span<const std::uint8_t> piece);
  void TakeHeaderLine(std::string_view line);
  // A recording keeps the transfer's outcome; a replay gives it the recorded one.
  void RecordOutcome(engine::Recording& recording) const;
  void ReplayOutcome(engine::Recording& recording, const engine::RecordEntry& entry);

  HttpClient* client_;
  HttpRequest request_;
  BodySink sink_;
  std::unique_ptr<void, CurlDeleter> handle_;
  std::unique_ptr<curl_slist, HeaderListDeleter> header_list_;
  std::vector<char> error_buffer_;
  std::vector<std::pair<std::string, std::string>> headers_;
  std::string reason_phrase_;
  std::string abort_reason_;
  std::string error_;
  engine::Bytes body_;
  std::uint64_t received_ = 0;
  long status_ = 0;
  bool finished_ = false;
  // Its number in the active recording (0: none); the body as received, while recording; true
  // when the transfer is answered from a replayed recording and has no curl transfer.
  std::int64_t recording_id_ = 0;
  std::string recorded_body_;
  bool replayed_ = false;
};

}  // namespace hearth::framework
