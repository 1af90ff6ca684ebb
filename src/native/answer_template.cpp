#include "native/answer_template.h"

#include <cctype>

namespace hearth::native {

namespace {

bool AllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (std::isdigit(static_cast<unsigned char>(c)) == 0) return false;
  }
  return true;
}

// The argument index between the braces of the placeholder at `offset`.
std::size_t IndexOf(std::string_view digits, std::size_t offset) {
  if (!AllDigits(digits))
    throw AnswerTemplateError("a placeholder is not an argument index at offset {}", offset);
  if (digits.size() > 2)
    throw AnswerTemplateError("a placeholder names an argument past 99 at offset {}", offset);
  return static_cast<std::size_t>(std::stoi(std::string(digits)));
}
}  // namespace

AnswerTemplate AnswerTemplate::Parse(std::string_view text) {
  AnswerTemplate result;
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    const bool doubled = i + 1 < text.size() && text[i + 1] == c;
    if ((c == '{' || c == '}') && doubled) {
      result.AddLiteral(std::string_view(&text[i], 1));
      i += 2;
      continue;
    }
    if (c == '}') throw AnswerTemplateError("a lone '}}' (write '}}}}') at offset {}", i);
    if (c != '{') {
      result.AddLiteral(text.substr(i, 1));
      ++i;
      continue;
    }
    const std::size_t close = text.find('}', i);
    if (close == std::string_view::npos)
      throw AnswerTemplateError("a placeholder is not closed at offset {}", i);
    result.AddArgument(IndexOf(text.substr(i + 1, close - i - 1), i));
    i = close + 1;
  }
  return result;
}

AnswerTemplate AnswerTemplate::Literal(std::string text) {
  AnswerTemplate result;
  result.AddLiteral(text);
  return result;
}

void AnswerTemplate::AddLiteral(std::string_view text) {
  if (parts_.empty() || parts_.back().is_argument) parts_.push_back({});
  parts_.back().literal += text;
}

void AnswerTemplate::AddArgument(std::size_t index) {
  parts_.push_back({{}, true, index});
}

std::string AnswerTemplate::Fill(const std::vector<std::string>& args) const {
  std::string out;
  for (const Part& part : parts_) {
    if (!part.is_argument) {
      out += part.literal;
    } else if (part.index < args.size()) {
      out += args[part.index];
    }
  }
  return out;
}

}  // namespace hearth::native
