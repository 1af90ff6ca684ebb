/*
 * Builds the error's message by putting class_name into a fixed format text.
 */
#include "lua/uikit/disposed_error.h"

namespace hearth::lua::uikit {

DisposedError::DisposedError(const std::string& class_name)
    : hearth::Error("attempt to use a disposed {}", class_name) {}

}  // namespace hearth::lua::uikit
