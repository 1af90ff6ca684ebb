#include "host/services/xml_utility.h"

#include <algorithm>
#include <sstream>

namespace hearth {

namespace {
constexpr std::string_view kMalformed = "malformed XML at line ";
constexpr std::string_view kWrongRoot = "expected the document element '";

// 1-based line and column of a byte offset.
std::pair<std::size_t, std::size_t> LineAndColumn(std::string_view text, std::size_t offset) {
  offset = std::min(offset, text.size());
  const std::string_view before = text.substr(0, offset);
  const std::size_t line =
      1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
  const std::size_t last_newline = before.rfind('\n');
  const std::size_t column =
      last_newline == std::string_view::npos ? offset + 1 : offset - last_newline;
  return {line, column};
}
}  // namespace

bool XMLUtility::Load(std::string_view xml, pugi::xml_document& document, std::string& error) {
  const pugi::xml_parse_result result = document.load_buffer(xml.data(), xml.size());
  if (result) return true;
  const auto [line, column] = LineAndColumn(xml, static_cast<std::size_t>(result.offset));
  error = std::string(kMalformed) + std::to_string(line) + ", column " + std::to_string(column) +
          " (offset " + std::to_string(result.offset) + "): " + result.description();
  return false;
}

std::string XMLUtility::Save(const pugi::xml_document& document) {
  std::ostringstream out;
  document.save(out, "  ");
  return out.str();
}

bool XMLUtility::HasRoot(const pugi::xml_document& document, const std::string& expected,
                         std::string& error) {
  const pugi::xml_node root = document.document_element();
  if (root && expected == root.name()) return true;
  error = std::string(kWrongRoot) + expected + "', found '" + (root ? root.name() : "") + "'";
  return false;
}

}  // namespace hearth
