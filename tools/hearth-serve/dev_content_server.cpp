/*
 * Answers GET, HEAD and POST over HTTP from one folder, bending the answers as the current options
 * ask. A request passes through Admit, which logs it, copies the options and may delay or replace
 * the answer; a GET then goes to ServeFile, which settles status, range and headers, and
 * BodyProvider, which streams the body in chunks. Options, the request log and the stop flag are
 * shared between the library's threads and the owner's calls, so one mutex guards them. The
 * constructor binds before it starts the listener thread, and Stop() raises the flag before
 * joining it.
 */
#include "hearth-serve/dev_content_server.h"

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace hearth::tools {

namespace {

constexpr std::size_t kChunkBytes = 64 * 1024;
// Kept short so that an idle connection does not hold a worker thread for long while Stop() waits.
constexpr time_t kKeepAliveSeconds = 1;
constexpr auto kStartTimeout = std::chrono::seconds(10);
constexpr const char* kNotFoundText = "not found";
constexpr const char* kInjectedStatusText = "injected status";
constexpr const char* kOctetStream = "application/octet-stream";

// A single "bytes=first-last" range; an absent `last` runs to the end of the file. A suffix
// range "bytes=-n" is the last n bytes.
struct ByteRange {
  // With `first` absent, `last` is a count and not a position: "bytes=-100" stores last = 100.
  std::optional<std::uint64_t> first;
  std::optional<std::uint64_t> last;
};

std::optional<std::uint64_t> ParseNumber(std::string_view text) {
  std::uint64_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be digits: "12x" stops before the end, a value beyond 64 bits sets an
  // error, and an empty text is refused.
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
    return std::nullopt;
  }
  return value;
}

// Only one range is served; lists and malformed headers are ignored, as HTTP allows.
std::optional<ByteRange> ParseRange(std::string_view header) {
  constexpr std::string_view kPrefix = "bytes=";
  if (!header.starts_with(kPrefix)) return std::nullopt;
  header.remove_prefix(kPrefix.size());
  if (header.find(',') != std::string_view::npos) return std::nullopt;
  // Splits at the first dash, so "1-2-3" leaves "2-3" as the last part, which ParseNumber refuses.
  const auto dash = header.find('-');
  if (dash == std::string_view::npos) return std::nullopt;
  ByteRange range;
  const auto firstText = header.substr(0, dash);
  const auto lastText = header.substr(dash + 1);
  if (!firstText.empty()) {
    range.first = ParseNumber(firstText);
    if (!range.first) return std::nullopt;
  }
  if (!lastText.empty()) {
    range.last = ParseNumber(lastText);
    if (!range.last) return std::nullopt;
  }
  // Refuses a bare "bytes=-", so callers may read `last` whenever `first` is absent.
  if (!range.first && !range.last) return std::nullopt;
  if (range.first && range.last && *range.last < *range.first) return std::nullopt;
  return range;
}

// URL path "/a/b" under the served folder, or nullopt when it would leave it.
std::optional<std::filesystem::path> ResolveInside(const std::filesystem::path& folder,
                                                   const std::string& urlPath) {
  // Dropping the leading slash matters: joining an absolute path to `folder` would replace the
  // folder altogether.
  std::filesystem::path relative = std::filesystem::path(urlPath).relative_path();
  relative = relative.lexically_normal();
  if (relative.empty() || relative.is_absolute()) return std::nullopt;
  // Normalizing has already folded "a/../b" to "b", so a ".." that remains climbs above the
  // folder.
  for (const auto& part : relative) {
    if (part == "..") return std::nullopt;
  }
  return folder / relative;
}

std::string ContentTypeOf(const std::filesystem::path& file) {
  static const std::map<std::string, std::string> kTypes = {
      {".txt", "text/plain"}, {".json", "application/json"}, {".png", "image/png"},
      {".jpg", "image/jpeg"}, {".xml", "application/xml"},   {".html", "text/html"},
      {".cfg", "text/plain"},
  };
  // The lookup is case-sensitive: ".PNG" gets the octet-stream type.
  const auto found = kTypes.find(file.extension().string());
  return found == kTypes.end() ? kOctetStream : found->second;
}

}  // namespace

