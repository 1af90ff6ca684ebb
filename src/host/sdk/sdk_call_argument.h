#pragma once
// One value of an outgoing SDK call, held until the call turns it into the text the native
// method receives: texts as they are, integers in decimal, numbers in their shortest form,
// booleans as "true"/"false". None has no text and fails the call.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <variant>

namespace hearth {

// A call argument without a text form.
class SdkCallError : public std::invalid_argument {
 public:
  explicit SdkCallError(const std::string& what) : std::invalid_argument(what) {}
};

class SdkCallArgument {
 public:
  SdkCallArgument() = default;  // none
  SdkCallArgument(std::nullptr_t) {}
  SdkCallArgument(const char* text) : value_(std::string(text)) {}
  SdkCallArgument(std::string text) : value_(std::move(text)) {}
  SdkCallArgument(bool value) : value_(value) {}
  SdkCallArgument(double value) : value_(value) {}
  template <class I>
  requires(std::is_integral_v<I> && !std::is_same_v<I, bool>) SdkCallArgument(I value)
      : value_(static_cast<std::int64_t>(value)) {}

  bool IsNone() const { return std::holds_alternative<std::monostate>(value_); }
  // Throws SdkCallError for none.
  std::string Text() const;

 private:
  std::variant<std::monostate, std::string, std::int64_t, double, bool> value_;
};

}  // namespace hearth
