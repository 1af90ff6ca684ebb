#pragma once
// The binding data of one state: a ClassInfo per C++ class (created on first use, named when a
// script class is registered), the callables the bindings own, the identity cache of pushed
// objects, and the documentation of everything registered.
#include <concepts>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/object.h"
#include "lua/callable.h"
#include "lua/class_info.h"
#include "lua/lua_api.h"
#include "lua/ref.h"

namespace hearth::lua::detail {

std::size_t NextTypeIndex();

// A small number per C++ type, the same in every state.
template <class T>
std::size_t TypeIndex() {
  static const std::size_t index = NextTypeIndex();
  return index;
}

struct ClassTraits {
  const std::type_info* type = nullptr;
  bool is_object = false;
  void* (*from_object)(engine::Object*) = nullptr;
  void (*destroy)(void*) = nullptr;
  bool (*equals)(const void*, const void*) = nullptr;
};

template <class T>
ClassTraits TraitsOf() {
  ClassTraits traits;
  traits.type = &typeid(T);
  if constexpr (std::is_base_of_v<engine::Object, T>) {
    traits.is_object = true;
    traits.from_object = [](engine::Object* object) -> void* { return static_cast<T*>(object); };
  }
  if constexpr (std::is_destructible_v<T>) {
    traits.destroy = [](void* object) { static_cast<T*>(object)->~T(); };
  }
  if constexpr (std::equality_comparable<T>) {
    traits.equals = [](const void* a, const void* b) {
      return static_cast<bool>(*static_cast<const T*>(a) == *static_cast<const T*>(b));
    };
  }
  return traits;
}

struct EnumDoc {
  std::string name;
  std::string description;
  std::vector<std::pair<std::string, lua_Integer>> values;
};

struct FunctionDoc {
  std::string name;
  std::string description;
  const Callable* function;
  std::vector<std::string> parameter_names;  // empty when the registration gave none
};

// A parameter of a module function, written out: the module's functions read their own stack.
struct ParameterDoc {
  std::string name;
  std::string type;
};

// A module member a script reaches after `require`: a function, or a value (no parameters, its
// type in `results`).
struct ModuleMemberDoc {
  std::string name;
  bool is_function = true;
  std::vector<ParameterDoc> parameters;
  std::string results;
  std::string description;
};

struct ModuleDoc {
  std::string name;
  std::string description;
  std::vector<ModuleMemberDoc> members;
};

class Registry {
 public:
  Registry(lua_State* L, std::shared_ptr<Core> core);
  Registry(const Registry&) = delete;
  Registry& operator=(const Registry&) = delete;

  static Registry& Of(lua_State* L) { return **static_cast<Registry**>(lua_getextraspace(L)); }

  const std::shared_ptr<Core>& core() const { return core_; }
  lua_State* main() const { return L_; }
  // Registry reference of the weak-valued table: object identity -> its userdata.
  int cache() const { return cache_; }

  template <class T>
  ClassInfo& Info() {
    const std::size_t index = TypeIndex<T>();
    if (index < classes_.size() && classes_[index] != nullptr) [[likely]] {
      return *classes_[index];
    }
    return Create(index, TraitsOf<T>());
  }
  // The class of a dynamic type, if that type was ever seen in this state.
  ClassInfo* FindByType(const std::type_info& type) const;

