/*
 * Turns C++ classes, enums and functions into Lua tables and globals, and records their
 * documentation. Create gives a class its class table at once, but the member tables wait for
 * Materialise; until then Put queues entries in the class's pending list, and Store writes them
 * afterwards. Scripts enter through the metamethods here, which find a Callable in those tables
 * and invoke it. Lua holds bare pointers to Callable and ClassInfo objects, which the registry
 * owns, so it has to outlive every script call into them. The first base is reached through an
 * __index chain, later bases by copying.
 */
#include "lua/registry.h"

#include <cxxabi.h>
#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <stdexcept>

#include "lua/argument_error.h"
#include "lua/box.h"
#include "lua/call.h"

namespace hearth::lua::detail {

namespace {
constexpr const char* kReadOnlyProperty = "cannot set read-only property '%s' of %s";
constexpr const char* kUnknownMember = "cannot set unknown member '%s' of %s";
constexpr const char* kNoConstructor = "%s has no constructor";
constexpr const char* kBadPropertyValue = "bad value for '%s' of %s (%s expected, got %s)";
constexpr const char* kBadPropertyReason = "bad value for '%s' of %s (%s)";
constexpr const char* kConstructorName = "New";
constexpr const char* kIsNullName = "IsNull";
// This text is formatted by fmt and takes {}, while the %s texts above go through Lua's own
// formatter.
constexpr const char* kNameCountMismatch = "{}: {} parameter names for {} parameters";

std::string Demangle(const std::type_info& type) {
  int status = 0;
  // The demangler allocates the buffer, so it is freed here; on failure it is null, which free
  // accepts, and the mangled name is used.
  char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string result = status == 0 && name != nullptr ? name : type.name();
  std::free(name);
  return result;
}

int NewTableRef(lua_State* L) {
  lua_newtable(L);
  return luaL_ref(L, LUA_REGISTRYINDEX);
}

const char* KeyText(lua_State* L, int index) {
  // The type is tested first because lua_tostring would turn a number key into a string in place.
  // Other keys are named by type: obj[5] is reported as 'number'.
  return lua_type(L, index) == LUA_TSTRING ? lua_tostring(L, index) : luaL_typename(L, index);
}

// Runs setters and constructors as well as getters. The caller must first trim the stack to
// exactly the arguments the callable expects, starting at slot 1.
int CallGetter(lua_State* L, Callable* getter) {
  return Protect(L, [getter, L] { return getter->Invoke(L); });
}

// obj[key]: methods first (they are the common case), then property getters.
// upvalues: methods, getters.
int IndexObject(lua_State* L) {
  lua_pushvalue(L, 2);
  // The lookup is not raw, because inherited members are found through the __index chain that
  // ChainToBase sets up.
  if (lua_gettable(L, lua_upvalueindex(1)) != LUA_TNIL) return 1;
  lua_pushvalue(L, 2);
  if (lua_gettable(L, lua_upvalueindex(2)) == LUA_TLIGHTUSERDATA) {
    auto* getter = static_cast<Callable*>(lua_touserdata(L, -1));
    // The pointer is already read, so the key and both lookup results can go; the object stays as
    // the getter's only argument.
    lua_settop(L, 1);
    return CallGetter(L, getter);
  }
  // No results reach the script as nil, so reading an unknown member is no error, unlike writing
  // one.
  return 0;
}

// obj[key] = value. upvalues: setters, getters, the ClassInfo.
int NewIndexObject(lua_State* L) {
  lua_pushvalue(L, 2);
  if (lua_gettable(L, lua_upvalueindex(1)) == LUA_TLIGHTUSERDATA) {
    auto* setter = static_cast<Callable*>(lua_touserdata(L, -1));
    // The stack goes from (object, key, value, setter) to (object, key, value), then to (object,
    // value), which puts the value at index 2 as AddProperty tells the PropertySetter.
    lua_settop(L, 3);
    lua_remove(L, 2);
    return CallGetter(L, setter);
  }
  auto* info = static_cast<ClassInfo*>(lua_touserdata(L, lua_upvalueindex(3)));
  lua_pushvalue(L, 2);
  // A getter without a setter marks a read-only property; with neither, the member is unknown.
  const bool read_only = lua_gettable(L, lua_upvalueindex(2)) != LUA_TNIL;
  return luaL_error(L, read_only ? kReadOnlyProperty : kUnknownMember, KeyText(L, 2),
                    info->name.c_str());
}

// Builds the class's tables on its first use; true when they were built now.
bool MaterialiseClass(lua_State* L, ClassInfo* info) {
  if (info->materialised) return false;
  Registry::Of(L).Materialise(*info);
  return true;
}

// Class[key]: static properties, then statics and instance methods, then the base class.
// upvalue: the ClassInfo.
int IndexClass(lua_State* L) {
  auto* info = static_cast<ClassInfo*>(lua_touserdata(L, lua_upvalueindex(1)));
  if (MaterialiseClass(L, info)) {
    // The statics are in the class table now.
    lua_pushvalue(L, 2);
    // Lua calls this function only for keys absent from the class table, but building has just
    // added entries, so the key is tried once more. The access is raw because a plain one would
    // enter this function again.
    if (lua_rawget(L, 1) != LUA_TNIL) return 1;
    lua_settop(L, 2);
  }
  // The static tables are not chained to a base, so a raw lookup sees the class's own static
  // properties only; those of a base are found through its class table at the end.
  lua_rawgeti(L, LUA_REGISTRYINDEX, info->tables.static_getters);
  lua_pushvalue(L, 2);
  if (lua_rawget(L, -2) == LUA_TLIGHTUSERDATA) {
    auto* getter = static_cast<Callable*>(lua_touserdata(L, -1));
    // A static getter takes no arguments, so the stack is emptied.
    lua_settop(L, 0);
    return CallGetter(L, getter);
  }
  lua_rawgeti(L, LUA_REGISTRYINDEX, info->tables.methods);
  lua_pushvalue(L, 2);
  if (lua_gettable(L, -2) != LUA_TNIL) return 1;
  if (info->bases.empty()) return 0;
  // This plain lookup runs the base's own IndexClass on a miss, so the search climbs base by base
  // and builds each class it asks on the way.
  lua_rawgeti(L, LUA_REGISTRYINDEX, info->bases.front().base->tables.class_table);
  lua_pushvalue(L, 2);
  lua_gettable(L, -2);
  return 1;
}

// Class[key] = value: static setters; new keys are stored in the class table itself.
int NewIndexClass(lua_State* L) {
  auto* info = static_cast<ClassInfo*>(lua_touserdata(L, lua_upvalueindex(1)));
  // Building comes first: statics still pending would otherwise be stored later, over a value the
  // script assigns under the same name now.
  MaterialiseClass(L, info);
  lua_rawgeti(L, LUA_REGISTRYINDEX, info->tables.static_setters);
  lua_pushvalue(L, 2);
  if (lua_rawget(L, -2) == LUA_TLIGHTUSERDATA) {
    auto* setter = static_cast<Callable*>(lua_touserdata(L, -1));
    lua_settop(L, 3);
    // Rotating by -2 turns (class, key, value) into (value, class, key); cutting to one slot then
    // leaves the value at index 1, where a static setter expects it.
    lua_rotate(L, 1, -2);
    lua_settop(L, 1);
    return CallGetter(L, setter);
  }
  lua_rawgeti(L, LUA_REGISTRYINDEX, info->tables.static_getters);
  lua_pushvalue(L, 2);
  if (lua_rawget(L, -2) != LUA_TNIL) {
    return luaL_error(L, kReadOnlyProperty, KeyText(L, 2), info->name.c_str());
  }
  // Drops the lookup leftovers so that key and value are on top. The raw write keeps Lua from
  // calling __newindex again.
  lua_settop(L, 3);
  lua_rawset(L, 1);
  return 0;
}

// Class(...): the constructor, without the class table. upvalue: the ClassInfo.
int CallClass(lua_State* L) {
  auto* info = static_cast<ClassInfo*>(lua_touserdata(L, lua_upvalueindex(1)));
  Callable* constructor = info->constructor;
  // Only the class's own constructor counts here; a base's constructor is not looked up.
  if (constructor == nullptr) return luaL_error(L, kNoConstructor, info->name.c_str());
  lua_remove(L, 1);
  return CallGetter(L, constructor);
}

// The base library's next, kept from scripts that replace the global.
int NextOfClass(lua_State* L) {
  luaL_checktype(L, 1, LUA_TTABLE);
  // Slot 2 must exist for lua_next: a missing key becomes nil, which starts the traversal.
  lua_settop(L, 2);
  if (lua_next(L, 1) != 0) return 2;
  lua_pushnil(L);
  return 1;
}

// pairs(Class): the class table's own entries (statics, New), built first. upvalue: the
// ClassInfo.
int PairsClass(lua_State* L) {
  MaterialiseClass(L, static_cast<ClassInfo*>(lua_touserdata(L, lua_upvalueindex(1))));
  lua_pushcfunction(L, &NextOfClass);
  // The generic for receives the iterator, the class table and nil as the first key. The traversal
  // is raw, so static properties and a base's entries do not appear.
  lua_pushvalue(L, 1);
  lua_pushnil(L);
  return 3;
}

// A property setter: a value that does not convert is reported by property name.
class PropertySetter final : public Callable {
 public:
  PropertySetter(Callable* inner, std::string name, const ClassInfo* info, int value_index)
      : inner_(inner), name_(std::move(name)), info_(info), value_index_(value_index) {}

