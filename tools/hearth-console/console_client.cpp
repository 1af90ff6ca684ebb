/*
 * Talks to a live console over a TCP socket, one JSON line out and one JSON line back. Connect
 * opens the socket and has to succeed before a request is made. Evaluate and Complete differ only
 * in the operation and field they hand to Ask, which blocks until a whole reply line is in. Bytes
 * after that line stay in buffer_ for the next call, and a failed call leaves its reason in
 * error_.
 */
#include "hearth-console/console_client.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace hearth::tools {

namespace {
constexpr std::size_t kClientMaxReply = 16u << 20;
}

ConsoleClient::~ConsoleClient() {
  if (fd_ >= 0) ::close(fd_);
}

std::string ConsoleClient::Connect(const std::string& host, int port) {
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  // The hints limit the lookup to IPv4 stream addresses, and only the first one found is tried.
  if (int rc = ::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found); rc != 0) {
    return "cannot resolve " + host + ": " + gai_strerror(rc);
  }
  fd_ = ::socket(found->ai_family, found->ai_socktype | SOCK_CLOEXEC, found->ai_protocol);
  // A failed socket call skips connect and takes the same error path through rc = -1.
  const int rc = fd_ < 0 ? -1 : ::connect(fd_, found->ai_addr, found->ai_addrlen);
  ::freeaddrinfo(found);
  if (rc != 0) {
    return "cannot connect to " + host + ":" + std::to_string(port) + ": " + std::strerror(errno);
  }
  return {};
}

std::optional<ConsoleAnswer> ConsoleClient::Evaluate(const std::string& code) {
  return Ask("eval", "code", code);
}

std::optional<ConsoleAnswer> ConsoleClient::Complete(const std::string& text) {
  return Ask("complete", "text", text);
}

std::optional<ConsoleAnswer> ConsoleClient::Ask(const char* op, const char* field,
                                                const std::string& value) {
  const int id = next_id_++;
  rapidjson::StringBuffer request;
  {
    rapidjson::Writer<rapidjson::StringBuffer> w(request);
    w.StartObject();
    w.Key("id");
    w.Int(id);
    w.Key("op");
    w.String(op);
    w.Key(field);
    // JSON escapes a newline inside the value, so code of several lines still goes out as one
    // request line.
    w.String(value.data(), static_cast<rapidjson::SizeType>(value.size()));
    w.EndObject();
  }
  std::string line(request.GetString(), request.GetSize());
  line += '\n';
  for (std::size_t sent = 0; sent < line.size();) {
    // MSG_NOSIGNAL makes a write to a closed peer return an error; without it SIGPIPE would by
    // default end the process. send may take just part of the line, hence the running offset.
    const ssize_t n = ::send(fd_, line.data() + sent, line.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error_ = "the game closed the console connection";
      return std::nullopt;
    }
    sent += static_cast<std::size_t>(n);
  }
  std::size_t newline;
  while ((newline = buffer_.find('\n')) == std::string::npos) {
    char chunk[8192];
    const ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
    if (n < 0 && errno == EINTR) continue;
    // A return of 0 means the peer closed. The size test ends the wait for a line that goes on
    // growing without a newline.
    if (n <= 0 || buffer_.size() > kClientMaxReply) {
      error_ = "the game closed the console connection";
      return std::nullopt;
    }
    buffer_.append(chunk, static_cast<std::size_t>(n));
  }
  const std::string reply = buffer_.substr(0, newline);
  buffer_.erase(0, newline + 1);
  rapidjson::Document document;
  document.Parse(reply.data(), reply.size());
  if (document.HasParseError() || !document.IsObject()) {
    error_ = "the game sent a reply that is not JSON";
    return std::nullopt;
  }
  ConsoleAnswer answer;
  // A field that is missing or not a string reads as empty.
  const auto text = [&](const char* key) {
    auto m = document.FindMember(key);
    return m != document.MemberEnd() && m->value.IsString()
               ? std::string(m->value.GetString(), m->value.GetStringLength())
               : std::string();
  };
  auto ok = document.FindMember("ok");
  answer.ok = ok != document.MemberEnd() && ok->value.IsBool() && ok->value.GetBool();
  answer.output = text("output");
  answer.result = text("result");
  answer.error = text("error");
  if (auto c = document.FindMember("completions");
      c != document.MemberEnd() && c->value.IsArray()) {
    for (const auto& item : c->value.GetArray()) {
      if (item.IsString()) answer.completions.emplace_back(item.GetString());
    }
  }
  return answer;
}

}  // namespace hearth::tools
