/*
 * Streams profile frames into a JSON trace file as they arrive. Open writes the start of the
 * document, Write appends one entry per event of a frame, and Close adds the ending that makes the
 * JSON complete.
 */
#include "host/devtools/profile_trace.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstring>

namespace hearth::devtools {

namespace {
// Names are the scopes' literals; escaped all the same so the file stays JSON.
std::string TraceEscaped(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      out += fmt::format("\\u{:04x}", static_cast<int>(c));
    } else {
      out += c;
    }
  }
  return out;
}
}  // namespace

ProfileTrace::~ProfileTrace() {
  Close();
}

Result<> ProfileTrace::Open(const std::string& path) {
  file_ = std::fopen(path.c_str(), "w");
  if (file_ == nullptr) return Fail("cannot write the profile {}: {}", path, std::strerror(errno));
  path_ = path;
  std::fputs("{\"displayTimeUnit\":\"ms\",\"traceEvents\":[\n", file_);
  // These two entries end without a comma, so each later event can start with one and no trailing
  // comma is left at Close.
  std::fputs(R"({"name":"process_name","ph":"M","pid":1,"tid":1,"args":{"name":"hearth"}},)"
             "\n"
             R"({"name":"thread_name","ph":"M","pid":1,"tid":1,"args":{"name":"main"}})",
             file_);
  first_ = false;
  return Ok();
}

// Needs an open file, which Write checks. A start of 1234567 ns is written as 1234.567.
void ProfileTrace::Event(const char* name, const char* category, std::int64_t start_ns,
                         std::int64_t duration_ns, std::int64_t frame) {
  // Microseconds with three decimals: the trace format's unit, to the nanosecond.
  fmt::print(file_,
             ",\n{{\"name\":\"{}\",\"cat\":\"{}\",\"ph\":\"X\",\"ts\":{:.3f},\"dur\":{:.3f},"
             "\"pid\":1,\"tid\":1,\"args\":{{\"frame\":{}}}}}",
             TraceEscaped(name), TraceEscaped(category), static_cast<double>(start_ns) / 1000.0,
             static_cast<double>(duration_ns) / 1000.0, frame);
}

void ProfileTrace::Write(const engine::ProfileFrame& frame) {
  if (file_ == nullptr) return;
  for (const auto& event : frame.events) {
    Event(event.name, event.category, event.start_ns, event.duration_ns, frame.number);
  }
  ++frames_;
}

void ProfileTrace::Close() {
  if (file_ == nullptr) return;
  std::fputs("\n]}\n", file_);
  std::fclose(file_);
  // Makes a second Close do nothing and later Write calls drop their frames uncounted.
  file_ = nullptr;
}

}  // namespace hearth::devtools
