#pragma once
// One answer text of the native SDK read as fields: split at every comma (there is no
// escaping), with keyed values read as the element right after the first element equal to the
// key, searching all elements from the start, values included.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hearth {

class AnswerFields {
 public:
  explicit AnswerFields(std::string_view text);

  // Field 0; an empty answer has one empty field.
  const std::string& First() const { return fields_.front(); }
  std::optional<std::string> Field(std::size_t index) const;
  // The value of `key`; none when the key is absent or the last element.
  std::optional<std::string> Value(std::string_view key) const;
  std::size_t size() const { return fields_.size(); }

  // A decimal integer (optional sign, surrounding blanks allowed) within 32 bits, or none.
  static std::optional<int> ParseInt(std::string_view text);

 private:
  std::vector<std::string> fields_;
};

}  // namespace hearth