  // Rewrites an ArgumentError about the value into a message such as "bad value for 'x' of Vec
  // (number expected, got string)". For a type error e.text() is the expected type, otherwise it
  // is the reason.
  int Invoke(lua_State* L) override {
    try {
      return inner_->Invoke(L);
    } catch (const ArgumentError& e) {
      // An error about another argument, such as the object itself, passes through unchanged.
      if (e.index() != value_index_) throw;
      const char* text =
          e.type_error() ? lua_pushfstring(L, kBadPropertyValue, name_.c_str(), info_->name.c_str(),
                                           e.text(), TypeNameOf(L, value_index_))
                         : lua_pushfstring(L, kBadPropertyReason, name_.c_str(),
                                           info_->name.c_str(), e.text());
      // Copied before the pop, since Lua may collect the string once it has left the stack.
      std::string message = text;
      lua_pop(L, 1);
      throw std::runtime_error(message);
    }
  }
  int Score(lua_State* L) const override { return inner_->Score(L); }
  bool TakesCount(int count) const override { return inner_->TakesCount(count); }
  std::vector<std::string> Parameters(Registry& registry) const override {
    return inner_->Parameters(registry);
  }
  std::string Results(Registry& registry) const override { return inner_->Results(registry); }
  std::size_t Arity() const override { return inner_->Arity(); }

