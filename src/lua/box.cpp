/*
 * Creates, caches, resolves and finalises the userdata that carry host objects into Lua. Each
 * creating function fills the header before Finish attaches the class metatable and, given a key,
 * stores the userdata in the registry's cache table. PushCached reads the same table, so a later
 * push of the object can reuse its userdata. Finalising sets the kind to kDead, and later uses
 * check the kind before they rely on the holder.
 */
#include "lua/box.h"

#include <new>

#include "lua/destroyed_error.h"
#include "lua/registry.h"

namespace hearth::lua::detail {

namespace {
// What tostring gives scripts for a destroyed object; part of the script interface.
constexpr const char* kDestroyedSuffix = " (destroyed)";

void Initialise(Box* box, ClassInfo* cls, void* object, BoxKind kind) {
  box->magic = kBoxMagic;
  box->cls = cls;
  box->object = object;
  box->kind = kind;
}

// Expects the new userdata on top of the stack and leaves it there. Call it after a holder is
// constructed: once the metatable is attached, finalisation may destroy that holder.
void Finish(lua_State* L, ClassInfo* cls, const void* key) {
  if (!cls->materialised) [[unlikely]] {
    Registry::Of(L).Materialise(*cls);
  }
  lua_rawgeti(L, LUA_REGISTRYINDEX, cls->tables.metatable);
  lua_setmetatable(L, -2);
  if (key == nullptr) return;
  lua_rawgeti(L, LUA_REGISTRYINDEX, Registry::Of(L).cache());
  // lua_rawsetp pops the value it stores, so a copy goes into the cache. An older entry under the
  // same key is replaced.
  lua_pushvalue(L, -2);
  lua_rawsetp(L, -2, key);
  lua_pop(L, 1);
}

// A handle is asked for its object each time, so the result turns null once that object is gone.
const void* Identity(const Box* box) {
  if (box->kind == BoxKind::kHandle) {
    return static_cast<const HandleBox*>(box)->handle.Get();
  }
  return box->object;
}
}  // namespace

void* ResolveSlow(Box* box, const ClassInfo* target) {
  if (box->kind == BoxKind::kHandle) {
    engine::Object* object = static_cast<HandleBox*>(box)->handle.Get();
    if (object != nullptr) return Upcast(box->cls, box->cls->from_object(object), target);
  }
  // The class is checked first, so a destroyed object of the wrong class gives null, like any
  // other mismatch, and only a matching one throws.
  if (!IsDerived(box->cls, target)) return nullptr;
  throw DestroyedError(box->cls->name);
}

bool IsDestroyed(const Box* box) {
  if (box->kind == BoxKind::kDead) return true;
  if (box->kind != BoxKind::kHandle) return false;
  return static_cast<const HandleBox*>(box)->handle.IsNull();
}

// Leaves one extra value on success and the stack unchanged on failure. The identity test rejects
// an entry whose handle no longer yields the given object, even though the key matches.
bool PushCached(lua_State* L, const void* key, const ClassInfo* cls, const engine::Object* object) {
  lua_rawgeti(L, LUA_REGISTRYINDEX, Registry::Of(L).cache());
  lua_rawgetp(L, -1, key);
  Box* box = ToBox(L, -1);
  const bool usable = box != nullptr && box->kind != BoxKind::kDead && IsDerived(box->cls, cls) &&
                      (object == nullptr || Identity(box) == object);
  if (usable) {
    lua_remove(L, -2);
    return true;
  }
  lua_pop(L, 2);
  return false;
}

void NewSharedBox(lua_State* L, ClassInfo* cls, void* object, std::shared_ptr<void> owner,
                  const void* key) {
  auto* box = static_cast<SharedBox*>(lua_newuserdatauv(L, sizeof(SharedBox), 0));
  Initialise(box, cls, object, BoxKind::kShared);
  // Userdata memory starts raw, so the shared_ptr is constructed in place; assigning would treat
  // garbage as a live owner.
  new (&box->owner) std::shared_ptr<void>(std::move(owner));
  Finish(L, cls, key);
}

void NewBorrowedBox(lua_State* L, ClassInfo* cls, void* object, const void* key) {
  auto* box = static_cast<Box*>(lua_newuserdatauv(L, sizeof(Box), 0));
  Initialise(box, cls, object, BoxKind::kBorrowed);
  Finish(L, cls, key);
}

void NewHandleBox(lua_State* L, ClassInfo* cls, const engine::Object* object, const void* key) {
  auto* box = static_cast<HandleBox*>(lua_newuserdatauv(L, sizeof(HandleBox), 0));
  // The object pointer stays null because lookups go through the handle.
  Initialise(box, cls, nullptr, BoxKind::kHandle);
  new (&box->handle) engine::Handle<engine::Object>(object);
  Finish(L, cls, key);
}

Box* NewValueBox(lua_State* L, ClassInfo* cls, std::size_t size, std::size_t alignment) {
  const std::size_t room = sizeof(Box) + alignment + size;
  auto* box = static_cast<Box*>(lua_newuserdatauv(L, room, 0));
  auto address = reinterpret_cast<std::uintptr_t>(box) + sizeof(Box);
  // Rounds up to the next multiple of the alignment: with 16, address 1000 becomes 1015 / 16 * 16
  // = 1008. This skips at most alignment - 1 bytes, which the extra room covers.
  address = (address + alignment - 1) / alignment * alignment;
  Initialise(box, cls, reinterpret_cast<void*>(address), BoxKind::kDead);
  Finish(L, cls, nullptr);
  return box;
}

int CollectBox(lua_State* L) {
  Box* box = ToBox(L, 1);
  if (box == nullptr) return 0;
  const BoxKind kind = box->kind;
  // Marked dead before the holder is destroyed, so code reached from a destructor sees a dead box
  // and a second call does nothing.
  box->kind = BoxKind::kDead;
  switch (kind) {
    case BoxKind::kValue:
      box->cls->destroy(box->object);
      break;
    case BoxKind::kShared:
      static_cast<SharedBox*>(box)->owner.~shared_ptr();
      break;
    case BoxKind::kHandle:
      static_cast<HandleBox*>(box)->handle.~Handle();
      break;
    case BoxKind::kBorrowed:
    case BoxKind::kDead:
      break;
  }
  return 0;
}

// Dead boxes equal nothing, and boxes of different kinds are never equal, even for one address.
// Values need the same class and an equals function.
int EqualBoxes(lua_State* L) {
  Box* a = ToBox(L, 1);
  Box* b = ToBox(L, 2);
  bool equal = false;
  if (a != nullptr && b != nullptr && a->kind != BoxKind::kDead && b->kind != BoxKind::kDead) {
    if (a->kind == BoxKind::kValue && b->kind == BoxKind::kValue) {
      equal = a->cls == b->cls && a->cls->equals != nullptr && a->cls->equals(a->object, b->object);
    } else if (a->kind == BoxKind::kHandle && b->kind == BoxKind::kHandle) {
      equal = static_cast<HandleBox*>(a)->handle == static_cast<HandleBox*>(b)->handle;
    } else {
      equal = a->kind == b->kind && a->object == b->object;
    }
  }
  lua_pushboolean(L, equal);
  return 1;
}

int BoxToString(lua_State* L) {
  Box* box = ToBox(L, 1);
  if (box == nullptr) return 0;
  if (IsDestroyed(box)) {
    lua_pushfstring(L, "%s%s", box->cls->name.c_str(), kDestroyedSuffix);
  } else {
    lua_pushfstring(L, "%s: %p", box->cls->name.c_str(), Identity(box));
  }
  return 1;
}

int IsNullMethod(lua_State* L) {
  Box* box = ToBox(L, 1);
  // Nil or a missing argument counts as null; any other value that is not a box gives false.
  lua_pushboolean(L, box == nullptr ? lua_isnoneornil(L, 1) : IsDestroyed(box));
  return 1;
}

}  // namespace hearth::lua::detail