// State shared by the handlers and the owner. `mutex` guards `options`, `requests` and `stopping`;
// `folder`, `host` and `port` are set before the listener thread starts and only read afterwards.
struct DevContentServer::Impl {
  std::filesystem::path folder;
  std::string host;
  httplib::Server server;
  std::thread listener;
  int port = 0;

  mutable std::mutex mutex;
  std::condition_variable wake;
  Options options;
  std::vector<RequestRecord> requests;
  bool stopping = false;

  // Returns a copy, so one request keeps a consistent set of faults even if SetOptions() runs
  // while it is being answered.
  Options Snapshot() const {
    std::lock_guard lock(mutex);
    return options;
  }

  void Record(const httplib::Request& request) {
    std::lock_guard lock(mutex);
    RequestRecord record{request.method,
                         request.path,
                         request.get_header_value("Range"),
                         request.body,
                         request.get_header_value("Content-Type"),
                         {}};
    for (const auto& [name, part] : request.files) {
      record.parts.push_back({part.name, part.filename, part.content_type, part.content});
    }
    requests.push_back(std::move(record));
  }

  // Sleeps up to `duration`; false when the server is stopping.
  bool Wait(std::chrono::steady_clock::duration duration) {
    std::unique_lock lock(mutex);
    // wait_for returns the predicate's value, hence the negation. The predicate also covers
    // spurious wakeups and a stop flagged before the wait began.
    return !wake.wait_for(lock, duration, [this] { return stopping; });
  }

  bool Stopping() const {
    std::lock_guard lock(mutex);
    return stopping;
  }

  bool Admit(const httplib::Request& request, httplib::Response& response, Options& faults);
  void Serve(const httplib::Request& request, httplib::Response& response);
  void Echo(const httplib::Request& request, httplib::Response& response);
  void ServeFile(const httplib::Request& request, httplib::Response& response,
                 const std::filesystem::path& file, const Options& faults);
  httplib::ContentProvider BodyProvider(const std::filesystem::path& file, std::uint64_t start,
                                        const Options& faults);
};

// Records the request, waits the delay and answers an injected status; false when that answered.
bool DevContentServer::Impl::Admit(const httplib::Request& request, httplib::Response& response,
                                   Options& faults) {
  // Comes first, so requests that end in an injected status or a 503 show up in Requests() too.
  Record(request);
  faults = Snapshot();
  if (faults.delay.count() > 0 && !Wait(faults.delay)) {
    response.status = 503;
    return false;
  }
  if (const auto injected = faults.statusForPath.find(request.path);
      injected != faults.statusForPath.end()) {
    response.status = injected->second;
    response.set_content(kInjectedStatusText, "text/plain");
    return false;
  }
  return true;
}

void DevContentServer::Impl::Serve(const httplib::Request& request, httplib::Response& response) {
  Options faults;
  if (!Admit(request, response, faults)) return;
  const auto file = ResolveInside(folder, request.path);
  std::error_code error;
  if (!file || !std::filesystem::is_regular_file(*file, error)) {
    response.status = 404;
    response.set_content(kNotFoundText, "text/plain");
    return;
  }
  ServeFile(request, response, *file, faults);
}

// A POST gets its own body back, after the same delay and injected statuses as a GET.
void DevContentServer::Impl::Echo(const httplib::Request& request, httplib::Response& response) {
  Options faults;
  if (!Admit(request, response, faults)) return;
  response.set_content(request.body, kOctetStream);
}

