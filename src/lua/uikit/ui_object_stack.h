#pragma once
// How toolkit objects cross into Lua. A script never owns a toolkit object: its userdata holds
// a weak reference, so an object that its container disposed or let go reads as gone (IsNull)
// and raises "attempt to use a disposed <Class>" when a binding uses it. An object handed to a
// script as a std::shared_ptr while it sits in no container is kept by the stage until it joins
// one or is disposed. An object arrives as its most derived registered class, one userdata per
// live object.
//
// Every file that converts toolkit objects (bindings taking or returning them, Value::As,
// Table::Get, ...) includes this header, so that all of them follow these rules (T&, T*,
// std::shared_ptr<T> and uikit::UiHandle<T>); without it such a file does not compile. A toolkit
// class registered outside this folder that scripts pass as a pointer also declares:
//   template <> struct lua::Stack<MyObject*> : lua::uikit::PointerStack<MyObject> {};
#include <memory>
#include <type_traits>

#include "lua/stack.h"
#include "uikit/ui_button.h"
#include "uikit/ui_graph.h"
#include "uikit/ui_handle.h"
#include "uikit/ui_image.h"
#include "uikit/ui_list.h"
#include "uikit/ui_loader.h"
#include "uikit/ui_object.h"
#include "uikit/ui_progress_bar.h"
#include "uikit/ui_root.h"
#include "uikit/ui_text_field.h"

namespace hearth::uikit {
class Stage;
}

namespace hearth::lua::uikit {

using hearth::uikit::UiObject;

template <class T>
concept ToolkitObject = hearth::uikit::ScriptObject<T>;

// The stage that keeps loose objects for the scripts of this state.
void SetStage(lua_State* L, hearth::uikit::Stage* stage);

// Pushes object (nil for none) as its most derived registered class, at least `static_class`.
void PushObject(lua_State* L, const std::shared_ptr<UiObject>& object,
                detail::ClassInfo& static_class, bool keep_loose);
// The live object at index as a `target`; nil gives nullptr where `nil_allowed`. Anything but
// such an object throws ArgumentError; a disposed or freed one throws DisposedError.
std::shared_ptr<UiObject> ReadObject(lua_State* L, int index, detail::ClassInfo& target,
                                     bool nil_allowed);
// The weak reference at index, also for a disposed object (empty for nil).
std::weak_ptr<UiObject> ReadWeak(lua_State* L, int index, detail::ClassInfo& target);
int ScoreObject(lua_State* L, int index, detail::ClassInfo& target, bool nil_allowed);

template <class T>
std::shared_ptr<T> Downcast(std::shared_ptr<UiObject> object, int index,
                            detail::ClassInfo& target) {
  if (!object) return nullptr;
  auto cast = std::dynamic_pointer_cast<T>(std::move(object));
  if (!cast) throw ArgumentError(index, target.name.c_str());
  return cast;
}

// An object argument: keeps the object alive for the whole call and converts to T&.
template <class T>
class Pinned {
 public:
  explicit Pinned(std::shared_ptr<T> object) : object_(std::move(object)) {}
  operator T&() const { return *object_; }  // NOLINT: converts for the bound function
  T& operator*() const { return *object_; }

 private:
  std::shared_ptr<T> object_;
};

// An optional object argument; converts to T* (nullptr for nil).
template <class T>
class PinnedPointer {
 public:
  explicit PinnedPointer(std::shared_ptr<T> object) : object_(std::move(object)) {}
  operator T*() const { return object_.get(); }  // NOLINT: converts for the bound function

