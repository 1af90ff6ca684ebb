#pragma once
// Renders what a state's registry knows (classes and their members, enumerations, modules,
// global functions) as the Markdown of the script API reference.
#include <string>

#include "lua/fwd.h"

namespace hearth::lua {

// Classes by name, then enumerations, modules and global functions in registration order.
std::string ApiMarkdown(detail::Registry& registry);

}  // namespace hearth::lua
