/*
 * Keeps the traceback apart from what(); Describe joins the two with a newline when there is one.
 */
#include "lua/error.h"

namespace hearth::lua {

Error::Error(const std::string& message, std::string traceback)
    : hearth::Error(message), traceback_(std::move(traceback)) {}

std::string Error::Describe() const {
  if (traceback_.empty()) return what();
  return std::string(what()) + "\n" + traceback_;
}

}  // namespace hearth::lua
