/*
 * Carries one request from its options to a final status, headers, body and error. Configure turns
 * the request into curl options and registers the object itself as callback data, so it must stay
 * at the same address while curl runs it. During the transfer OnHeader and OnBody feed
 * TakeHeaderLine and TakeBodyPiece; afterwards Finish picks the error to report. RecordOutcome and
 * ReplayOutcome write and read the same list of fields, and a replay fills in the result without
 * curl. A null client_ means that no client has to be told when the transfer ends.
 */
#include "framework/http/http_transfer.h"

#include <curl/curl.h>
#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <charconv>

#include "engine/replay/recording.h"
#include "framework/http/http_client.h"

namespace hearth::framework {

namespace {

constexpr const char* kAllowedProtocols = "http,https,file";
// A redirect must not turn a web address into a local file read.
constexpr const char* kAllowedRedirectProtocols = "http,https";
constexpr long kTransferMaxRedirects = 10;

bool SameName(std::string_view a, std::string_view b) {
  // Both ends are given, so names of different lengths compare as different instead of reading
  // past the shorter one.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  });
}

std::string_view TrimView(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
    text.remove_prefix(1);
  }
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
    text.remove_suffix(1);
  }
  return text;
}

// Rounds up to whole seconds, the unit of curl's low-speed time: 1500 ms gives (1500 + 999) / 1000
// = 2. The minimum of 1 matters because 0 would turn the stall check off.
long Seconds(std::chrono::milliseconds duration) {
  return static_cast<long>(std::max<std::int64_t>(1, (duration.count() + 999) / 1000));
}

}  // namespace

void HttpTransfer::CurlDeleter::operator()(void* handle) const {
  curl_easy_cleanup(handle);
}
void HttpTransfer::HeaderListDeleter::operator()(curl_slist* list) const {
  curl_slist_free_all(list);
}

// The error buffer has the size libcurl demands and starts zeroed, so an empty first byte later
// tells Finish that libcurl left no message.
HttpTransfer::HttpTransfer(HttpClient& client, HttpRequest request, BodySink sink)
    : client_(&client),
      request_(std::move(request)),
      sink_(std::move(sink)),
      handle_(curl_easy_init()),
      error_buffer_(CURL_ERROR_SIZE, '\0') {}

HttpTransfer::~HttpTransfer() {
  // The destructor body runs before the members are destroyed, so the easy handle leaves the multi
  // handle before curl_easy_cleanup frees it.
  if (client_ != nullptr) client_->Remove(*this);
}

