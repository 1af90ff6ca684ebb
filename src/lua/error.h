#pragma once
// The exception that carries a Lua error into C++: the Lua message and, when the error was
// raised while running Lua code, the traceback of the Lua stack at that moment.
#include <string>

#include "engine/error.h"

namespace hearth::lua {

class Error : public hearth::Error {
 public:
  explicit Error(const std::string& message, std::string traceback = {});

  const char* message() const { return what(); }
  const std::string& traceback() const { return traceback_; }
  // Message and traceback, for logs.
  std::string Describe() const;

 private:
  std::string traceback_;
};

}  // namespace hearth::lua
