/*
 * Builds the message from the class name, for example "attempt to use a destroyed Camera".
 */
#include "lua/destroyed_error.h"

namespace hearth::lua {

DestroyedError::DestroyedError(const std::string& class_name)
    : hearth::Error("attempt to use a destroyed {}", class_name) {}

}  // namespace hearth::lua