bool HttpTransfer::Configure() {
  CURL* curl = handle_.get();
  if (curl == nullptr) {
    finished_ = true;
    error_ = "cannot set up the transfer: no easy handle";
    return false;
  }
  for (const std::string& line : request_.headers) {
    curl_slist* grown = curl_slist_append(header_list_.get(), line.c_str());
    if (grown != nullptr) {
      // Appending to a list that is not empty returns the same head. Ownership is released first,
      // as reset alone would free the list that has just grown.
      header_list_.release();
      header_list_.reset(grown);
    }
  }
  CURLcode code = CURLE_OK;
  // Once an option is refused, the later ones are skipped, so `code` keeps the first failure for
  // the error text.
  auto set = [&](CURLoption option, auto value) {
    if (code == CURLE_OK) code = curl_easy_setopt(curl, option, value);
  };
  set(CURLOPT_URL, request_.url.c_str());
  set(CURLOPT_PRIVATE, static_cast<void*>(this));
  set(CURLOPT_ERRORBUFFER, error_buffer_.data());
  set(CURLOPT_NOSIGNAL, 1L);
  set(CURLOPT_PROTOCOLS_STR, kAllowedProtocols);
  set(CURLOPT_REDIR_PROTOCOLS_STR, kAllowedRedirectProtocols);
  set(CURLOPT_FOLLOWLOCATION, 1L);
  set(CURLOPT_MAXREDIRS, kTransferMaxRedirects);
  set(CURLOPT_WRITEFUNCTION, &HttpTransfer::OnBody);
  set(CURLOPT_WRITEDATA, static_cast<void*>(this));
  set(CURLOPT_HEADERFUNCTION, &HttpTransfer::OnHeader);
  set(CURLOPT_HEADERDATA, static_cast<void*>(this));
  set(CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request_.connect_timeout.count()));
  if (request_.timeout.count() > 0) {
    set(CURLOPT_TIMEOUT_MS, static_cast<long>(request_.timeout.count()));
  }
  // A limit of 1 byte per second makes curl give up when practically nothing arrives for the given
  // time, even if the whole transfer has no timeout.
  if (request_.stall_timeout.count() > 0) {
    set(CURLOPT_LOW_SPEED_LIMIT, 1L);
    set(CURLOPT_LOW_SPEED_TIME, Seconds(request_.stall_timeout));
  }
  // curl keeps a pointer to this list and does not copy it, which is why the transfer owns it as a
  // member.
  if (header_list_) set(CURLOPT_HTTPHEADER, header_list_.get());
  if (request_.range) set(CURLOPT_RANGE, request_.range->c_str());
  switch (request_.method) {
    case HttpMethod::Get:
      break;
    case HttpMethod::Head:
      set(CURLOPT_NOBODY, 1L);
      break;
    // curl reads the body straight from request_ without a copy, so it must not change while the
    // transfer runs. The explicit size lets it contain zero bytes.
    case HttpMethod::Post:
      set(CURLOPT_POST, 1L);
      set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request_.body.size()));
      set(CURLOPT_POSTFIELDS, reinterpret_cast<const char*>(request_.body.data()));
      break;
  }
  if (code != CURLE_OK) {
    finished_ = true;
    error_ = fmt::format("cannot set up the transfer: {}", curl_easy_strerror(code));
    return false;
  }
  return true;
}

std::optional<std::string> HttpTransfer::header(std::string_view name) const {
  // When a name occurs more than once, the first value received wins.
  for (const auto& [key, value] : headers_) {
    if (SameName(key, name)) return value;
  }
  return std::nullopt;
}

void HttpTransfer::Fail(std::string reason) {
  if (abort_reason_.empty()) abort_reason_ = std::move(reason);
}

void HttpTransfer::Cancel(std::string reason) {
  // A result that is already settled is not overwritten by a late cancel.
  if (finished_) return;
  if (client_ != nullptr) client_->Remove(*this);
  client_ = nullptr;
  finished_ = true;
  error_ = std::move(reason);
}

// Picks the most telling cause: the reason given through Fail, then an HTTP status of 400 and up,
// then curl's own code. A sink that refuses a 404 page causes a write error in curl, yet the error
// reads "HTTP 404 Not Found".
void HttpTransfer::Finish(int curl_code) {
  finished_ = true;
  long status = 0;
  curl_easy_getinfo(handle_.get(), CURLINFO_RESPONSE_CODE, &status);
  status_ = status;
  // An error status explains more than the write error of a sink that refused its error page.
  if (!abort_reason_.empty()) {
    error_ = abort_reason_;
  } else if (status_ >= 400) {
    error_ = fmt::format("HTTP {}", status_);
    if (!reason_phrase_.empty()) error_ += " " + reason_phrase_;
  } else if (curl_code != CURLE_OK) {
    const char* detail = error_buffer_.data();
    error_ = detail[0] != '\0' ? detail : curl_easy_strerror(static_cast<CURLcode>(curl_code));
  }
}

std::size_t HttpTransfer::OnBody(char* data, std::size_t size, std::size_t count, void* self) {
  auto* transfer = static_cast<HttpTransfer*>(self);
  const std::size_t length = size * count;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(data);
  // Anything short of `length` makes libcurl stop with a write error.
  return transfer->TakeBodyPiece({bytes, length}) ? length : 0;
}

