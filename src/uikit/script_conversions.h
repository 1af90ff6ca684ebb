#pragma once
// Scripts reach toolkit objects only through the conversions of lua/uikit/ui_object_stack.h,
// which hold objects weakly. They are declared here, with the toolkit's base class, so that a
// file converting a toolkit object without that header fails to compile instead of quietly
// converting it another way.
#include <memory>
#include <type_traits>

#include "lua/fwd.h"

namespace hearth::uikit {

class UiObject;
template <class T>
class UiHandle;

template <class T>
concept ScriptObject = std::is_base_of_v<UiObject, std::remove_const_t<T>>;

}  // namespace hearth::uikit

namespace hearth::lua {

template <class T>
requires hearth::uikit::ScriptObject<T>
struct Stack<T>;

template <class T>
requires hearth::uikit::ScriptObject<T>
struct Stack<std::shared_ptr<T>>;

template <class T>
struct Stack<hearth::uikit::UiHandle<T>>;

}  // namespace hearth::lua
