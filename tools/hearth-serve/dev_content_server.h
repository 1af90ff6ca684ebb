#pragma once
// A static HTTP server for development and tests: serves one folder on loopback with GET, HEAD
// and single byte ranges, echoes POST bodies (for client tests), and can inject the faults a
// content client must survive. Owns the
// listening socket and its worker threads; Stop() (or the destructor) joins them.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hearth::tools {

class DevContentServer {
 public:
  struct Options {
    std::string host = "127.0.0.1";
    int port = 0;  // 0 picks a free port; port() tells which
    // Close the connection after this many body bytes of any response (a cut-off transfer).
    std::optional<std::uint64_t> dropAfterBytes;
    // Answer every GET with 200 and the whole file, whatever "Range" asks for.
    bool ignoreRanges = false;
    // Answer a range request with 206 whose start is this many bytes off the requested one.
    std::int64_t rangeStartShift = 0;
    // Answer a request without "Range" with 206 and the file from byte 1 (a broken cache).
    bool partialForPlain = false;
    // Send bodies chunked, so neither GET nor HEAD carries "Content-Length".
    bool omitContentLength = false;
    // Wait this long before answering (interrupted by Stop()).
    std::chrono::milliseconds delay{0};
    // Pace each response body to about this many bytes per second (0: as fast as possible).
    std::uint64_t bytesPerSecond = 0;
    // Answer these URL paths ("/packs/a.bin") with this status and a short text body.
    std::map<std::string, int> statusForPath;

    // Chainable setters: DevContentServer::Options().IgnoreRanges().Delay(500ms).
    Options& DropAfter(std::uint64_t bytes) {
      dropAfterBytes = bytes;
      return *this;
    }
    Options& IgnoreRanges() {
      ignoreRanges = true;
      return *this;
    }
    Options& ShiftRanges(std::int64_t bytes) {
      rangeStartShift = bytes;
      return *this;
    }
    Options& PartialForPlain() {
      partialForPlain = true;
      return *this;
    }
    Options& OmitContentLength() {
      omitContentLength = true;
      return *this;
    }
    Options& Delay(std::chrono::milliseconds wait) {
      delay = wait;
      return *this;
    }
    Options& Rate(std::uint64_t perSecond) {
      bytesPerSecond = perSecond;
      return *this;
    }
    Options& Status(const std::string& path, int status) {
      statusForPath[path] = status;
      return *this;
    }
  };

  // One request as the server saw it, for tests that check what a client asked for.
  struct RequestRecord {
    std::string method;
    std::string path;
    std::string range;  // the "Range" header, empty when absent
    std::string body;   // what a POST sent (empty for a multipart form: see parts)
    std::string content_type;
    // A multipart form's parts as the server parsed them: name, file name, type, contents.
    struct Part {
      std::string name, file_name, content_type, contents;
    };
    std::vector<Part> parts;
  };

  // Serves `folder` (URL "/a/b.txt" is folder/a/b.txt; names that leave it get 404).
  // Starts listening before it returns; throws std::runtime_error when it cannot bind.
  DevContentServer(std::filesystem::path folder, Options options);
  explicit DevContentServer(std::filesystem::path folder);
  ~DevContentServer();
  DevContentServer(const DevContentServer&) = delete;
  DevContentServer& operator=(const DevContentServer&) = delete;

  int port() const;
  // "http://127.0.0.1:<port>" without a trailing slash.
  std::string BaseUrl() const;
  // Replaces the fault options for requests that arrive from now on (host and port stay).
  void SetOptions(const Options& options);
  std::vector<RequestRecord> Requests() const;
  void ClearRequests();
  void Stop();

 private:
  void WaitUntilListening();

  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace hearth::tools
