/*
 * Carries values between C++ and Lua, with the conversion picked at compile time from the C++
 * type. On the way out, PushArgument sends registered classes to PushRef or PushValue and other
 * types to Push; PushResults does this for a function's results. On the way in, Get reads
 * arguments, while ReadResult and TakeResults read what a Lua call returned. Objects pass through
 * Locate, which finds their class and identity key, and then through a cache lookup, so a new box
 * is made just when no userdata for that object exists. The class data comes from the state's
 * Registry.
 */
#pragma once
// Conversions between C++ types and the Lua stack. Each Stack<T> has Push, Get (throws
// ArgumentError when the value does not convert), Score (0: does not fit, 1: converts,
// 2: exact; for overloads) and Name (the Lua type name for messages and documentation).
// Registered classes use the primary template: objects travel as userdata boxes.
#include <any>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/bytes.h"
#include "engine/object.h"
#include "lua/argument_error.h"
#include "lua/binding.h"
#include "lua/box.h"
#include "lua/call.h"
#include "lua/callable.h"
#include "lua/error.h"
#include "lua/function.h"
#include "lua/ref.h"
#include "lua/registry.h"
#include "lua/table.h"
#include "lua/value.h"

namespace hearth::lua {

inline constexpr int kNoMatch = 0;
inline constexpr int kConvertible = 1;
inline constexpr int kExact = 2;

// A pointer pushed without ownership; its owner must outlive every script use of it.
template <class T>
struct Borrowed {
  // May be null, which is pushed as nil. The conversion for this wrapper has no Get, so it travels
  // from C++ to Lua and not back.
  T* object;
};

namespace detail {
// These two are complete messages, passed to ArgumentError with false as its last argument. The
// other calls pass just the name of the expected type.
inline constexpr const char* kIntegerRepresentation = "number has no integer representation";
inline constexpr const char* kOutOfRange = "number out of range";

inline int ScoreType(lua_State* L, int index, int type) {
  return lua_type(L, index) == type ? kExact : kNoMatch;
}

[[noreturn]] void ThrowNotShared(const char* class_name);
[[noreturn]] void ThrowNoConversion(const char* type_name);
bool IsCallable(lua_State* L, int index);
}  // namespace detail

// ---- scalars -------------------------------------------------------------------------------

template <>
struct Stack<bool> {
  static void Push(lua_State* L, bool value) { lua_pushboolean(L, value); }
  // Never throws: Lua counts nil, a missing argument and false as false, and everything else as
  // true, including 0 and the empty string.
  static bool Get(lua_State* L, int index) { return lua_toboolean(L, index) != 0; }
  static int Score(lua_State* L, int index) {
    const int type = lua_type(L, index);
    // LUA_TNONE is -1 and LUA_TNIL is 0, so the comparison covers both a missing argument and nil.
    // Other types score no match although Get would read them.
    return type == LUA_TBOOLEAN ? kExact : type <= LUA_TNIL ? kConvertible : kNoMatch;
  }
  static const char* Name(detail::Registry&) { return "boolean"; }
};

template <class T>
requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) struct Stack<T> {
  static void Push(lua_State* L, T value) { lua_pushinteger(L, static_cast<lua_Integer>(value)); }
  static T Get(lua_State* L, int index) {
    int is_integer = 0;
    // Accepts more than integers: 3.0 gives 3 and the string "10" gives 10, while 3.5 fails.
    const lua_Integer value = lua_tointegerx(L, index, &is_integer);
    if (!is_integer) {
      // A number that fails here has a fraction or does not fit a lua_Integer, so it gets its own
      // message. Other values, including strings that do not convert, are reported as the wrong
      // type.
      if (lua_type(L, index) == LUA_TNUMBER) {
        throw ArgumentError(index, detail::kIntegerRepresentation, false);
      }
      throw ArgumentError(index, "number");
    }
    // 64-bit unsigned values travel as their two's-complement lua_Integer.
    if constexpr (sizeof(T) < sizeof(lua_Integer)) {
      // For an 8-bit unsigned type the limits are 0 and 255, so 256 and -1 both throw instead of
      // wrapping. 64-bit types must skip this test: the maximum of an unsigned one would become -1
      // as a lua_Integer, and every value would then be out of range.
      if (value < static_cast<lua_Integer>(std::numeric_limits<T>::min()) ||
          value > static_cast<lua_Integer>(std::numeric_limits<T>::max())) {
        throw ArgumentError(index, detail::kOutOfRange, false);
      }
    }
    return static_cast<T>(value);
  }
  // Stricter than Get, so that overloads can be told apart: 3 scores 2, 3.0 scores 1, 2.5 scores
  // 0, and the string "3" scores 0 even though Get would convert it.
  static int Score(lua_State* L, int index) {
    if (lua_type(L, index) != LUA_TNUMBER) return kNoMatch;
    if (lua_isinteger(L, index)) return kExact;
    const lua_Number number = lua_tonumber(L, index);
    return std::floor(number) == number ? kConvertible : kNoMatch;
  }
  static const char* Name(detail::Registry&) { return "integer"; }
};