 private:
  // Not owned: WrapSetter hands the inner setter to the registry's kept callables before making
  // this wrapper.
  Callable* inner_;
  std::string name_;
  // Read when an error is raised, so the message shows the class's current name even if Name ran
  // after the property was added.
  const ClassInfo* info_;
  int value_index_;
};

MemberDoc MakeDoc(MemberKind kind, std::string name, std::string description,
                  const Callable* function, bool read_only = false, std::string origin = {},
                  std::vector<std::string> parameter_names = {}) {
  MemberDoc doc;
  doc.kind = kind;
  doc.name = std::move(name);
  doc.description = std::move(description);
  doc.function = function;
  doc.parameter_names = std::move(parameter_names);
  doc.read_only = read_only;
  doc.origin = std::move(origin);
  return doc;
}

// A property registered again replaces the first one where it stood, so a layer above can give
// a placeholder its real type without moving it in the reference.
void PlaceDoc(ClassInfo& info, MemberDoc doc) {
  for (MemberDoc& existing : info.docs) {
    // Kind and name both have to match, so a property and a static property of the same name keep
    // separate entries.
    if (existing.kind == doc.kind && existing.name == doc.name) {
      existing = std::move(doc);
      return;
    }
  }
  info.docs.push_back(std::move(doc));
}

}  // namespace

// The counter is shared by the whole process, so an index means the same type in every registry,
// and a registry may see indexes with gaps. The atomic keeps indexes distinct when several threads
// ask at once.
std::size_t NextTypeIndex() {
  static std::atomic<std::size_t> next{0};
  return next++;
}

// Stores the registry in the state's extra space, which Lua copies from the main thread into each
// new coroutine, and then creates the cache table.
Registry::Registry(lua_State* L, std::shared_ptr<Core> core) : L_(L), core_(std::move(core)) {
  *static_cast<Registry**>(lua_getextraspace(L)) = this;
  lua_newtable(L);
  lua_newtable(L);
  // Weak values: an entry in the cache does not keep its object alive, so the collector can still
  // take it.
  lua_pushliteral(L, "v");
  lua_setfield(L, -2, "__mode");
  lua_setmetatable(L, -2);
  cache_ = luaL_ref(L, LUA_REGISTRYINDEX);
}

ClassInfo* Registry::FindByType(const std::type_info& type) const {
  auto it = by_type_.find(std::type_index(type));
  return it == by_type_.end() ? nullptr : it->second;
}

ClassInfo& Registry::Create(std::size_t index, const ClassTraits& traits) {
  auto info = std::make_unique<ClassInfo>();
  // The demangled C++ name serves until Name supplies the script's one.
  info->name = Demangle(*traits.type);
  info->is_object = traits.is_object;
  info->kind = traits.is_object ? BoxKind::kHandle : BoxKind::kShared;
  info->from_object = traits.from_object;
  info->destroy = traits.destroy;
  info->equals = traits.equals;
  ClassInfo* raw = info.get();
  // Held by unique_ptr, so the ClassInfo keeps its address when the vector grows; the closures
  // built below store that address.
  owned_classes_.push_back(std::move(info));
  // Fills skipped indexes with null: index 7 in a vector of 3 resizes it to 8 and leaves slots 3
  // to 6 empty.
  if (classes_.size() <= index) classes_.resize(index + 1, nullptr);
  classes_[index] = raw;
  by_type_[std::type_index(*traits.type)] = raw;
  BuildClassTable(*raw);
  return *raw;
}

// Creates the class table with nothing in it but a metatable whose closures carry the ClassInfo.
// It exists from Create on, so globals and derived classes can refer to it before any member table
// is built.
void Registry::BuildClassTable(ClassInfo& info) {
  lua_State* L = L_;
  StackGuard guard(L);
  lua_newtable(L);
  lua_createtable(L, 0, 4);
  lua_pushlightuserdata(L, &info);
  lua_pushcclosure(L, &IndexClass, 1);
  lua_setfield(L, -2, "__index");
  lua_pushlightuserdata(L, &info);
  lua_pushcclosure(L, &NewIndexClass, 1);
  lua_setfield(L, -2, "__newindex");
  lua_pushlightuserdata(L, &info);
  lua_pushcclosure(L, &CallClass, 1);
  lua_setfield(L, -2, "__call");
  lua_pushlightuserdata(L, &info);
  lua_pushcclosure(L, &PairsClass, 1);
  lua_setfield(L, -2, "__pairs");
  lua_setmetatable(L, -2);
  info.tables.class_table = luaL_ref(L, LUA_REGISTRYINDEX);
}

// Builds the member tables once. The order matters: the base first, because its tables are the
// chain's targets, then this class's tables, the flag, the chains, __index, and last the pending
// entries.
void Registry::Materialise(ClassInfo& info) {
  if (info.materialised) return;
  // Only the first base is chained; a class with more was built when it got its second.
  if (!info.bases.empty()) Materialise(*info.bases.front().base);
  BuildMemberTables(info);
  // Set before RefreshIndex, which does nothing for a class that is not built.
  info.materialised = true;
  if (!info.bases.empty()) {
    const ClassTables& mine = info.tables;
    const ClassTables& theirs = info.bases.front().base->tables;
    ChainToBase(mine.methods, theirs.methods);
    ChainToBase(mine.getters, theirs.getters);
    ChainToBase(mine.setters, theirs.setters);
  }
  // The objects' __index first: a class's own "__index" metamethod replaces it.
  RefreshIndex(info);
  // Replayed in the order of registration, so the last entry for a name wins. For an overloaded
  // method that is the entry with the OverloadSet, which replaces the earlier one with the single
  // function.
  std::vector<PendingEntry> pending = std::move(info.pending);
  info.pending = {};
  for (const PendingEntry& entry : pending) {
    Store(info, entry.slot, entry.name, entry.callable, entry.thunk);
  }
}

void Registry::BuildMemberTables(ClassInfo& info) {
  lua_State* L = L_;
  StackGuard guard(L);
  ClassTables& t = info.tables;
  t.methods = NewTableRef(L);
  t.getters = NewTableRef(L);
  t.setters = NewTableRef(L);
  t.static_getters = NewTableRef(L);
  t.static_setters = NewTableRef(L);

  // IsNull goes in before the pending entries, so a method the class registers under that name
  // replaces it.
  lua_rawgeti(L, LUA_REGISTRYINDEX, t.methods);
  lua_pushcfunction(L, &IsNullMethod);
  lua_setfield(L, -2, kIsNullName);
  lua_pop(L, 1);

  lua_newtable(L);
  lua_pushstring(L, info.name.c_str());
  lua_setfield(L, -2, "__name");
  // The push order fixes the upvalue numbers NewIndexObject reads: 1 setters, 2 getters, 3 the
  // ClassInfo.
  lua_rawgeti(L, LUA_REGISTRYINDEX, t.setters);
  lua_rawgeti(L, LUA_REGISTRYINDEX, t.getters);
  lua_pushlightuserdata(L, &info);
  lua_pushcclosure(L, &NewIndexObject, 3);
  lua_setfield(L, -2, "__newindex");
  // Lua marks an object for finalization only if __gc is present when the metatable is set, so it
  // belongs here, before the metatable is given to an object.
  lua_pushcfunction(L, &CollectBox);
  lua_setfield(L, -2, "__gc");
  lua_pushcfunction(L, &EqualBoxes);
  lua_setfield(L, -2, "__eq");
  lua_pushcfunction(L, &BoxToString);
  lua_setfield(L, -2, "__tostring");
  t.metatable = luaL_ref(L, LUA_REGISTRYINDEX);
}

void Registry::RefreshIndex(ClassInfo& info) {
  // A class not built yet has no built class deriving from it (building one builds its bases).
  if (!info.materialised) return;
  lua_State* L = L_;
  lua_rawgeti(L, LUA_REGISTRYINDEX, info.tables.metatable);
  if (HasProperties(&info)) {
    // Methods become upvalue 1 and getters upvalue 2, as IndexObject reads them.
    lua_rawgeti(L, LUA_REGISTRYINDEX, info.tables.methods);
    lua_rawgeti(L, LUA_REGISTRYINDEX, info.tables.getters);
    lua_pushcclosure(L, &IndexObject, 2);
  } else {
    // Without properties a plain table lets the VM find methods without a C call.
    lua_rawgeti(L, LUA_REGISTRYINDEX, info.tables.methods);
  }
  lua_setfield(L, -2, "__index");
  lua_pop(L, 1);
  // Derived classes reach this class's getters through their chains, so a first property here can
  // change which kind of __index they need.
  for (ClassInfo* derived : info.derived) RefreshIndex(*derived);
}

// Publishes the class table as a global. An empty description leaves the earlier one in place.
void Registry::Name(ClassInfo& info, std::string_view name, std::string_view description) {
  lua_State* L = L_;
  info.name = std::string(name);
  if (!description.empty()) info.description = std::string(description);
  info.named = true;
  // A class not built yet needs no update, since BuildMemberTables takes __name from info.name.
  if (info.materialised) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, info.tables.metatable);
    lua_pushstring(L, info.name.c_str());
    lua_setfield(L, -2, "__name");
    lua_pop(L, 1);
  }
  SetGlobal(name, info.tables.class_table);
}

