#include "host/sdk/sdk_call_argument.h"

#include <charconv>

namespace hearth {

namespace {
constexpr const char* kTrue = "true";
constexpr const char* kFalse = "false";

std::string NumberText(double value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}
}  // namespace

std::string SdkCallArgument::Text() const {
  struct Visitor {
    std::string operator()(std::monostate) const {
      throw SdkCallError("an SDK call argument is none and has no text");
    }
    std::string operator()(const std::string& text) const { return text; }
    std::string operator()(std::int64_t value) const { return std::to_string(value); }
    std::string operator()(double value) const { return NumberText(value); }
    std::string operator()(bool value) const { return value ? kTrue : kFalse; }
  };
  return std::visit(Visitor{}, value_);
}

}  // namespace hearth