template <class T>
requires std::is_floating_point_v<T>
struct Stack<T> {
  static void Push(lua_State* L, T value) { lua_pushnumber(L, static_cast<lua_Number>(value)); }
  // Numeric strings are accepted as well, since lua_tonumberx converts them. Reading into a float
  // can lose precision.
  static T Get(lua_State* L, int index) {
    int is_number = 0;
    const lua_Number value = lua_tonumberx(L, index, &is_number);
    if (!is_number) throw ArgumentError(index, "number");
    return static_cast<T>(value);
  }
  // The mirror image of the integer score: 3 scores 1 here and 2 for an integer parameter, while
  // 2.5 scores 2 here and 0 there.
  static int Score(lua_State* L, int index) {
    if (lua_type(L, index) != LUA_TNUMBER) return kNoMatch;
    return lua_isinteger(L, index) ? kConvertible : kExact;
  }
  static const char* Name(detail::Registry&) { return "number"; }
};

template <class T>
requires std::is_enum_v<T>
struct Stack<T> {
  using Underlying = std::underlying_type_t<T>;
  static void Push(lua_State* L, T value) {
    lua_pushinteger(L, static_cast<lua_Integer>(static_cast<Underlying>(value)));
  }
  // The range check is that of the underlying type; the value is not compared with the declared
  // enumerators.
  static T Get(lua_State* L, int index) { return static_cast<T>(Stack<Underlying>::Get(L, index)); }
  static int Score(lua_State* L, int index) { return Stack<Underlying>::Score(L, index); }
  static const char* Name(detail::Registry& registry) {
    return registry.EnumName(detail::TypeIndex<T>());
  }
};

template <>
struct Stack<std::nullptr_t> {
  static constexpr bool kNilDefault = true;
  static void Push(lua_State* L, std::nullptr_t) { lua_pushnil(L); }
  // Does not look at the argument. Score is where anything but nil or a missing argument is turned
  // down.
  static std::nullptr_t Get(lua_State*, int) { return nullptr; }
  static int Score(lua_State* L, int index) {
    return lua_isnoneornil(L, index) ? kExact : kNoMatch;
  }
  static const char* Name(detail::Registry&) { return "nil"; }
};

// ---- strings and byte buffers --------------------------------------------------------------

namespace detail {
// lua_tolstring also accepts a number and turns the stack slot itself into a string, so 12 reads
// as "12" and the slot holds a string afterwards. The text belongs to Lua and stays valid while
// that string is on the stack.
inline const char* CheckString(lua_State* L, int index, std::size_t* length) {
  const char* text = lua_tolstring(L, index, length);
  if (text == nullptr) throw ArgumentError(index, "string");
  return text;
}
// Numbers score lower than strings but still fit, in line with the conversion that CheckString
// performs.
inline int ScoreString(lua_State* L, int index) {
  const int type = lua_type(L, index);
  return type == LUA_TSTRING ? kExact : type == LUA_TNUMBER ? kConvertible : kNoMatch;
}
}  // namespace detail

template <>
struct Stack<std::string> {
  static void Push(lua_State* L, const std::string& value) {
    lua_pushlstring(L, value.data(), value.size());
  }
  static std::string Get(lua_State* L, int index) {
    std::size_t length = 0;
    const char* text = detail::CheckString(L, index, &length);
    // Built from pointer and length, so zero bytes inside the Lua string survive.
    return std::string(text, length);
  }
  static int Score(lua_State* L, int index) { return detail::ScoreString(L, index); }
  static const char* Name(detail::Registry&) { return "string"; }
};