void Registry::SetGlobal(std::string_view name, int table) {
  lua_State* L = L_;
  lua_pushglobaltable(L);
  // The length is passed because a string_view need not end in a null character. The raw write
  // below bypasses any metamethod on the globals table.
  lua_pushlstring(L, name.data(), name.size());
  lua_rawgeti(L, LUA_REGISTRYINDEX, table);
  lua_rawset(L, -3);
  lua_pop(L, 1);
}

// Gives the table a new metatable whose __index is the base's table. Members added to the base
// later are therefore visible at once, but only to lookups that are not raw.
void Registry::ChainToBase(int table, int base_table) {
  lua_State* L = L_;
  lua_rawgeti(L, LUA_REGISTRYINDEX, table);
  lua_newtable(L);
  lua_rawgeti(L, LUA_REGISTRYINDEX, base_table);
  lua_setfield(L, -2, "__index");
  lua_setmetatable(L, -2);
  lua_pop(L, 1);
}

void Registry::CopyMissing(int table, int base_table) {
  lua_State* L = L_;
  lua_rawgeti(L, LUA_REGISTRYINDEX, table);
  lua_rawgeti(L, LUA_REGISTRYINDEX, base_table);
  lua_pushnil(L);
  while (lua_next(L, -2) != 0) {
    // The stack is (table, base, key, value) here, and a copy of the key is pushed for the lookup,
    // which makes the table index -5.
    lua_pushvalue(L, -2);
    if (lua_rawget(L, -5) == LUA_TNIL) {
      lua_pop(L, 1);
      // Reorders (key, value) into (key, key, value): the write consumes the upper pair, and the
      // remaining key lets lua_next continue. The other branch leaves the same stack.
      lua_pushvalue(L, -2);
      lua_insert(L, -2);
      lua_rawset(L, -5);
    } else {
      lua_pop(L, 2);
    }
  }
  lua_pop(L, 2);
}

