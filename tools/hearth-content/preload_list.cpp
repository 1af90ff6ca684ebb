/*
 * Joins asset names into one text, in the caller's order, and throws on the first name that would
 * break the one-name-per-line form.
 */
#include "hearth-content/preload_list.h"

#include <set>

#include "hearth-content/build_config.h"

namespace hearth::tools {

namespace {
constexpr const char* kEmptyName = "preload list: empty asset name";
constexpr const char* kLineBreak = "preload list: asset name with a line break: ";
constexpr const char* kListedTwice = "preload list: asset listed twice: ";
// An empty file would read as one empty name, which never loads.
constexpr const char* kNothing = "preload list: nothing to preload (no game scripts under Lua/)";
}  // namespace

std::string PreloadList::Compose(const std::vector<std::string>& names) {
  if (names.empty()) throw BuildError(kNothing);
  std::set<std::string> seen;
  std::string text;
  for (const std::string& name : names) {
    if (name.empty()) throw BuildError(kEmptyName);
    if (name.find_first_of("\r\n") != std::string::npos) throw BuildError(kLineBreak + name);
    if (!seen.insert(name).second) throw BuildError(kListedTwice + name);
    // The separator goes before each name but the first, so {"a", "b"} gives "a\nb". Testing
    // `text` works because empty names were refused above.
    if (!text.empty()) text.push_back('\n');
    text += name;
  }
  return text;
}

}  // namespace hearth::tools
