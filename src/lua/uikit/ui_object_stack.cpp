/*
 * Carries toolkit objects between C++ and Lua through userdata that refer to them weakly.
 * PushObject reuses the userdata cached under an object's address while it still leads to that
 * object, and otherwise makes a new box around a Slot. ReadObject, ReadWeak and ScoreObject accept
 * values through the same check, ToObjectBox, so they agree on what is a toolkit object. The stage
 * pointer lives in the Lua registry, and until SetStage has stored one no loose object is kept.
 */
#include "lua/uikit/ui_object_stack.h"

#include <typeinfo>

#include "lua/box.h"
#include "lua/uikit/disposed_error.h"
#include "uikit/stage.h"

namespace hearth::lua::uikit {

namespace {

// What a script's userdata shares: only the way back to the object.
struct Slot {
  std::weak_ptr<UiObject> object;
};

// Only the address matters: it is a registry key that no other code can hold by accident. The
// value is never read.
const char kStageKey = 0;

hearth::uikit::Stage* StageOf(lua_State* L) {
  lua_rawgetp(L, LUA_REGISTRYINDEX, &kStageKey);
  auto* stage = static_cast<hearth::uikit::Stage*>(lua_touserdata(L, -1));
  lua_pop(L, 1);
  return stage;
}

// Boxes made here carry no object pointer (they are Slots); a box pushed by the layer's own
// conversions holds its object strongly, and is honoured as it is.
bool IsSlot(const detail::Box* box) {
  return box->kind == detail::BoxKind::kShared && box->object == nullptr;
}

std::weak_ptr<UiObject> WeakOf(lua_State* L, detail::Box* box) {
  if (IsSlot(box)) {
    // The owner is type-erased, so this cast relies on IsSlot: a shared box with a null object
    // must hold a Slot.
    return static_cast<Slot*>(static_cast<detail::SharedBox*>(box)->owner.get())->object;
  }
  if (box->kind != detail::BoxKind::kShared && box->kind != detail::BoxKind::kBorrowed) return {};
  // The box's pointer has the type of its own class, so it is adjusted to the UiObject base before
  // the cast from void.
  void* base = detail::Upcast(box->cls, box->object, &detail::Registry::Of(L).Info<UiObject>());
  if (base == nullptr) return {};
  return static_cast<UiObject*>(base)->weak_from_this();
}

// The userdata of a toolkit object, found by its address; the box must still lead to it.
detail::Box* ToObjectBox(lua_State* L, int index, detail::ClassInfo& target) {
  detail::Box* box = detail::ToBox(L, index);
  if (box == nullptr || box->kind == detail::BoxKind::kDead) return nullptr;
  if (!detail::IsDerived(box->cls, &target)) return nullptr;
  if (!detail::IsDerived(box->cls, &detail::Registry::Of(L).Info<UiObject>())) return nullptr;
  return box;
}

bool PushCached(lua_State* L, const void* key, const UiObject* object) {
  lua_rawgeti(L, LUA_REGISTRYINDEX, detail::Registry::Of(L).cache());
  lua_rawgetp(L, -1, key);
  detail::Box* box = detail::ToBox(L, -1);
  // A new object can get the address of a freed one, so a cache hit counts only if its weak
  // reference still locks to this very object.
  const bool usable = box != nullptr && box->kind != detail::BoxKind::kDead &&
                      WeakOf(L, box).lock().get() == object;
  if (usable) {
    // Takes the cache table out from under the userdata, so success leaves exactly one new value
    // and failure leaves none.
    lua_remove(L, -2);
    return true;
  }
  lua_pop(L, 2);
  return false;
}

detail::ClassInfo* DynamicClass(lua_State* L, const UiObject& object,
                                detail::ClassInfo& static_class) {
  detail::ClassInfo* dynamic = detail::Registry::Of(L).FindByType(typeid(object));
  // A button pushed through a UiObject pointer arrives as a button; an object whose own type is
  // not registered falls back to the static class.
  if (dynamic != nullptr && detail::IsDerived(dynamic, &static_class)) return dynamic;
  return &static_class;
}

}  // namespace

void SetStage(lua_State* L, hearth::uikit::Stage* stage) {
  lua_pushlightuserdata(L, stage);
  lua_rawsetp(L, LUA_REGISTRYINDEX, &kStageKey);
}

void PushObject(lua_State* L, const std::shared_ptr<UiObject>& object,
                detail::ClassInfo& static_class, bool keep_loose) {
  if (!object) return lua_pushnil(L);
  if (keep_loose) {
    // Done before the cache lookup, so an object that already has a userdata is kept too.
    if (hearth::uikit::Stage* stage = StageOf(L)) stage->KeepLoose(object);
  }
  // Gives the address of the most derived object, so the key is the same whichever base the
  // pointer came through.
  const void* key = dynamic_cast<const void*>(object.get());
  if (PushCached(L, key, object.get())) return;
  // The null object pointer is what marks the box as a Slot for IsSlot and WeakOf.
  detail::NewSharedBox(L, DynamicClass(L, *object, static_class), nullptr,
                       std::make_shared<Slot>(Slot{object}), key);
}

std::shared_ptr<UiObject> ReadObject(lua_State* L, int index, detail::ClassInfo& target,
                                     bool nil_allowed) {
  if (nil_allowed && lua_isnoneornil(L, index)) return nullptr;
  detail::Box* box = ToObjectBox(L, index, target);
  if (box == nullptr) throw ArgumentError(index, target.name.c_str());
  auto object = WeakOf(L, box).lock();
  // A disposed object that something still holds is refused just like a freed one. The error names
  // the box's own class, not the target.
  if (!object || object->disposed()) throw DisposedError(box->cls->name);
  return object;
}

std::weak_ptr<UiObject> ReadWeak(lua_State* L, int index, detail::ClassInfo& target) {
  if (lua_isnoneornil(L, index)) return {};
  detail::Box* box = ToObjectBox(L, index, target);
  if (box == nullptr) throw ArgumentError(index, target.name.c_str());
  // No check for disposal here, but a value of the wrong class has already thrown.
  return WeakOf(L, box);
}

// Whether the object is still alive does not affect the score, so a disposed one still selects its
// overload and ReadObject then raises the disposed error instead of a mismatch. For a UiObject
// target, a UiButton box scores kConvertible and a UiObject box kExact.
int ScoreObject(lua_State* L, int index, detail::ClassInfo& target, bool nil_allowed) {
  if (lua_isnoneornil(L, index)) return nil_allowed ? kConvertible : kNoMatch;
  detail::Box* box = ToObjectBox(L, index, target);
  if (box == nullptr) return kNoMatch;
  return box->cls == &target ? kExact : kConvertible;
}

}  // namespace hearth::lua::uikit