void Registry::AddBase(ClassInfo& info, ClassInfo& base, void* (*upcast)(void*)) {
  // A class is not its own base, and a base that is already known, directly or through another
  // class, is not added twice.
  if (&info == &base || IsDerived(&info, &base)) return;
  info.bases.push_back({&base, upcast});
  base.derived.push_back(&info);
  if (info.bases.size() == 1) {
    if (!info.materialised) return;  // chained when it is built
    // The class is already built, so Materialise will not chain it any more and the link is made
    // here.
    Materialise(base);
    ChainToBase(info.tables.methods, base.tables.methods);
    ChainToBase(info.tables.getters, base.tables.getters);
    ChainToBase(info.tables.setters, base.tables.setters);
  } else {
    // Lua follows one __index chain; later bases contribute what they have now, so both sides
    // are built at this point.
    Materialise(info);
    Materialise(base);
    CopyMissing(info.tables.methods, base.tables.methods);
    CopyMissing(info.tables.getters, base.tables.getters);
    CopyMissing(info.tables.setters, base.tables.setters);
  }
  // The new base may bring the first properties the class can see.
  RefreshIndex(info);
}

// Owns the callable from now on. Lua stores only the bare pointer, which stays good when the
// vector grows because only the unique_ptrs move.
Callable* Registry::Keep(std::unique_ptr<Callable> callable) {
  kept_.push_back(std::move(callable));
  return kept_.back().get();
}