template <>
struct Stack<std::string_view> {
  static void Push(lua_State* L, std::string_view value) {
    lua_pushlstring(L, value.data(), value.size());
  }
  // Valid while the argument stays on the stack (for the duration of a bound call).
  static std::string_view Get(lua_State* L, int index) {
    std::size_t length = 0;
    const char* text = detail::CheckString(L, index, &length);
    return std::string_view(text, length);
  }
  static int Score(lua_State* L, int index) { return detail::ScoreString(L, index); }
  static const char* Name(detail::Registry&) { return "string"; }
};

template <>
struct Stack<const char*> {
  // Null becomes nil. Without a length, the text ends at its first zero byte, unlike the pushes of
  // std::string and std::string_view.
  static void Push(lua_State* L, const char* value) {
    if (value == nullptr) {
      lua_pushnil(L);
    } else {
      lua_pushstring(L, value);
    }
  }
  // The length is dropped, so the caller sees the text up to its first zero byte. The pointer is
  // Lua's and must not be kept once the argument has left the stack.
  static const char* Get(lua_State* L, int index) {
    std::size_t length = 0;
    return detail::CheckString(L, index, &length);
  }
  static int Score(lua_State* L, int index) { return detail::ScoreString(L, index); }
  static const char* Name(detail::Registry&) { return "string"; }
};

template <>
struct Stack<char*> : Stack<const char*> {};

// Byte buffers are Lua strings both ways (embedded zeros included).
template <>
struct Stack<engine::Bytes> {
  static void Push(lua_State* L, const engine::Bytes& value) {
    lua_pushlstring(L, reinterpret_cast<const char*>(value.data()), value.size());
  }
  static engine::Bytes Get(lua_State* L, int index) {
    std::size_t length = 0;
    const auto* text =
        reinterpret_cast<const std::uint8_t*>(detail::CheckString(L, index, &length));
    // Copies the bytes, so the buffer does not depend on the Lua string afterwards.
    return engine::Bytes(text, text + length);
  }
  static int Score(lua_State* L, int index) { return detail::ScoreString(L, index); }
  static const char* Name(detail::Registry&) { return "string"; }
};

// ---- optional values -----------------------------------------------------------------------

template <class T>
struct Stack<std::optional<T>> {
  // Goes with Get below: nil or a missing argument is an accepted value for this type, not an
  // error.
  static constexpr bool kNilDefault = true;
  static void Push(lua_State* L, const std::optional<T>& value) {
    if (value) {
      // Goes through PushArgument so that the content may also be a registered class. The content
      // is an lvalue here, so such a class takes the PushRef path.
      detail::PushArgument(L, *value);
    } else {
      lua_pushnil(L);
    }
  }
  static std::optional<T> Get(lua_State* L, int index) {
    if (lua_isnoneornil(L, index)) return std::nullopt;
    return std::optional<T>(Stack<detail::Bare<T>>::Get(L, index));
  }
  // Nil scores 1 and not 2, so a nullptr_t parameter, which scores 2 for nil, ranks above an
  // optional one.
  static int Score(lua_State* L, int index) {
    if (lua_isnoneornil(L, index)) return kConvertible;
    return Stack<detail::Bare<T>>::Score(L, index);
  }
  static const char* Name(detail::Registry& registry) {
    return Stack<detail::Bare<T>>::Name(registry);
  }
};

// ---- Lua values held from C++ --------------------------------------------------------------

template <>
struct Stack<Value> {
  static constexpr bool kNilDefault = true;
  static void Push(lua_State* L, const Value& value) { value.Push(L); }
  static Value Get(lua_State* L, int index) { return Value::FromStack(L, index); }
  // Fits anything, but only as convertible, so a parameter type that matches the argument exactly
  // scores higher.
  static int Score(lua_State*, int) { return kConvertible; }
  static const char* Name(detail::Registry&) { return "any"; }
};

template <>
struct Stack<Ref> {
  static constexpr bool kNilDefault = true;
  static void Push(lua_State* L, const Ref& value) { value.Push(L); }
  static Ref Get(lua_State* L, int index) { return Ref::FromStack(L, index); }
  static int Score(lua_State*, int) { return kConvertible; }
  static const char* Name(detail::Registry&) { return "any"; }
};

