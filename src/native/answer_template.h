#pragma once
// A text of the simulated SDK's script with placeholders for the call's arguments: "{0}" is the
// first argument, "{1}" the second, and so on; "{{" and "}}" stand for single braces. A
// placeholder past the last argument becomes the empty text.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/error.h"

namespace hearth::native {

// A malformed template; the message says what is wrong and where.
class AnswerTemplateError : public Error {
 public:
  using Error::Error;
};

class AnswerTemplate {
 public:
  // The highest argument index a placeholder may name.
  static constexpr std::size_t kMaxIndex = 99;

  AnswerTemplate() = default;
  // Throws AnswerTemplateError.
  static AnswerTemplate Parse(std::string_view text);
  // A text taken as it is, braces included.
  static AnswerTemplate Literal(std::string text);

  std::string Fill(const std::vector<std::string>& args) const;

 private:
  struct Part {
    std::string literal;
    bool is_argument = false;
    std::size_t index = 0;
  };
  void AddLiteral(std::string_view text);
  void AddArgument(std::size_t index);
  std::vector<Part> parts_;
};

}  // namespace hearth::native