// Returns what the Lua table must hold for the name, and gives the newly added function itself
// through `added`. The first "add" yields the function with its own thunk, the second a new
// OverloadSet holding both, and the third the same set, now with three.
std::pair<Callable*, lua_CFunction> Registry::Merge(std::map<std::string, Callable*>& functions,
                                                    std::string_view name, BoundFunction function,
                                                    Callable** added) {
  Callable* callable = Keep(std::move(function.callable));
  *added = callable;
  auto [it, inserted] = functions.emplace(std::string(name), callable);
  if (inserted) return {callable, function.thunk};
  // A null result means the name still stands for a single function, which has to move into a set
  // first.
  auto* set = dynamic_cast<OverloadSet*>(it->second);
  if (set == nullptr) {
    auto fresh = std::make_unique<OverloadSet>(std::string(name));
    fresh->Add(it->second);
    set = static_cast<OverloadSet*>(Keep(std::move(fresh)));
    it->second = set;
  }
  set->Add(callable);
  return {set, &Thunk<OverloadSet>};
}

void Registry::Put(ClassInfo& info, TableSlot slot, std::string_view name, Callable* callable,
                   lua_CFunction thunk) {
  // The table slots of an unbuilt class do not exist yet, so the entry is queued with its own copy
  // of the name.
  if (info.materialised) {
    Store(info, slot, name, callable, thunk);
  } else {
    info.pending.push_back({slot, std::string(name), callable, thunk});
  }
}

// Writes one entry in one of three forms: a closure over the callable when there is a thunk, the
// bare pointer for getters and setters, or nil when there is no callable. The class's member
// tables must exist already.
void Registry::Store(const ClassInfo& info, TableSlot slot, std::string_view name,
                     Callable* callable, lua_CFunction thunk) {
  lua_State* L = L_;
  const ClassTables& t = info.tables;
  int table = t.metatable;
  switch (slot) {
    case TableSlot::kMetatable:
      break;
    case TableSlot::kMethods:
      table = t.methods;
      break;
    case TableSlot::kGetters:
      table = t.getters;
      break;
    case TableSlot::kSetters:
      table = t.setters;
      break;
    case TableSlot::kClassTable:
      table = t.class_table;
      break;
    case TableSlot::kStaticGetters:
      table = t.static_getters;
      break;
    case TableSlot::kStaticSetters:
      table = t.static_setters;
      break;
  }
  lua_rawgeti(L, LUA_REGISTRYINDEX, table);
  lua_pushlstring(L, name.data(), name.size());
  if (thunk != nullptr) {
    lua_pushlightuserdata(L, callable);
    lua_pushcclosure(L, thunk, 1);
  } else if (callable != nullptr) {
    // The metamethods recognise a getter or setter by this light userdata type.
    lua_pushlightuserdata(L, callable);
  } else {
    // Storing nil removes the setter left by an earlier registration when the property comes back
    // as read-only.
    lua_pushnil(L);
  }
  lua_rawset(L, -3);
  lua_pop(L, 1);
}

