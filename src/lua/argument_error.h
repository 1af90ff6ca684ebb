#pragma once
// Thrown by argument conversions; the boundary turns it into Lua's standard
// "bad argument #n to 'f' (...)" once every C++ object of the call is gone.
#include <exception>

namespace hearth::lua {

class ArgumentError : public std::exception {
 public:
  // `text` must outlive the call: a literal or a class name owned by the state.
  ArgumentError(int index, const char* text, bool type_error = true)
      : index_(index), text_(text), type_error_(type_error) {}

  int index() const { return index_; }
  // The expected type (type errors) or the whole reason (other argument errors).
  const char* text() const { return text_; }
  bool type_error() const { return type_error_; }
  const char* what() const noexcept override { return text_; }

 private:
  int index_;
  const char* text_;
  bool type_error_;
};

}  // namespace hearth::lua
