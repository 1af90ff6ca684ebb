#pragma once
// Builders that expose C++ classes to Lua. A class becomes a global table under its exact name
// holding its statics and constructor (`Name(...)` or `Name.New(...)`); its objects carry the
// instance methods (`obj:Method()`), properties and fields (`obj.Field`).
//
//   lua::Class<UILuaData>(state, "UILuaData", "Binding record of a window")
//       .Constructor<std::string>({"fn"}, "a record for the script module fn")
//       .Field("fn", &UILuaData::fn)
//       .Field("userData", &UILuaData::userData);
//   lua::Class<UILogic>(state, "UILogic")
//       .Method("CreateTimer", &CreateTimer, {"deley", "cycle", "handler(id)"}, "adds a timer");
//
// A braced list names the script-facing parameters of a callable (a method's object is none of
// them), and the reference shows `obj:CreateTimer(deley: integer, cycle: integer, handler:
// function(id)) → integer`. A name may carry what its value is called with ("handler(id)") and the
// default applied when the argument is left out ("dispose = false"). The count of names must
// match the callable's parameters, checked at compile time.
//
// Several registrations under one name are overloads, chosen by argument count and types.
#include <concepts>
#include <cstddef>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "lua/binding.h"
#include "lua/registry.h"
#include "lua/stack.h"
#include "lua/state.h"

namespace hearth::lua {

// Picks one of several C++ overloads: Resolve<int(int)>(&T::Add), Resolve<void() const>(&T::F),
// Resolve<int(int)>(&FreeFunction).
template <class Sig, class C>
constexpr auto Resolve(Sig C::*member) -> Sig C::* {
  return member;
}
template <class Sig>
constexpr Sig* Resolve(Sig* function) {
  return function;
}

namespace detail {
template <class F>
concept NotText = !std::is_convertible_v<F, std::string_view>;

// A braced list of parameter names: {"deley", "cycle", "handler"}.
template <std::size_t N>
using Names = const char* const (&)[N];

template <std::size_t N>
std::vector<std::string> NameList(Names<N> names) {
  return {std::begin(names), std::end(names)};
}

template <class T, class F>
BoundFunction BindAny(F function) {
  if constexpr (std::is_member_function_pointer_v<F>) {
    return BindMember<T>(function);
  } else {
    return BindFunction(std::move(function));
  }
}
}  // namespace detail

template <class T>
class Class {
 public:
  Class(State& state, std::string_view name, std::string_view description = {})
      : registry_(&state.registry()), info_(&registry_->Info<T>()) {
    registry_->Name(*info_, name, description);
  }

  // A constructor from the given argument types (records become shared objects, value types
  // copies).
  template <class... A>
  Class& Constructor(std::string_view description = {}) {
    return AddTypedConstructor<A...>({}, description);
  }
  template <class... A, std::size_t N>
  Class& Constructor(detail::Names<N> names, std::string_view description = {}) {
    static_assert(N == sizeof...(A), "one name per constructor parameter");
    return AddTypedConstructor<A...>(detail::NameList(names), description);
  }
  // A constructor that is a factory function; what it returns is pushed.
  template <class F>
  requires detail::NotText<F> Class& Constructor(F factory, std::string_view description = {}) {
    return AddConstructor(std::move(factory), {}, description);
  }
  template <class F, std::size_t N>
  Class& Constructor(F factory, detail::Names<N> names, std::string_view description = {}) {
    static_assert(N == detail::FunctionArity<F>(), "one name per constructor parameter");
    return AddConstructor(std::move(factory), detail::NameList(names), description);
  }

  // B's members become reachable from T's objects, and a T passes where a B is expected.
  template <class B>
  Class& Base() {
    static_assert(std::is_base_of_v<B, T>, "not a base class");
    registry_->AddBase(*info_, registry_->Info<B>(), [](void* object) -> void* {
      return static_cast<B*>(static_cast<T*>(object));
    });
    return *this;
  }