// Returns null for a read-only property. value_index is the stack index of the value, by which the
// wrapper tells a bad value from other bad arguments.
Callable* Registry::WrapSetter(BoundFunction setter, std::string_view name, const ClassInfo& info,
                               int value_index) {
  if (!setter.callable) return nullptr;
  Callable* inner = Keep(std::move(setter.callable));
  return Keep(std::make_unique<PropertySetter>(inner, std::string(name), &info, value_index));
}

Callable* Registry::AddFunction(ClassInfo& info, std::map<std::string, Callable*>& functions,
                                TableSlot slot, std::string_view name, BoundFunction function) {
  Callable* added = nullptr;
  auto [callable, thunk] = Merge(functions, name, std::move(function), &added);
  Put(info, slot, name, callable, thunk);
  // The single function is returned rather than the overload set, so each overload gets its own
  // documentation entry.
  return added;
}

void Registry::CheckNames(std::string_view owner, std::string_view member, std::size_t arity,
                          const std::vector<std::string>& names) const {
  // Names are optional, but when given they must cover every parameter: 2 names for 3 parameters
  // of Vec.add throw "Vec.add: 2 parameter names for 3 parameters".
  if (names.empty() || names.size() == arity) return;
  const std::string where =
      owner.empty() ? std::string(member) : std::string(owner) + "." + std::string(member);
  throw std::logic_error(fmt::format(kNameCountMismatch, where, names.size(), arity));
}

void Registry::AddConstructor(ClassInfo& info, BoundFunction function, std::string_view description,
                              std::vector<std::string> parameter_names) {
  // Checked before anything is registered, so a mismatch leaves the class as it was; the other
  // functions that take names do the same.
  CheckNames(info.name, kConstructorName, function.callable->Arity(), parameter_names);
  // ClassInfo keeps one constructor pointer instead of a map, so a temporary map carries it
  // through Merge.
  std::map<std::string, Callable*> constructors;
  if (info.constructor != nullptr) constructors.emplace(kConstructorName, info.constructor);
  Callable* added = AddFunction(info, constructors, TableSlot::kClassTable, kConstructorName,
                                std::move(function));
  // Read back because Merge may have replaced the single constructor with a set; Class(...) and
  // Class.New(...) thus run the same callable.
  info.constructor = constructors.at(kConstructorName);
  info.docs.push_back(MakeDoc(MemberKind::kConstructor, kConstructorName, std::string(description),
                              added, false, {}, std::move(parameter_names)));
}

void Registry::AddMethod(ClassInfo& info, std::string_view name, BoundFunction function,
                         std::string_view description, std::string_view origin,
                         std::vector<std::string> parameter_names) {
  // The object is the first parameter, and no script-facing one.
  const std::size_t arity = function.callable->Arity();
  // An arity of 3 asks for 2 names. The test for zero keeps the unsigned subtraction from wrapping
  // around.
  CheckNames(info.name, name, arity > 0 ? arity - 1 : 0, parameter_names);
  Callable* added = AddFunction(info, info.methods, TableSlot::kMethods, name, std::move(function));
  info.docs.push_back(MakeDoc(MemberKind::kMethod, std::string(name), std::string(description),
                              added, false, std::string(origin), std::move(parameter_names)));
}

void Registry::AddStatic(ClassInfo& info, std::string_view name, BoundFunction function,
                         std::string_view description, std::vector<std::string> parameter_names) {
  CheckNames(info.name, name, function.callable->Arity(), parameter_names);
  Callable* added =
      AddFunction(info, info.statics, TableSlot::kClassTable, name, std::move(function));
  info.docs.push_back(MakeDoc(MemberKind::kStatic, std::string(name), std::string(description),
                              added, false, {}, std::move(parameter_names)));
}

void Registry::AddMetamethod(ClassInfo& info, std::string_view name, BoundFunction function,
                             std::string_view description) {
  // Stored over the defaults of BuildMemberTables, so a class's own __tostring or __eq replaces
  // the built-in one.
  Callable* added =
      AddFunction(info, info.metamethods, TableSlot::kMetatable, name, std::move(function));
  info.docs.push_back(
      MakeDoc(MemberKind::kMetamethod, std::string(name), std::string(description), added));
}

