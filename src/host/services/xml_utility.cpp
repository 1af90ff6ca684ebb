/*
 * Holds the part of the XML serializer that does not depend on the record type: parsing with a
 * readable error position, writing a document to text and checking its document element. The
 * header's templates call these around their field-by-field work.
 */
#include "host/services/xml_utility.h"

#include <fmt/format.h>

#include <algorithm>
#include <sstream>

namespace hearth {

namespace {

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

Result<> XMLUtility::Load(std::string_view xml, pugi::xml_document& document) {
  // load_buffer parses a copy of the text, so xml need not outlive the document.
  const pugi::xml_parse_result result = document.load_buffer(xml.data(), xml.size());
  if (result) return Ok();
  const auto [line, column] = LineAndColumn(xml, static_cast<std::size_t>(result.offset));
  return Fail("malformed XML at line {}, column {} (offset {}): {}", line, column, result.offset,
              result.description());
}

std::string XMLUtility::Save(const pugi::xml_document& document) {
  std::ostringstream out;
  document.save(out, "  ");
  return out.str();
}

Result<> XMLUtility::HasRoot(const pugi::xml_document& document, const std::string& expected) {
  const pugi::xml_node root = document.document_element();
  // A document without any element yields a null node, which fails here and is reported as found
  // ''.
  if (root && expected == root.name()) return Ok();
  return Fail("expected the document element '{}', found '{}'", expected, root ? root.name() : "");
}

}  // namespace hearth