template <>
struct Stack<Table> {
  static void Push(lua_State* L, const Table& value) { value.Push(L); }
  static Table Get(lua_State* L, int index) {
    // Asks for a real table; a userdata that merely behaves like one through its metatable is
    // turned down.
    if (!lua_istable(L, index)) throw ArgumentError(index, "table");
    return Table::FromStack(L, index);
  }
  static int Score(lua_State* L, int index) { return detail::ScoreType(L, index, LUA_TTABLE); }
  static const char* Name(detail::Registry&) { return "table"; }
};

template <class R, class... A>
struct Stack<Function<R(A...)>> {
  static void Push(lua_State* L, const Function<R(A...)>& value) { value.Push(L); }
  static Function<R(A...)> Get(lua_State* L, int index) {
    // A table or userdata with a __call metafield passes as well as a plain function.
    if (!detail::IsCallable(L, index)) throw ArgumentError(index, "function");
    return Function<R(A...)>::FromStack(L, index);
  }
  static int Score(lua_State* L, int index) {
    return detail::IsCallable(L, index) ? kExact : kNoMatch;
  }
  static const char* Name(detail::Registry&) { return "function"; }
};

// A Lua function becomes a std::function that calls it; a std::function that came from Lua
// goes back as the same Lua function; other ones become new closures.
template <class R, class... A>
struct Stack<std::function<R(A...)>> {
  static constexpr bool kNilDefault = true;
  static void Push(lua_State* L, const std::function<R(A...)>& value) {
    if (!value) {
      lua_pushnil(L);
    } else if (const auto* script = value.template target<Function<R(A...)>>()) {
      // Pushing the wrapped function itself keeps its identity in Lua and avoids adding a layer of
      // wrapping on each trip between the two languages.
      script->Push(L);
    } else {
      detail::PushOwnedClosure(L, detail::BindFunction(value).callable);
    }
  }
  // Nil gives an empty std::function, and calling one throws std::bad_function_call, so a callee
  // must test it first. Otherwise the stored target is a Function of the same signature, which is
  // exactly what Push looks for.
  static std::function<R(A...)> Get(lua_State* L, int index) {
    if (lua_isnoneornil(L, index)) return {};
    return Stack<Function<R(A...)>>::Get(L, index);
  }
  static int Score(lua_State* L, int index) {
    if (lua_isnoneornil(L, index)) return kConvertible;
    return Stack<Function<R(A...)>>::Score(L, index);
  }
  static const char* Name(detail::Registry&) { return "function"; }
};

// Script data kept by the host: any Lua value (as Value) or a few plain C++ values.
template <>
struct Stack<std::any> {
  static constexpr bool kNilDefault = true;
  static void Push(lua_State* L, const std::any& value);
  // The content read from a script is always a Value, so pushing it back is settled by the first
  // type test in Push, whatever Lua type it holds.
  static std::any Get(lua_State* L, int index) { return std::any(Value::FromStack(L, index)); }
  static int Score(lua_State*, int) { return kConvertible; }
  static const char* Name(detail::Registry&) { return "any"; }
};

// Arrays (1..n) both ways.
template <class T>
struct Stack<std::vector<T>> {
  static void Push(lua_State* L, const std::vector<T>& values) {
    lua_createtable(L, static_cast<int>(values.size()), 0);
    lua_Integer i = 0;
    for (const T& value : values) {
      detail::PushArgument(L, value);
      // lua_rawseti pops the element just pushed and leaves the table on top for the next round.
      // The counter is raised first, so two elements land at keys 1 and 2.
      lua_rawseti(L, -2, ++i);
    }
  }
  static std::vector<T> Get(lua_State* L, int index) {
    if (!lua_istable(L, index)) throw ArgumentError(index, "table");
    // A relative index would shift once an element is pushed: -1 would then mean the element and
    // no longer the table.
    index = lua_absindex(L, index);
    std::vector<T> values;
    // The raw length ignores a __len metamethod. In a table with holes Lua may report any border,
    // so what lies beyond it is not read.
    const lua_Integer count = static_cast<lua_Integer>(lua_rawlen(L, index));
    values.reserve(static_cast<std::size_t>(count));
    // One slot is enough, because each round pops its element before the next is pushed.
    if (!lua_checkstack(L, 1)) detail::ThrowStackOverflow();
    for (lua_Integer i = 1; i <= count; ++i) {
      lua_rawgeti(L, index, i);
      // Pops the element at the end of each round and also when its conversion throws, so the
      // stack stays balanced on both paths.
      StackRestoreTop pop(L);
      try {
        values.push_back(Stack<detail::Bare<T>>::Get(L, lua_gettop(L)));
      } catch (const ArgumentError&) {
        // The caught error names the temporary slot of the element, which means nothing to the
        // script, so it is replaced by one that names the table argument.
        throw ArgumentError(index, "table of matching elements", false);
      }
    }
    return values;
  }
  // Looks at the type of the table alone. A table of strings scores 2 for a vector of integers
  // too; its elements are first checked in Get.
  static int Score(lua_State* L, int index) { return detail::ScoreType(L, index, LUA_TTABLE); }
  static const char* Name(detail::Registry&) { return "table"; }

