#pragma once
// Pieces shared by the value-type bindings: their text form and an == that compares within a
// tolerance, as scripts expect of positions computed in floating point.
#include <cstdio>
#include <initializer_list>
#include <string>

#include "lua/class.h"
#include "lua/value.h"

namespace hearth::lua::platform {

// "(1.00, 2.00, 3.00)" with the given number of decimals.
inline std::string FormatComponents(std::initializer_list<float> components, int decimals) {
  std::string text = "(";
  char buffer[64];
  bool first = true;
  for (float component : components) {
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, static_cast<double>(component));
    text += (first ? "" : ", ") + std::string(buffer);
    first = false;
  }
  return text + ")";
}

// __eq through `equal`; a value of another type is never equal (and raises nothing).
inline constexpr const char* kOtherType = "false against a value of another type";

template <class T, class F>
void AddEquality(Class<T>& cls, F equal, std::string_view description) {
  cls.Meta("__eq", equal, description)
      .Meta(
          "__eq", [](const T&, const Value&) { return false; }, kOtherType)
      .Meta(
          "__eq", [](const Value&, const T&) { return false; }, kOtherType);
}

}  // namespace hearth::lua::platform