  // An instance method: a member function, or a callable whose first parameter is the object.
  template <class F>
  Class& Method(std::string_view name, F function, std::string_view description = {}) {
    return AddMethod(name, std::move(function), {}, description);
  }
  template <class F, std::size_t N>
  Class& Method(std::string_view name, F function, detail::Names<N> names,
                std::string_view description = {}) {
    static_assert(N == detail::MethodArity<F>(), "one name per parameter after the object");
    return AddMethod(name, std::move(function), detail::NameList(names), description);
  }

  // A static function: `Name.Function(...)`.
  template <class F>
  Class& Static(std::string_view name, F function, std::string_view description = {}) {
    return AddStatic(name, std::move(function), {}, description);
  }
  template <class F, std::size_t N>
  Class& Static(std::string_view name, F function, detail::Names<N> names,
                std::string_view description = {}) {
    static_assert(N == detail::FunctionArity<F>(), "one name per parameter");
    return AddStatic(name, std::move(function), detail::NameList(names), description);
  }

  // A static of this class that is also a method of Target (its first parameter is the
  // Target): `Name.Function(target, ...)` and `target:Function(...)`.
  template <class Target, class F>
  Class& Extension(std::string_view name, F function, std::string_view description = {}) {
    return AddExtension<Target>(name, std::move(function), {}, description);
  }
  // Names of every parameter, the target's first.
  template <class Target, class F, std::size_t N>
  Class& Extension(std::string_view name, F function, detail::Names<N> names,
                   std::string_view description = {}) {
    static_assert(N == detail::FunctionArity<F>(), "one name per parameter, the target's first");
    return AddExtension<Target>(name, std::move(function), detail::NameList(names), description);
  }

  // A read-only property (getter: member function or callable taking the object).
  template <class G>
  Class& Property(std::string_view name, G getter, std::string_view description = {}) {
    registry_->AddProperty(*info_, name, detail::BindAny<T>(std::move(getter)), {}, description);
    return *this;
  }
  template <class G, class S>
  requires detail::NotText<S> Class& Property(std::string_view name, G getter, S setter,
                                              std::string_view description = {}) {
    registry_->AddProperty(*info_, name, detail::BindAny<T>(std::move(getter)),
                           detail::BindAny<T>(std::move(setter)), description);
    return *this;
  }

  template <class M, class C>
  requires(!std::is_function_v<M> &&
           std::is_base_of_v<C, T>) Class& Field(std::string_view name, M C::*field,
                                                 std::string_view description = {}) {
    return Property(
        name, [field](T& object) -> const M& { return object.*field; },
        [field](T& object, const M& value) { object.*field = value; }, description);
  }
  template <class M, class C>
  requires(!std::is_function_v<M> &&
           std::is_base_of_v<C, T>) Class& ReadOnlyField(std::string_view name, M C::*field,
                                                         std::string_view description = {}) {
    return Property(
        name, [field](T& object) -> const M& { return object.*field; }, description);
  }

  // `Name.Property`, read through a getter taking nothing, written through a setter.
  template <class G>
  Class& StaticProperty(std::string_view name, G getter, std::string_view description = {}) {
    registry_->AddStaticProperty(*info_, name, detail::BindFunction(std::move(getter)), {},
                                 description);
    return *this;
  }
  template <class G, class S>
  requires detail::NotText<S> Class& StaticProperty(std::string_view name, G getter, S setter,
                                                    std::string_view description = {}) {
    registry_->AddStaticProperty(*info_, name, detail::BindFunction(std::move(getter)),
                                 detail::BindFunction(std::move(setter)), description);
    return *this;
  }
  template <class V>
  Class& StaticField(std::string_view name, V* variable, std::string_view description = {}) {
    return StaticProperty(
        name, [variable]() -> const V& { return *variable; },
        [variable](const V& value) { *variable = value; }, description);
  }
  template <class V>
  Class& ReadOnlyStaticField(std::string_view name, const V* variable,
                             std::string_view description = {}) {
    return StaticProperty(
        name, [variable]() -> const V& { return *variable; }, description);
  }

