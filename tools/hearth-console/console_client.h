#pragma once
// A connection to a game's live console (hearth --console PORT): sends one JSON request line and
// reads its reply line. The protocol is in docs/developing.md.
#include <optional>
#include <string>
#include <vector>

namespace hearth::tools {

struct ConsoleAnswer {
  bool ok = false;
  std::string output;
  std::string result;
  std::string error;
  std::vector<std::string> completions;
};

class ConsoleClient {
 public:
  ConsoleClient() = default;
  ~ConsoleClient();
  ConsoleClient(const ConsoleClient&) = delete;
  ConsoleClient& operator=(const ConsoleClient&) = delete;

  // Empty on success, else why the connection failed.
  std::string Connect(const std::string& host, int port);
  // nullopt when the connection broke (the reason in last_error()).
  std::optional<ConsoleAnswer> Evaluate(const std::string& code);
  std::optional<ConsoleAnswer> Complete(const std::string& text);
  const std::string& last_error() const { return error_; }

 private:
  std::optional<ConsoleAnswer> Ask(const char* op, const char* field, const std::string& value);

  int fd_ = -1;
  int next_id_ = 1;
  std::string buffer_;
  std::string error_;
};

}  // namespace hearth::tools