 private:
  // Pops exactly one value and does not return to a remembered depth, so code in its scope must
  // leave the stack as it found it.
  struct StackRestoreTop {
    explicit StackRestoreTop(lua_State* L) : L_(L) {}
    ~StackRestoreTop() { lua_pop(L_, 1); }
    lua_State* L_;
  };
};

// ---- registered classes --------------------------------------------------------------------

namespace detail {

// The object's registered dynamic class (when it derives from the static one), its address as
// that class, and the identity key of the object (its most derived address).
struct Located {
  ClassInfo* cls;
  // Always the address that fits cls: that of the static type at first, and the most derived one
  // once the dynamic class has been chosen.
  void* object;
  const void* key;
};

// Needs a non-null object, which the callers ensure. Suppose a polymorphic base part sits at
// address 0x1010 of an object that starts at 0x1000. The key is then 0x1000. If the dynamic type
// is registered and derives from the static class, the object address becomes 0x1000 too;
// otherwise it stays 0x1010 with the static class.
template <class T>
Located Locate(Registry& registry, T* object) {
  ClassInfo* cls = &registry.Info<T>();
  void* address = const_cast<void*>(static_cast<const void*>(object));
  Located located{cls, address, address};
  if constexpr (std::is_polymorphic_v<T>) {
    // Casting to void gives the start of the complete object, so pointers to different bases of
    // one object share a key and find the same userdata.
    located.key = dynamic_cast<const void*>(object);
    if (typeid(*object) != typeid(T)) {
      ClassInfo* dynamic = registry.FindByType(typeid(*object));
      // An unregistered dynamic type is no error: the object is then shown to scripts as its
      // static class.
      if (dynamic != nullptr && IsDerived(dynamic, cls)) {
        located.cls = dynamic;
        located.object = const_cast<void*>(located.key);
      }
    }
  }
  return located;
}

// Detects types that derive from std::enable_shared_from_this, which lets PushRef ask an object
// for its owner at compile time without requiring it of every class.
template <class T>
concept SharesFromThis = requires(T& object) {
  object.weak_from_this();
};

}  // namespace detail

template <class T>
struct Stack {
  static_assert(std::is_class_v<T>, "this type has no Lua conversion");
  // The BoundClass concept looks for this member. It makes PushArgument choose PushRef or
  // PushValue, since this template has no Push.
  static constexpr bool kBoundClass = true;

  static detail::ClassInfo& Info(lua_State* L) { return detail::Registry::Of(L).Info<T>(); }

  // Returns a reference to the object behind the userdata, not a copy, so changes made through it
  // are seen by the script. A value that is no box and a box that does not resolve to this class
  // give the same error.
  static T& Get(lua_State* L, int index) {
    detail::ClassInfo& info = Info(L);
    if (detail::Box* box = detail::ToBox(L, index)) {
      if (void* object = detail::Resolve(box, &info)) return *static_cast<T*>(object);
    }
    throw ArgumentError(index, info.name.c_str());
  }

  // Compares classes without resolving the object, so a box whose object is destroyed still scores
  // by its class.
  static int Score(lua_State* L, int index) {
    detail::Box* box = detail::ToBox(L, index);
    if (box == nullptr) return kNoMatch;
    const detail::ClassInfo* info = &Info(L);
    if (box->cls == info) return kExact;
    return detail::IsDerived(box->cls, info) ? kConvertible : kNoMatch;
  }

  static const char* Name(detail::Registry& registry) { return registry.Info<T>().name.c_str(); }

