#pragma once
// The engine's tag table: the built-in tags and those a project defines. Scene objects carry
// any tag text; the table is what a game checks names against.
#include <string>
#include <string_view>
#include <vector>

namespace hearth::engine {

class Tags {
 public:
  static constexpr const char* kUntagged = "Untagged";
  Tags();
  // Adds a tag; false for an empty name or one already there.
  bool Define(std::string name);
  bool Has(std::string_view name) const;
  // Built-ins first, then in the order defined.
  const std::vector<std::string>& names() const { return names_; }

 private:
  std::vector<std::string> names_;
};

}  // namespace hearth::engine