bool HttpTransfer::TakeBodyPiece(std::span<const std::uint8_t> piece) {
  received_ += piece.size();
  // Kept before the sink or the size limit can refuse the piece, so the recording also holds the
  // bytes that led to a refusal.
  if (recording_id_ != 0)
    recorded_body_.append(reinterpret_cast<const char*>(piece.data()), piece.size());
  if (sink_) return sink_(*this, piece);
  // Reaching the limit exactly is allowed: with a limit of 100 and 60 bytes held, a piece of 40
  // fits and one of 41 fails. A sink returns above and is not bound by this limit.
  if (request_.max_body_bytes > 0 && body_.size() + piece.size() > request_.max_body_bytes) {
    Fail(fmt::format("response body larger than the limit of {} bytes", request_.max_body_bytes));
    return false;
  }
  body_.insert(body_.end(), piece.begin(), piece.end());
  return true;
}

std::size_t HttpTransfer::OnHeader(char* data, std::size_t size, std::size_t count, void* self) {
  auto* transfer = static_cast<HttpTransfer*>(self);
  const std::size_t length = size * count;
  transfer->TakeHeaderLine(std::string_view(data, length));
  return length;
}

// A status line starts a new response (after a redirect or "100 Continue"): only the final
// response's headers are kept.
void HttpTransfer::TakeHeaderLine(std::string_view line) {
  line = TrimView(line);
  if (line.starts_with("HTTP/")) {
    headers_.clear();
    reason_phrase_.clear();
    // "HTTP/1.1 206 Partial Content"
    const auto first_space = line.find(' ');
    if (first_space == std::string_view::npos) return;
    // For the line above, `rest` is "206 Partial Content", the code "206" and the phrase "Partial
    // Content". "HTTP/2 200" has no second space, so the code is all of `rest` and the phrase
    // stays empty.
    std::string_view rest = line.substr(first_space + 1);
    const auto second_space = rest.find(' ');
    const std::string_view code = rest.substr(0, second_space);
    long status = 0;
    std::from_chars(code.data(), code.data() + code.size(), status);
    // Set here and not just in Finish, so that a sink can already ask for the status when the
    // first body piece arrives.
    status_ = status;
    if (second_space != std::string_view::npos)
      reason_phrase_ = TrimView(rest.substr(second_space));
    return;
  }
  const auto colon = line.find(':');
  // Lines without a colon, such as the blank one that ends the headers, are ignored.
  if (colon == std::string_view::npos) return;
  headers_.emplace_back(TrimView(line.substr(0, colon)), TrimView(line.substr(colon + 1)));
}

// The order of the fields is a contract with ReplayOutcome: id, status, error, body, received
// count, reason phrase, then name and value pairs to the end.
void HttpTransfer::RecordOutcome(engine::Recording& recording) const {
  std::vector<engine::RecordField> fields = {recording_id_,
                                             std::int64_t{status_},
                                             error_,
                                             recorded_body_,
                                             static_cast<std::int64_t>(received_),
                                             reason_phrase_};
  for (const auto& [name, value] : headers_) fields.insert(fields.end(), {name, value});
  recording.Write(engine::RecordKind::HttpDone, std::move(fields));
}

void HttpTransfer::ReplayOutcome(engine::Recording& recording, const engine::RecordEntry& entry) {
  engine::RecordFields f = recording.Fields(entry);
  // Skips the id, which ReplayCompleted has already matched to this transfer.
  f.Int();
  status_ = static_cast<long>(f.Int());
  std::string error = f.Text();
  const std::string& body = f.Text();
  const auto received = static_cast<std::uint64_t>(f.Int());
  reason_phrase_ = f.Text();
  headers_.clear();
  while (!f.AtEnd()) {
    // Read in its own statement, because the order in which call arguments are evaluated is not
    // fixed and the name must come before its value.
    std::string name = f.Text();
    headers_.emplace_back(std::move(name), f.Text());
  }
  // The body goes to the sink in one piece; the sink decides as it did (a refusal it made then
  // is in the recorded error).
  if (!body.empty()) {
    const std::span<const std::uint8_t> piece(reinterpret_cast<const std::uint8_t*>(body.data()),
                                              body.size());
    if (sink_) {
      sink_(*this, piece);
    } else {
      body_.assign(piece.begin(), piece.end());
    }
  }
  // The recorded count and error are stored after the sink has run, so they are what remains.
  received_ = received;
  error_ = std::move(error);
  finished_ = true;
}

}  // namespace hearth::framework
