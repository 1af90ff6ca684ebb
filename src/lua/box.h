#pragma once
// The userdata that carries a host object into Lua: a header naming the object's class and how
// it is held, followed by the holder (shared_ptr, engine handle, or the value itself).
#include <cstdint>
#include <memory>

#include "engine/object.h"
#include "lua/class_info.h"
#include "lua/lua_api.h"

namespace hearth::lua::detail {

inline constexpr std::uint64_t kBoxMagic = 0x6865617274683131ull;

struct Box {
  std::uint64_t magic;
  ClassInfo* cls;  // the object's class (the most derived one registered)
  void* object;    // the object as a `cls`; unused for handles
  BoxKind kind;
};

struct SharedBox : Box {
  std::shared_ptr<void> owner;
};

struct HandleBox : Box {
  engine::Handle<engine::Object> handle;
};

// The box at `index`, or null when the value is not one of ours.
inline Box* ToBox(lua_State* L, int index) {
  // Null for anything but userdata; light userdata has no length, so it fails the size test.
  auto* box = static_cast<Box*>(lua_touserdata(L, index));
  if (box == nullptr || lua_rawlen(L, index) < sizeof(Box) || box->magic != kBoxMagic) {
    return nullptr;
  }
  return box;
}

// Handles and finalised boxes: the live object as a `target`, or throws DestroyedError.
void* ResolveSlow(Box* box, const ClassInfo* target);

// The object as a `target`; null when its class does not derive from `target`.
inline void* Resolve(Box* box, const ClassInfo* target) {
  if (box->kind == BoxKind::kHandle || box->kind == BoxKind::kDead) {
    return ResolveSlow(box, target);
  }
  if (box->cls == target) return box->object;
  return Upcast(box->cls, box->object, target);
}

// True for a finalised box and for a handle whose object is gone.
bool IsDestroyed(const Box* box);

// Pushes the cached userdata of the object at `key` when it still stands for that object and
// its class derives from `cls`; `object` is the engine object for handle boxes (else null).
bool PushCached(lua_State* L, const void* key, const ClassInfo* cls, const engine::Object* object);

// Each pushes a new userdata with `cls`'s metatable and, for a non-null key, caches it.
void NewSharedBox(lua_State* L, ClassInfo* cls, void* object, std::shared_ptr<void> owner,
                  const void* key);
void NewBorrowedBox(lua_State* L, ClassInfo* cls, void* object, const void* key);
void NewHandleBox(lua_State* L, ClassInfo* cls, const engine::Object* object, const void* key);
// Room for a value of `size` bytes; the caller constructs it at box->object, then sets the
// kind to kValue (until then the box counts as dead, so a failed construction is harmless).
Box* NewValueBox(lua_State* L, ClassInfo* cls, std::size_t size, std::size_t alignment);

// Metamethods shared by every class.
int CollectBox(lua_State* L);
int EqualBoxes(lua_State* L);
int BoxToString(lua_State* L);
// obj:IsNull(): true once the object is destroyed.
int IsNullMethod(lua_State* L);

}  // namespace hearth::lua::detail