  // An object that C++ keeps: engine objects as handles, records by sharing (the same
  // userdata while one exists), value types by copy.
  static void PushRef(lua_State* L, const T& value) {
    // Lua has no const, so the box holds a plain pointer even when C++ passed a const reference.
    T& object = const_cast<T&>(value);
    detail::Registry& registry = detail::Registry::Of(L);
    if constexpr (std::is_base_of_v<engine::Object, T>) {
      const detail::Located located = detail::Locate(registry, &object);
      const engine::Object* base = &object;
      // Looking in the cache first lets one object keep one userdata, so scripts can compare it
      // and use it as a table key.
      if (detail::PushCached(L, located.key, located.cls, base)) return;
      detail::NewHandleBox(L, located.cls, base, located.key);
    } else {
      detail::ClassInfo& info = registry.Info<T>();
      // Value types skip the cache: each push makes a separate copy, and what a script changes in
      // it does not reach the C++ object.
      if (info.kind == detail::BoxKind::kValue) return PushCopy(L, info, object);
      const detail::Located located = detail::Locate(registry, &object);
      if (detail::PushCached(L, located.key, located.cls, nullptr)) return;
      if constexpr (detail::SharesFromThis<T>) {
        // The lock gives null when no shared_ptr owns the object, for example when it is a local
        // variable or a plain member; the code then goes on to the copy below.
        if (auto owner = object.weak_from_this().lock()) {
          return detail::NewSharedBox(L, located.cls, located.object, std::move(owner),
                                      located.key);
        }
      }
      // Without an owner to share, the script gets its own copy.
      if constexpr (std::is_copy_constructible_v<T>) {
        // The copy has an address of its own, so pushing the same object twice gives two unrelated
        // userdata.
        PushShared(L, std::make_shared<T>(object));
      } else {
        detail::ThrowNotShared(info.name.c_str());
      }
    }
  }

  // A value that C++ hands over: value types are copied into the userdata, records are moved
  // into a new shared object.
  static void PushValue(lua_State* L, T&& value) {
    static_assert(!std::is_base_of_v<engine::Object, T>, "engine objects are pushed by reference");
    detail::ClassInfo& info = Info(L);
    if (info.kind == detail::BoxKind::kValue) {
      detail::Box* box = detail::NewValueBox(L, &info, sizeof(T), alignof(T));
      // The object is constructed in memory that belongs to the userdata. The kind is set after
      // the constructor has run, so the box is not marked as a value before one exists.
      new (box->object) T(std::move(value));
      box->kind = detail::BoxKind::kValue;
      return;
    }
    PushShared(L, std::make_shared<T>(std::move(value)));
  }

  // The key is the address pointed at, not the owner. For a pointer that aliases, such as a bone
  // sharing its skeleton's ownership, the userdata stands for the bone while the box holds on to
  // the skeleton.
  static void PushShared(lua_State* L, std::shared_ptr<T> object) {
    if (!object) return lua_pushnil(L);
    // Must come before the move below, which empties the pointer; the new box then gets its
    // address from this result.
    const detail::Located located = detail::Locate(detail::Registry::Of(L), object.get());
    if (detail::PushCached(L, located.key, located.cls, nullptr)) return;
    detail::NewSharedBox(L, located.cls, located.object, std::move(object), located.key);
  }

  // The new box takes no share in the object's lifetime. If a userdata for the object already
  // exists, that one is pushed instead, whatever its kind.
  static void PushBorrowed(lua_State* L, T* object) {
    if (object == nullptr) return lua_pushnil(L);
    const detail::Located located = detail::Locate(detail::Registry::Of(L), object);
    if (detail::PushCached(L, located.key, located.cls, nullptr)) return;
    detail::NewBorrowedBox(L, located.cls, located.object, located.key);
  }

 private:
  static void PushCopy(lua_State* L, detail::ClassInfo& info, const T& value) {
    // Decided at compile time, because PushRef picks this path by the class's kind at run time and
    // is compiled for types that cannot be copied too. Those throw.
    if constexpr (std::is_copy_constructible_v<T>) {
      detail::Box* box = detail::NewValueBox(L, &info, sizeof(T), alignof(T));
      new (box->object) T(value);
      box->kind = detail::BoxKind::kValue;
    } else {
      detail::ThrowNotShared(info.name.c_str());
    }
  }
};

