#include "host/sdk/answer_fields.h"

#include <charconv>

namespace hearth {

namespace {
constexpr std::string_view kBlanks = " \t\r\n";
}

AnswerFields::AnswerFields(std::string_view text) {
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = text.find(',', start);
    fields_.emplace_back(text.substr(start, comma - start));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
}

std::optional<std::string> AnswerFields::Field(std::size_t index) const {
  if (index >= fields_.size()) return std::nullopt;
  return fields_[index];
}

std::optional<std::string> AnswerFields::Value(std::string_view key) const {
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    if (fields_[i] == key) return Field(i + 1);
  }
  return std::nullopt;
}

std::optional<int> AnswerFields::ParseInt(std::string_view text) {
  const std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return std::nullopt;
  text = text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
  if (text.front() == '+') text.remove_prefix(1);
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace hearth