  // Registration steps; the Class builder calls these.
  void Name(ClassInfo& info, std::string_view name, std::string_view description);
  void AddBase(ClassInfo& info, ClassInfo& base, void* (*upcast)(void*));
  // `parameter_names` name the script-facing parameters (a method's object is none of them);
  // a count that does not match the function's throws std::logic_error.
  void AddConstructor(ClassInfo& info, BoundFunction function, std::string_view description,
                      std::vector<std::string> parameter_names = {});
  void AddMethod(ClassInfo& info, std::string_view name, BoundFunction function,
                 std::string_view description, std::string_view origin = {},
                 std::vector<std::string> parameter_names = {});
  void AddStatic(ClassInfo& info, std::string_view name, BoundFunction function,
                 std::string_view description, std::vector<std::string> parameter_names = {});
  void AddProperty(ClassInfo& info, std::string_view name, BoundFunction getter,
                   BoundFunction setter, std::string_view description);
  void AddStaticProperty(ClassInfo& info, std::string_view name, BoundFunction getter,
                         BoundFunction setter, std::string_view description);
  void AddMetamethod(ClassInfo& info, std::string_view name, BoundFunction function,
                     std::string_view description);
  void AddEnum(std::size_t type_index, std::string_view name, std::string_view description,
               std::vector<std::pair<std::string, lua_Integer>> values);
  void AddGlobalFunction(std::string_view name, BoundFunction function,
                         std::string_view description,
                         std::vector<std::string> parameter_names = {});
  // Documents a module that its opener builds (a second one of the same name replaces it).
  void AddModule(ModuleDoc doc);
  // Builds the class's member tables and its objects' metatable, with its bases' first, and
  // fills them with what was registered so far; later registrations go straight in. Done on the
  // first access to the class table and the first push of one of its objects.
  void Materialise(ClassInfo& info);

  // The Lua name of an enumeration type, or "integer".
  const char* EnumName(std::size_t type_index) const;

  // What was registered, in registration order, for the reference.
  std::vector<const ClassInfo*> NamedClasses() const;
  const std::vector<EnumDoc>& enums() const { return enums_; }
  const std::vector<FunctionDoc>& functions() const { return functions_; }
  const std::vector<ModuleDoc>& modules() const { return modules_; }

 private:
  ClassInfo& Create(std::size_t index, const ClassTraits& traits);
  void BuildClassTable(ClassInfo& info);
  void BuildMemberTables(ClassInfo& info);
  void RefreshIndex(ClassInfo& info);
  // Sets name = entry in one of the class's tables now, or when it is built.
  void Put(ClassInfo& info, TableSlot slot, std::string_view name, Callable* callable,
           lua_CFunction thunk);
  void Store(const ClassInfo& info, TableSlot slot, std::string_view name, Callable* callable,
             lua_CFunction thunk);
  void ChainToBase(int table, int base_table);
  void CopyMissing(int table, int base_table);
  Callable* Keep(std::unique_ptr<Callable> callable);
  // Adds `function` under `name` in `functions`, turning a second one into an overload set;
  // returns what the Lua table must hold and its thunk.
  std::pair<Callable*, lua_CFunction> Merge(std::map<std::string, Callable*>& functions,
                                            std::string_view name, BoundFunction function,
                                            Callable** added);
  // Merge, then store the result under `name` in the Lua table; returns the function added.
  Callable* AddFunction(ClassInfo& info, std::map<std::string, Callable*>& functions,
                        TableSlot slot, std::string_view name, BoundFunction function);
  Callable* WrapSetter(BoundFunction setter, std::string_view name, const ClassInfo& info,
                       int value_index);
  void SetGlobal(std::string_view name, int table);
  // Throws when `names` are given and their count is not the function's `arity`.
  void CheckNames(std::string_view owner, std::string_view member, std::size_t arity,
                  const std::vector<std::string>& names) const;

  lua_State* L_;
  std::shared_ptr<Core> core_;
  int cache_ = LUA_NOREF;
  std::vector<ClassInfo*> classes_;
  std::vector<std::unique_ptr<ClassInfo>> owned_classes_;
  std::unordered_map<std::type_index, ClassInfo*> by_type_;
  std::vector<std::unique_ptr<Callable>> kept_;
  std::vector<EnumDoc> enums_;
  std::unordered_map<std::size_t, std::string> enum_names_;
  std::vector<FunctionDoc> functions_;
  std::vector<ModuleDoc> modules_;
};

}  // namespace hearth::lua::detail
