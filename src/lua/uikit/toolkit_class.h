#pragma once
// The registration every toolkit object class shares: its base, IsNull (true once the object
// is disposed or gone), == (the same object) and tostring ("UiButton: name" or
// "UiButton (disposed)").
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/engine.h"
#include "lua/class.h"
#include "lua/uikit/ui_object_stack.h"
#include "lua/value.h"
#include "uikit/stage.h"

namespace hearth::lua::uikit {

// What tostring gives scripts for a disposed toolkit object; part of the script interface.
inline constexpr const char* kDisposedSuffix = " (disposed)";

template <class T, class B = void>
lua::Class<T> ToolkitClass(State& state, std::string_view name, std::string_view description) {
  using Handle = hearth::uikit::UiHandle<T>;
  lua::Class<T> cls(state, name, description);
  if constexpr (!std::is_void_v<B>) cls.template Base<B>();
  cls.Method(
         "IsNull", [](const Handle& object) { return !object.alive(); },
         "true once the object is disposed or gone")
      .Meta(
          "__eq",
          [](const Handle& a, const Handle& b) {
            auto object = a.weak().lock();
            return object != nullptr && object == b.weak().lock();
          },
          "the same object")
      .Meta(
          "__eq", [](const Handle&, const Value&) { return false; },
          "never a value of another type")
      .Meta(
          "__eq", [](const Value&, const Handle&) { return false; },
          "never a value of another type")
      .Meta(
          "__tostring",
          [class_name = std::string(name)](const Handle& object) {
            auto live = object.get();
            return live ? class_name + ": " + live->name() : class_name + kDisposedSuffix;
          },
          "the class and the object's name");
  return cls;
}

// `T()` and `T.New()` from scripts: a new object, kept by the stage until it joins a
// container and is disposed there.
template <class T>
void AddConstructor(lua::Class<T>& cls, engine::Engine& engine) {
  cls.Constructor(
      [&engine] {
        auto object = std::make_shared<T>();
        hearth::uikit::Stage::Of(engine).KeepLoose(object);
        return object;
      },
      "a new object, alive until it joins a container and is disposed");
}

}  // namespace hearth::lua::uikit