void Registry::AddProperty(ClassInfo& info, std::string_view name, BoundFunction getter,
                           BoundFunction setter, std::string_view description) {
  Callable* get = Keep(std::move(getter.callable));
  // Read before WrapSetter takes the setter, which would leave it empty.
  const bool read_only = !setter.callable;
  // The setter sees (object, value).
  Callable* set = WrapSetter(std::move(setter), name, info, 2);
  Put(info, TableSlot::kGetters, name, get, nullptr);
  Put(info, TableSlot::kSetters, name, set, nullptr);
  // The objects' __index becomes the property-aware one with the class's first property.
  const bool first = !HasProperties(&info);
  info.has_properties = true;
  // Does nothing for a class that is not built; Materialise sets __index then.
  if (first) RefreshIndex(info);
  PlaceDoc(info, MakeDoc(MemberKind::kProperty, std::string(name), std::string(description), get,
                         read_only));
}

void Registry::AddStaticProperty(ClassInfo& info, std::string_view name, BoundFunction getter,
                                 BoundFunction setter, std::string_view description) {
  Callable* get = Keep(std::move(getter.callable));
  const bool read_only = !setter.callable;
  // The setter sees (value).
  Callable* set = WrapSetter(std::move(setter), name, info, 1);
  // Needs no RefreshIndex, since IndexClass asks the static getters on every miss.
  Put(info, TableSlot::kStaticGetters, name, get, nullptr);
  Put(info, TableSlot::kStaticSetters, name, set, nullptr);
  PlaceDoc(info, MakeDoc(MemberKind::kStaticProperty, std::string(name), std::string(description),
                         get, read_only));
}

void Registry::AddEnum(std::size_t type_index, std::string_view name, std::string_view description,
                       std::vector<std::pair<std::string, lua_Integer>> values) {
  lua_State* L = L_;
  lua_createtable(L, 0, static_cast<int>(values.size()));
  for (const auto& [key, value] : values) {
    lua_pushinteger(L, value);
    lua_setfield(L, -2, key.c_str());
  }
  // SetGlobal takes a registry slot, so the table gets one for the length of the call; afterwards
  // the global keeps it alive.
  const int table = luaL_ref(L, LUA_REGISTRYINDEX);
  SetGlobal(name, table);
  luaL_unref(L, LUA_REGISTRYINDEX, table);
  enum_names_[type_index] = std::string(name);
  enums_.push_back({std::string(name), std::string(description), std::move(values)});
}

// An enum that was not registered is described as "integer". The pointer belongs to the stored
// name and must not be kept across a new registration of the same enum.
const char* Registry::EnumName(std::size_t type_index) const {
  auto it = enum_names_.find(type_index);
  return it == enum_names_.end() ? "integer" : it->second.c_str();
}

void Registry::AddGlobalFunction(std::string_view name, BoundFunction function,
                                 std::string_view description,
                                 std::vector<std::string> parameter_names) {
  CheckNames({}, name, function.callable->Arity(), parameter_names);
  lua_State* L = L_;
  lua_CFunction thunk = function.thunk;
  Callable* callable = Keep(std::move(function.callable));
  // Bypasses Merge, so a second function of the same name replaces the global instead of forming
  // an overload set.
  lua_pushglobaltable(L);
  lua_pushlstring(L, name.data(), name.size());
  lua_pushlightuserdata(L, callable);
  lua_pushcclosure(L, thunk, 1);
  lua_rawset(L, -3);
  lua_pop(L, 1);
  functions_.push_back(
      {std::string(name), std::string(description), callable, std::move(parameter_names)});
}

void Registry::AddModule(ModuleDoc doc) {
  // A module described again replaces its entry in place and keeps its position in the list.
  for (ModuleDoc& existing : modules_) {
    if (existing.name == doc.name) {
      existing = std::move(doc);
      return;
    }
  }
  modules_.push_back(std::move(doc));
}

// Lists classes in the order they were created and leaves out those that Name was never called
// for.
std::vector<const ClassInfo*> Registry::NamedClasses() const {
  std::vector<const ClassInfo*> named;
  for (const auto& info : owned_classes_) {
    if (info->named) named.push_back(info.get());
  }
  return named;
}

}  // namespace hearth::lua::detail
