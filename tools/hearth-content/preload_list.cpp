#include "hearth-content/preload_list.h"

#include <set>

#include "hearth-content/build_config.h"

namespace hearth::tools {

namespace {
// An empty file would read as one empty name, which never loads.
}  // namespace

std::string PreloadList::Compose(const std::vector<std::string>& names) {
  if (names.empty())
    throw BuildError("preload list: nothing to preload (no game scripts under Lua/)");
  std::set<std::string> seen;
  std::string text;
  for (const std::string& name : names) {
    if (name.empty()) throw BuildError("preload list: empty asset name");
    if (name.find_first_of("\r\n") != std::string::npos)
      throw BuildError("preload list: asset name with a line break: {}", name);
    if (!seen.insert(name).second) throw BuildError("preload list: asset listed twice: {}", name);
    if (!text.empty()) text.push_back('\n');
    text += name;
  }
  return text;
}

}  // namespace hearth::tools