void DevContentServer::Impl::ServeFile(const httplib::Request& request, httplib::Response& response,
                                       const std::filesystem::path& file, const Options& faults) {
  // The library would slice the body again by its own reading of "Range"; this server answers
  // ranges itself so that it can also answer them wrongly on purpose.
  const_cast<httplib::Request&>(request).ranges.clear();

  std::error_code error;
  const std::uint64_t size = std::filesystem::file_size(file, error);
  std::uint64_t start = 0;
  std::uint64_t length = size;
  response.status = 200;

  const auto range =
      faults.ignoreRanges ? std::nullopt : ParseRange(request.get_header_value("Range"));
  if (range) {
    std::uint64_t first = 0;
    // Inclusive, as in the header. For an empty file it is 0, but then the `first >= size` test
    // below answers 416 anyway.
    std::uint64_t last = size == 0 ? 0 : size - 1;
    if (range->first) {
      first = *range->first;
      if (range->last) last = std::min(*range->last, last);
    } else {
      // Suffix range: "bytes=-500" on a 200-byte file is capped to 200 and starts at 0, while
      // "bytes=-0" starts at `size` and gets 416.
      first = size - std::min(*range->last, size);
    }
    if (first >= size) {
      response.status = 416;
      response.set_header("Content-Range", "bytes */" + std::to_string(size));
      return;
    }
    // Signed, because the shift may be negative. With 1000 bytes, "bytes=100-199" and a shift of
    // -10, the body runs from 90 to 199, 110 bytes. A shift of 500 is clamped to 199 and sends one
    // byte. Content-Range states the shifted start, so a client can notice the mismatch.
    const std::int64_t shifted = static_cast<std::int64_t>(first) + faults.rangeStartShift;
    first = static_cast<std::uint64_t>(
        std::clamp<std::int64_t>(shifted, 0, static_cast<std::int64_t>(last)));
    start = first;
    length = last - first + 1;
    response.status = 206;
    response.set_header("Content-Range", "bytes " + std::to_string(first) + "-" +
                                             std::to_string(last) + "/" + std::to_string(size));
  } else if (faults.partialForPlain && size > 1) {
    // The size check above guarantees at least one byte after the skipped one: a 10-byte file
    // gives length 9 and "bytes 1-9/10".
    start = 1;
    length = size - 1;
    response.status = 206;
    response.set_header("Content-Range",
                        "bytes 1-" + std::to_string(size - 1) + "/" + std::to_string(size));
  }
  // Sent under ignoreRanges as well, so a client is told that ranges work and still gets the whole
  // file.
  response.set_header("Accept-Ranges", "bytes");

  const auto type = ContentTypeOf(file);
  auto provider = BodyProvider(file, start, faults);
  if (faults.omitContentLength) {
    // A chunked body has no length known to the library, so this wrapper works out what remains
    // and ends the body with done().
    response.set_chunked_content_provider(
        type, [provider, length](std::size_t offset, httplib::DataSink& sink) {
          if (offset >= length) {
            sink.done();
            return true;
          }
          return provider(offset, length - offset, sink);
        });
  } else if (length == 0) {
    // Only an empty file answered with 200 gets here, since the 206 branches leave at least one
    // byte.
    response.set_content("", type);
  } else {
    response.set_content_provider(length, type, provider);
  }
}

// Returns a callback that the library calls repeatedly with the body offset reached so far; each
// call sends one chunk. Returning false abandons the response, which is how a stop, a read error
// and dropAfterBytes cut a transfer short.
httplib::ContentProvider DevContentServer::Impl::BodyProvider(const std::filesystem::path& file,
                                                              std::uint64_t start,
                                                              const Options& faults) {
  // Shared, because the callback must be copyable and outlives this call.
  auto stream = std::make_shared<std::ifstream>(file, std::ios::binary);
  // Copied out because `faults` refers to a local of Serve(), which is gone by the time the
  // library asks for the body.
  const auto dropAfter = faults.dropAfterBytes;
  const auto rate = faults.bytesPerSecond;
  return [this, stream, start, dropAfter, rate](std::size_t offset, std::size_t length,
                                                httplib::DataSink& sink) {
    if (Stopping() || !*stream) return false;
    std::size_t count = std::min(length, kChunkBytes);
    // A paced chunk is a twentieth of a second's worth: at 100000 bytes per second, 5000 bytes and
    // a 50 ms wait. The minimum of 1 keeps rates below 20 moving.
    if (rate > 0) count = std::min<std::size_t>(count, std::max<std::uint64_t>(rate / 20, 1));
    if (dropAfter) {
      // Offsets count from the start of the body, not of the file. With a limit of 100000, the
      // unpaced chunks are 65536 and 34464 bytes, and the third call gives up.
      if (offset >= *dropAfter) return false;
      count = std::min<std::size_t>(count, *dropAfter - offset);
    }
    std::string buffer(count, '\0');
    stream->seekg(static_cast<std::streamoff>(start + offset));
    stream->read(buffer.data(), static_cast<std::streamsize>(count));
    // A short read, as when the file shrank after its size was taken, aborts instead of sending
    // zero padding.
    if (stream->gcount() != static_cast<std::streamsize>(count)) return false;
    if (rate > 0 && !Wait(std::chrono::microseconds(count * 1'000'000 / rate))) return false;
    return sink.write(buffer.data(), buffer.size());
  };
}