template <class T>
requires std::is_class_v<T>
struct Stack<T*> {
  using Object = std::remove_const_t<T>;
  static constexpr bool kNilDefault = true;
  static void Push(lua_State* L, T* value) {
    if (value == nullptr) {
      lua_pushnil(L);
    } else {
      // A raw pointer is treated like a reference, so a value type, or a record without a shared
      // owner, reaches the script as a copy. Wrap the pointer in Borrowed to expose the object
      // itself.
      Stack<Object>::PushRef(L, *value);
    }
  }
  static T* Get(lua_State* L, int index) {
    if (lua_isnoneornil(L, index)) return nullptr;
    // Points at the object behind the userdata and owns nothing, so it must not outlive that
    // object.
    return &Stack<Object>::Get(L, index);
  }
  static int Score(lua_State* L, int index) {
    if (lua_isnoneornil(L, index)) return kConvertible;
    return Stack<Object>::Score(L, index);
  }
  static const char* Name(detail::Registry& registry) { return Stack<Object>::Name(registry); }
};

template <class T>
struct Stack<std::shared_ptr<T>> {
  using Object = std::remove_const_t<T>;
  static constexpr bool kNilDefault = true;
  static void Push(lua_State* L, const std::shared_ptr<T>& value) {
    Stack<Object>::PushShared(L, std::const_pointer_cast<Object>(value));
  }
  static std::shared_ptr<T> Get(lua_State* L, int index) {
    if (lua_isnoneornil(L, index)) return nullptr;
    detail::ClassInfo& info = Stack<Object>::Info(L);
    if (detail::Box* box = detail::ToBox(L, index); box != nullptr) {
      // Only a shared box has an owner to join. Boxes of other kinds end in the error below, even
      // when their class matches and Score accepted them.
      if (box->kind == detail::BoxKind::kShared) {
        if (void* object = detail::Resolve(box, &info)) {
          // Aliases the box's owner, so a bone read back from a script still keeps its whole
          // skeleton alive.
          return std::shared_ptr<T>(static_cast<detail::SharedBox*>(box)->owner,
                                    static_cast<T*>(object));
        }
      }
    } else if (lua_istable(L, index) && info.adapt_table != nullptr) {
      // A class can supply a function that builds an object from a plain Lua table, so scripts may
      // write a table where such an object is expected.
      return std::static_pointer_cast<T>(info.adapt_table(Table::FromStack(L, index)));
    }
    throw ArgumentError(index, info.name.c_str());
  }
  static int Score(lua_State* L, int index) {
    if (lua_isnoneornil(L, index)) return kConvertible;
    if (lua_istable(L, index)) {
      // Tables fit just for classes with such a function, and score lower than a userdata of the
      // exact class.
      return Stack<Object>::Info(L).adapt_table != nullptr ? kConvertible : kNoMatch;
    }
    return Stack<Object>::Score(L, index);
  }
  static const char* Name(detail::Registry& registry) { return Stack<Object>::Name(registry); }
};

template <class T>
struct Stack<engine::Handle<T>> {
  static constexpr bool kNilDefault = true;
  // A handle whose object is gone arrives as nil.
  static void Push(lua_State* L, const engine::Handle<T>& value) {
    Stack<T*>::Push(L, value.Get());
  }
  // A destroyed object arrives as a null handle.
  static engine::Handle<T> Get(lua_State* L, int index) {
    if (lua_isnoneornil(L, index)) return {};
    detail::ClassInfo& info = Stack<T>::Info(L);
    if (detail::Box* box = detail::ToBox(L, index)) {
      // Tested before resolving, so a script may pass an object that has since been destroyed. The
      // class must still fit; a destroyed object of another class is an error.
      if (detail::IsDestroyed(box) && detail::IsDerived(box->cls, &info)) return {};
      if (void* object = detail::Resolve(box, &info)) {
        return engine::Handle<T>(static_cast<const T*>(object));
      }
    }
    throw ArgumentError(index, info.name.c_str());
  }
  static int Score(lua_State* L, int index) {
    if (lua_isnoneornil(L, index)) return kConvertible;
    return Stack<T>::Score(L, index);
  }
  static const char* Name(detail::Registry& registry) { return Stack<T>::Name(registry); }
};

template <class T>
struct Stack<Borrowed<T>> {
  static void Push(lua_State* L, const Borrowed<T>& value) {
    Stack<std::remove_const_t<T>>::PushBorrowed(L,
                                                const_cast<std::remove_const_t<T>*>(value.object));
  }
  static const char* Name(detail::Registry& registry) {
    return Stack<std::remove_const_t<T>>::Name(registry);
  }
};

// ---- pushing arguments and reading results -------------------------------------------------

