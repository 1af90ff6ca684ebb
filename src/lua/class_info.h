#pragma once
// What the binding layer knows about one C++ class in one state: its Lua name, how its objects
// are held, its bases, the Lua tables of its members, and the documentation of each member.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/object.h"
#include "lua/fwd.h"
#include "lua/lua_api.h"

namespace hearth::lua::detail {

// How a userdata holds its object.
enum class BoxKind : std::uint8_t {
  kDead,      // finalised or never finished construction
  kValue,     // a copy inside the userdata (vectors, colours)
  kShared,    // a std::shared_ptr shared with C++ (records)
  kBorrowed,  // a pointer whose owner outlives the state
  kHandle,    // an engine::Handle (engine objects)
};

enum class MemberKind {
  kConstructor,
  kMethod,
  kStatic,
  kProperty,
  kStaticProperty,
  kMetamethod,
};

struct MemberDoc {
  MemberKind kind = MemberKind::kMethod;
  std::string name;
  std::string description;
  const Callable* function = nullptr;        // the getter for properties
  std::vector<std::string> parameter_names;  // script-facing; empty when none were given
  bool read_only = false;
  std::string origin;  // the class an extension method comes from
};

struct BaseLink {
  ClassInfo* base;
  void* (*upcast)(void*);
};

// Lua tables of a class, as registry references. The class table exists from the start (it is
// the global); the others are built when the class is first used (Registry::Materialise).
struct ClassTables {
  int metatable = LUA_NOREF;  // of its userdata
  int methods = LUA_NOREF;    // instance methods (chained to the first base's)
  int getters = LUA_NOREF;    // property name -> light userdata Callable
  int setters = LUA_NOREF;
  int class_table = LUA_NOREF;  // the global: statics, New
  int static_getters = LUA_NOREF;
  int static_setters = LUA_NOREF;
};

// Which of a class's Lua tables an entry goes to.
enum class TableSlot : std::uint8_t {
  kMetatable,
  kMethods,
  kGetters,
  kSetters,
  kClassTable,
  kStaticGetters,
  kStaticSetters,
};

// An entry of a Lua table not built yet: a closure of `thunk` over `callable`, or, without a
// thunk, the callable as a light userdata (null: the key is cleared).
struct PendingEntry {
  TableSlot slot;
  std::string name;
  Callable* callable;
  lua_CFunction thunk;
};

struct ClassInfo {
  std::string name;
  std::string description;
  bool named = false;  // registered under `name` as a global
  BoxKind kind = BoxKind::kShared;
  bool has_properties = false;  // own instance properties; inherited ones are looked up
  bool is_object = false;       // derives from engine::Object

  void* (*from_object)(engine::Object*) = nullptr;
  void (*destroy)(void*) = nullptr;
  bool (*equals)(const void*, const void*) = nullptr;
  // Builds the C++ adapter for a Lua table passed where a shared_ptr of this class is expected.
  std::shared_ptr<void> (*adapt_table)(const Table&) = nullptr;

  std::vector<BaseLink> bases;
  std::vector<ClassInfo*> derived;
  ClassTables tables;
  // Until the class is first used its member tables do not exist and their entries wait here,
  // in registration order; most classes of a game are never touched in most runs.
  bool materialised = false;
  std::vector<PendingEntry> pending;
  std::map<std::string, Callable*> methods;
  std::map<std::string, Callable*> statics;
  std::map<std::string, Callable*> metamethods;
  Callable* constructor = nullptr;
  std::vector<MemberDoc> docs;
};

// Whether `from` is `to` or derives from it.
bool IsDerived(const ClassInfo* from, const ClassInfo* to);
// Adjusts `object` (a `from`) to a `to`; null when `from` does not derive from `to`.
void* Upcast(const ClassInfo* from, void* object, const ClassInfo* to);
// Whether the class or one of its bases has instance properties.
bool HasProperties(const ClassInfo* info);

}  // namespace hearth::lua::detail