  // A metamethod of T's objects ("__add", "__tostring", "__lt", ...).
  template <class F>
  Class& Meta(std::string_view name, F function, std::string_view description = {}) {
    registry_->AddMetamethod(*info_, name, detail::BindAny<T>(std::move(function)), description);
    return *this;
  }

  // A Lua table passed where a std::shared_ptr<T> is expected becomes a new Impl(table):
  // the way scripts implement C++ interfaces (Impl usually holds a TableAdapter).
  template <class Impl>
  Class& Adapter() {
    static_assert(std::is_base_of_v<T, Impl> && std::is_constructible_v<Impl, Table>,
                  "the adapter derives from the class and is made from a Table");
    info_->adapt_table = [](const Table& table) -> std::shared_ptr<void> {
      std::shared_ptr<T> adapter = std::make_shared<Impl>(table);
      return adapter;
    };
    return *this;
  }

  detail::ClassInfo& info() const { return *info_; }

 protected:
  detail::Registry* registry_;
  detail::ClassInfo* info_;

 private:
  // Each step takes the script-facing parameter names, empty when the registration gave none.
  template <class... A>
  Class& AddTypedConstructor(std::vector<std::string> names, std::string_view description) {
    static_assert(!std::is_base_of_v<engine::Object, T>,
                  "engine objects are made by the engine: register a factory");
    if (info_->kind == detail::BoxKind::kValue) {
      return AddConstructor([](A... args) { return T(std::forward<A>(args)...); }, std::move(names),
                            description);
    }
    return AddConstructor([](A... args) { return std::make_shared<T>(std::forward<A>(args)...); },
                          std::move(names), description);
  }
  template <class F>
  Class& AddConstructor(F factory, std::vector<std::string> names, std::string_view description) {
    registry_->AddConstructor(*info_, detail::BindFunction(std::move(factory)), description,
                              std::move(names));
    return *this;
  }
  template <class F>
  Class& AddMethod(std::string_view name, F function, std::vector<std::string> names,
                   std::string_view description) {
    registry_->AddMethod(*info_, name, detail::BindAny<T>(std::move(function)), description, {},
                         std::move(names));
    return *this;
  }
  template <class F>
  Class& AddStatic(std::string_view name, F function, std::vector<std::string> names,
                   std::string_view description) {
    static_assert(!std::is_member_function_pointer_v<F>, "a static needs a free function");
    registry_->AddStatic(*info_, name, detail::BindFunction(std::move(function)), description,
                         std::move(names));
    return *this;
  }
  template <class Target, class F>
  Class& AddExtension(std::string_view name, F function, std::vector<std::string> names,
                      std::string_view description) {
    // The method's object is the target: its names start after the target's.
    std::vector<std::string> method_names;
    if (!names.empty()) method_names.assign(names.begin() + 1, names.end());
    AddStatic(name, function, std::move(names), description);
    registry_->AddMethod(registry_->Info<Target>(), name, detail::BindFunction(std::move(function)),
                         description, info_->name, std::move(method_names));
    return *this;
  }
};

// A value type (vectors, colours, rectangles): every push copies it into its userdata, and ==
// compares values when T has operator==.
template <class T>
class ValueClass : public Class<T> {
 public:
  ValueClass(State& state, std::string_view name, std::string_view description = {})
      : Class<T>(state, name, description) {
    static_assert(std::is_copy_constructible_v<T>, "value types are copied");
    this->info_->kind = detail::BoxKind::kValue;
  }
};

// An enumeration as a global table of integers.
template <class E>
void Enum(State& state, std::string_view name,
          std::initializer_list<std::pair<const char*, E>> values,
          std::string_view description = {}) {
  static_assert(std::is_enum_v<E>);
  std::vector<std::pair<std::string, lua_Integer>> entries;
  for (const auto& [key, value] : values) {
    entries.emplace_back(key,
                         static_cast<lua_Integer>(static_cast<std::underlying_type_t<E>>(value)));
  }
  state.registry().AddEnum(detail::TypeIndex<E>(), name, description, std::move(entries));
}

}  // namespace hearth::lua
