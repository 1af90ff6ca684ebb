/*
 * Stores values in the Lua registry: a copy pushes the value and takes a second slot, while a move
 * hands over the slot number and empties its source.
 */
#include "lua/ref.h"

#include "lua/error.h"
#include "lua/registry.h"

namespace hearth::lua {

Ref::Ref(std::shared_ptr<detail::Core> core, lua_State* L, int index) : core_(std::move(core)) {
  lua_pushvalue(L, index);
  ref_ = luaL_ref(L, LUA_REGISTRYINDEX);
}

Ref Ref::FromStack(lua_State* L, int index) {
  return Ref(detail::Registry::Of(L).core(), L, index);
}

Ref::Ref(const Ref& other) : core_(other.core_) {
  // A copy of an empty or closed reference keeps LUA_NOREF and makes no Lua call.
  if (other.valid()) {
    other.Push(core_->L);
    ref_ = luaL_ref(core_->L, LUA_REGISTRYINDEX);
  }
}

Ref& Ref::operator=(const Ref& other) {
  if (this != &other) {
    Ref copy(other);
    *this = std::move(copy);
  }
  return *this;
}

Ref::Ref(Ref&& other) noexcept : core_(std::move(other.core_)), ref_(other.ref_) {
  other.ref_ = LUA_NOREF;
}

Ref& Ref::operator=(Ref&& other) noexcept {
  if (this != &other) {
    Release();
    core_ = std::move(other.core_);
    ref_ = other.ref_;
    other.ref_ = LUA_NOREF;
  }
  return *this;
}

int Ref::type() const {
  if (!valid()) return LUA_TNONE;
  lua_State* L = core_->L;
  const int type = lua_rawgeti(L, LUA_REGISTRYINDEX, ref_);
  lua_pop(L, 1);
  return type;
}

bool Ref::operator==(const Ref& other) const {
  if (!valid() || !other.valid()) return !valid() && !other.valid();
  if (core_ != other.core_) return false;
  if (ref_ == other.ref_) return true;
  // Two copies hold different slots for one value, so unequal slot numbers prove nothing and the
  // values are compared.
  lua_State* L = core_->L;
  Push(L);
  other.Push(L);
  const bool equal = lua_rawequal(L, -1, -2) != 0;
  lua_pop(L, 2);
  return equal;
}

void Ref::ThrowDead() const {
  // A core that is set but has a null state means the state was closed.
  throw Error(state() == nullptr && core_ ? "the Lua state is closed" : "empty Lua reference");
}

}  // namespace hearth::lua