 private:
  std::shared_ptr<T> object_;
};

template <class T>
std::shared_ptr<UiObject> SharedOf(const T& object) {
  auto shared = const_cast<T&>(object).weak_from_this().lock();
  if (!shared) detail::ThrowNotShared(typeid(T).name());
  return shared;
}

template <class T>
struct ObjectStack {
  static constexpr bool kBoundClass = true;
  static detail::ClassInfo& Info(lua_State* L) { return detail::Registry::Of(L).Info<T>(); }
  static Pinned<T> Get(lua_State* L, int index) {
    return Pinned<T>(Downcast<T>(ReadObject(L, index, Info(L), false), index, Info(L)));
  }
  static int Score(lua_State* L, int index) { return ScoreObject(L, index, Info(L), false); }
  static const char* Name(detail::Registry& registry) { return registry.Info<T>().name.c_str(); }
  static void PushRef(lua_State* L, const T& object) {
    PushObject(L, SharedOf(object), Info(L), false);
  }
  static void PushShared(lua_State* L, std::shared_ptr<T> object) {
    PushObject(L, std::move(object), Info(L), true);
  }
};

template <class T>
struct PointerStack {
  static constexpr bool kNilDefault = true;
  static void Push(lua_State* L, const T* object) {
    if (object == nullptr) return lua_pushnil(L);
    PushObject(L, SharedOf(*object), ObjectStack<T>::Info(L), false);
  }
  static PinnedPointer<T> Get(lua_State* L, int index) {
    detail::ClassInfo& info = ObjectStack<T>::Info(L);
    return PinnedPointer<T>(Downcast<T>(ReadObject(L, index, info, true), index, info));
  }
  static int Score(lua_State* L, int index) {
    return ScoreObject(L, index, ObjectStack<T>::Info(L), true);
  }
  static const char* Name(detail::Registry& registry) { return registry.Info<T>().name.c_str(); }
};

template <class T>
struct SharedStack {
  using Object = std::remove_const_t<T>;
  static constexpr bool kNilDefault = true;
  static void Push(lua_State* L, const std::shared_ptr<T>& object) {
    PushObject(L, std::const_pointer_cast<Object>(object), ObjectStack<Object>::Info(L), true);
  }
  static std::shared_ptr<T> Get(lua_State* L, int index) {
    detail::ClassInfo& info = ObjectStack<Object>::Info(L);
    return Downcast<Object>(ReadObject(L, index, info, true), index, info);
  }
  static int Score(lua_State* L, int index) {
    return ScoreObject(L, index, ObjectStack<Object>::Info(L), true);
  }
  static const char* Name(detail::Registry& registry) {
    return registry.Info<Object>().name.c_str();
  }
};

// A handle argument arrives for a disposed object too, and then reports null.
template <class T>
struct HandleStack {
  using Object = std::remove_const_t<T>;
  static constexpr bool kNilDefault = true;
  static void Push(lua_State* L, const hearth::uikit::UiHandle<T>& handle) {
    PushObject(L, std::const_pointer_cast<Object>(handle.get()), ObjectStack<Object>::Info(L),
               false);
  }
  static hearth::uikit::UiHandle<T> Get(lua_State* L, int index) {
    auto object = ReadWeak(L, index, ObjectStack<Object>::Info(L)).lock();
    return hearth::uikit::UiHandle<T>(std::dynamic_pointer_cast<Object>(object));
  }
  static int Score(lua_State* L, int index) {
    return ScoreObject(L, index, ObjectStack<Object>::Info(L), true);
  }
  static const char* Name(detail::Registry& registry) {
    return registry.Info<Object>().name.c_str();
  }
};

}  // namespace hearth::lua::uikit

namespace hearth::lua {

template <class T>
requires hearth::uikit::ScriptObject<T>
struct Stack<T> : uikit::ObjectStack<T> {
};

template <class T>
requires hearth::uikit::ScriptObject<T>
struct Stack<std::shared_ptr<T>> : uikit::SharedStack<T> {
};

template <class T>
struct Stack<hearth::uikit::UiHandle<T>> : uikit::HandleStack<T> {};

template <>
struct Stack<hearth::uikit::UiObject*> : uikit::PointerStack<hearth::uikit::UiObject> {};
template <>
struct Stack<hearth::uikit::UiComponent*> : uikit::PointerStack<hearth::uikit::UiComponent> {};
template <>
struct Stack<hearth::uikit::UiButton*> : uikit::PointerStack<hearth::uikit::UiButton> {};
template <>
struct Stack<hearth::uikit::UiTextField*> : uikit::PointerStack<hearth::uikit::UiTextField> {};
template <>
struct Stack<hearth::uikit::UiProgressBar*> : uikit::PointerStack<hearth::uikit::UiProgressBar> {};
template <>
struct Stack<hearth::uikit::UiLoader*> : uikit::PointerStack<hearth::uikit::UiLoader> {};
template <>
struct Stack<hearth::uikit::UiImage*> : uikit::PointerStack<hearth::uikit::UiImage> {};
template <>
struct Stack<hearth::uikit::UiGraph*> : uikit::PointerStack<hearth::uikit::UiGraph> {};
template <>
struct Stack<hearth::uikit::UiList*> : uikit::PointerStack<hearth::uikit::UiList> {};
template <>
struct Stack<hearth::uikit::UiRoot*> : uikit::PointerStack<hearth::uikit::UiRoot> {};

}  // namespace hearth::lua