DevContentServer::DevContentServer(std::filesystem::path folder)
    : DevContentServer(std::move(folder), Options{}) {}

DevContentServer::DevContentServer(std::filesystem::path folder, Options options)
    : impl_(std::make_unique<Impl>()) {
  impl_->folder = std::move(folder);
  impl_->host = options.host;
  impl_->options = options;
  impl_->server.set_keep_alive_timeout(kKeepAliveSeconds);
  // The handlers hold a raw pointer, which stays valid because the server is a member of Impl and
  // Stop() joins the listener before Impl is destroyed.
  impl_->server.Get(
      ".*", [impl = impl_.get()](const httplib::Request& request, httplib::Response& response) {
        impl->Serve(request, response);
      });
  impl_->server.Post(
      ".*", [impl = impl_.get()](const httplib::Request& request, httplib::Response& response) {
        impl->Echo(request, response);
      });
  // Binding here, not in the listener thread, makes the port known and lets a failure throw to the
  // caller. A failed fixed-port bind leaves `port` at 0 and the any-port call returns a negative
  // value, so one check covers both.
  if (options.port == 0) {
    impl_->port = impl_->server.bind_to_any_port(options.host);
  } else if (impl_->server.bind_to_port(options.host, options.port)) {
    impl_->port = options.port;
  }
  if (impl_->port <= 0) {
    throw std::runtime_error("hearth-serve: cannot listen on " + options.host + ":" +
                             std::to_string(options.port));
  }
  impl_->listener = std::thread([impl = impl_.get()] { impl->server.listen_after_bind(); });
  WaitUntilListening();
}

// stop() only reaches a server whose accept loop has begun, so Stop() must not come earlier.
void DevContentServer::WaitUntilListening() {
  const auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
  while (!impl_->server.is_running()) {
    if (std::chrono::steady_clock::now() > deadline) {
      Stop();
      throw std::runtime_error("hearth-serve: the server did not start listening");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

DevContentServer::~DevContentServer() {
  Stop();
}

int DevContentServer::port() const {
  return impl_->port;
}

std::string DevContentServer::BaseUrl() const {
  return "http://" + impl_->host + ":" + std::to_string(impl_->port);
}

void DevContentServer::SetOptions(const Options& options) {
  std::lock_guard lock(impl_->mutex);
  // The socket is already bound, so the old host and port outlast the replacement.
  const auto host = impl_->options.host;
  const auto port = impl_->options.port;
  impl_->options = options;
  impl_->options.host = host;
  impl_->options.port = port;
}

std::vector<DevContentServer::RequestRecord> DevContentServer::Requests() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->requests;
}

void DevContentServer::ClearRequests() {
  std::lock_guard lock(impl_->mutex);
  impl_->requests.clear();
}

void DevContentServer::Stop() {
  {
    // The flag goes up before the notify and the join; otherwise a handler asleep in Wait() would
    // keep its thread busy for its full delay. The joinable() test lets the destructor run after
    // an explicit Stop().
    std::lock_guard lock(impl_->mutex);
    impl_->stopping = true;
  }
  impl_->wake.notify_all();
  impl_->server.stop();
  if (impl_->listener.joinable()) impl_->listener.join();
}

}  // namespace hearth::tools
