#include "lua/destroyed_error.h"

namespace hearth::lua {

namespace {
constexpr const char* kDestroyedPrefix = "attempt to use a destroyed ";
}

DestroyedError::DestroyedError(const std::string& class_name)
    : std::runtime_error(kDestroyedPrefix + class_name) {}

}  // namespace hearth::lua
