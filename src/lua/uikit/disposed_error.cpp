#include "lua/uikit/disposed_error.h"

namespace hearth::lua::uikit {

namespace {
constexpr const char* kDisposedPrefix = "attempt to use a disposed ";
}

DisposedError::DisposedError(const std::string& class_name)
    : std::runtime_error(kDisposedPrefix + class_name) {}

}  // namespace hearth::lua::uikit