namespace detail {

template <class T>
concept BoundClass = requires {
  Stack<T>::kBoundClass;
};

// For an lvalue the deduced type is a reference, and the object stays with C++, so PushRef handles
// it. A temporary is handed over and moved by PushValue.
template <class A>
void PushArgument(lua_State* L, A&& value) {
  using D = Bare<A>;
  if constexpr (BoundClass<D>) {
    if constexpr (std::is_lvalue_reference_v<A>) {
      Stack<D>::PushRef(L, value);
    } else {
      Stack<D>::PushValue(L, std::move(value));
    }
  } else {
    Stack<D>::Push(L, std::forward<A>(value));
  }
}

// Returns how many values were pushed, which is the count a Lua C function reports. A tuple of an
// integer and a string pushes two values and returns 2; anything else pushes one.
template <class R>
int PushResults(lua_State* L, R&& result) {
  using D = std::remove_cvref_t<R>;
  if constexpr (IsTuple<D>::value) {
    if (!lua_checkstack(L, static_cast<int>(std::tuple_size_v<D>))) ThrowStackOverflow();
    // The fold runs from left to right, so the first tuple element lies deepest and becomes the
    // first Lua result.
    std::apply([L](auto&&... part) { (PushArgument(L, std::forward<decltype(part)>(part)), ...); },
               std::forward<R>(result));
    return static_cast<int>(std::tuple_size_v<D>);
  } else {
    PushArgument<R>(L, std::forward<R>(result));
    return 1;
  }
}

template <class T>
T ReadResult(lua_State* L, int index, int result_index) {
  // Both types point into a string owned by Lua, which may be collected once the result leaves the
  // stack.
  static_assert(!std::is_same_v<T, std::string_view> && !std::is_same_v<T, const char*>,
                "results outlive the stack: read them as std::string");
  static_assert(!std::is_reference_v<T>, "results are read by value");
  try {
    // Makes a T of its own; for a registered class this copies the object out of its userdata.
    return T(Stack<Bare<T>>::Get(L, index));
  } catch (const ArgumentError& e) {
    // Get complains about an argument, but here the value came back from a call, so the error is
    // raised again with the number of the result.
    ThrowResultError(L, result_index, index, e.text(), e.type_error());
  }
}

// Reads results from the stack index first upwards and pops nothing, so clearing the stack is left
// to the caller. A vector of Value takes everything up to the top.
template <class R>
R TakeResults(lua_State* L, int first) {
  if constexpr (std::is_void_v<R>) {
    return;
  } else if constexpr (std::is_same_v<R, std::vector<Value>>) {
    std::vector<Value> values;
    for (int i = first; i <= lua_gettop(L); ++i) values.push_back(Value::FromStack(L, i));
    return values;
  } else if constexpr (IsTuple<R>::value) {
    return [&]<std::size_t... I>(std::index_sequence<I...>) {
      // Braces fix the order of evaluation from left to right, so the first result that fails is
      // the one reported. With first at 5, a tuple of three reads slots 5, 6 and 7 as results 1, 2
      // and 3.
      return R{ReadResult<std::tuple_element_t<I, R>>(L, first + static_cast<int>(I),
                                                      static_cast<int>(I) + 1)...};
    }
    (std::make_index_sequence<std::tuple_size_v<R>>{});
  } else {
    return ReadResult<R>(L, first, 1);
  }
}

template <class T>
T TakeValue(lua_State* L, int index) {
  return ReadResult<T>(L, index, 0);
}

// Gives an empty string for void and a comma-separated list for tuples: an integer and a string
// yield "integer, string". Nested tuples are flattened by the recursion.
template <class R>
std::string ResultName(Registry& registry) {
  using D = std::remove_cvref_t<R>;
  if constexpr (std::is_void_v<D>) {
    return {};
  } else if constexpr (IsTuple<D>::value) {
    return [&]<std::size_t... I>(std::index_sequence<I...>) {
      std::string names;
      ((names +=
        (I == 0 ? "" : ", ") + std::string(ResultName<std::tuple_element_t<I, D>>(registry))),
       ...);
      return names;
    }
    (std::make_index_sequence<std::tuple_size_v<D>>{});
  } else {
    return Stack<Bare<R>>::Name(registry);
  }
}

template <class P>
const char* ParameterName(Registry& registry) {
  return Stack<Bare<P>>::Name(registry);
}

}  // namespace detail

}  // namespace hearth::lua
