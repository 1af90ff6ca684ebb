#include "lua/state.h"

#include "lua/callable.h"
#include "lua/error.h"

namespace hearth::lua {

namespace {
constexpr const char* kTextOnly = "t";  // precompiled chunks are refused
// Lua's own text for a module that fails to load, which scripts see; part of the script
// interface, formatted by lua_pushfstring.
constexpr const char* kLoadingFailed = "error loading module '%s':\n\t%s";
// Searcher 1 is package.preload; ours follow it.
constexpr lua_Integer kFirstLoaderSlot = 2;

std::string TopMessage(lua_State* L) {
  size_t length = 0;
  const char* text = lua_tolstring(L, -1, &length);
  return text != nullptr ? std::string(text, length) : std::string(luaL_typename(L, -1));
}

int SearchLoader(lua_State* L) {
  auto* loader = static_cast<State::Loader*>(lua_touserdata(L, lua_upvalueindex(1)));
  return detail::Protect(L, [loader, L] {
    size_t length = 0;
    const char* name = lua_tolstring(L, 1, &length);
    if (name == nullptr) return 0;
    const std::string module(name, length);
    const std::optional<engine::Bytes> code = (*loader)(module);
    if (!code) return 0;
    const std::string chunk_name = "@" + module;
    const int status = luaL_loadbufferx(L, reinterpret_cast<const char*>(code->data()),
                                        code->size(), chunk_name.c_str(), kTextOnly);
    if (status != LUA_OK) {
      lua_pushfstring(L, kLoadingFailed, module.c_str(), TopMessage(L).c_str());
      throw Error(TopMessage(L));
    }
    lua_pushlstring(L, module.data(), module.size());
    return 2;
  });
}
}  // namespace

State::State() : core_(std::make_shared<detail::Core>()) {
  L_ = luaL_newstate();
  if (L_ == nullptr) throw Error("cannot create a Lua state");
  core_->L = L_;
  registry_ = std::make_unique<detail::Registry>(L_, core_);
  luaL_openlibs(L_);
}

State::~State() {
  // References that outlive the state (or are dropped by finalisers) now do nothing.
  core_->L = nullptr;
  lua_close(L_);
}

Table State::Globals() const {
  lua_pushglobaltable(L_);
  Table globals = Table::FromStack(L_, -1);
  lua_pop(L_, 1);
  return globals;
}

void State::Load(std::string_view code, const std::string& chunk_name, const Table* env) {
  const int status = luaL_loadbufferx(L_, code.data(), code.size(), chunk_name.c_str(), kTextOnly);
  if (status != LUA_OK) throw Error(TopMessage(L_));
  if (env == nullptr) return;
  env->Push(L_);
  if (lua_setupvalue(L_, -2, 1) == nullptr) lua_pop(L_, 1);
}

void State::AddLoader(Loader loader) {
  StackGuard guard(L_);
  const int guard_top = lua_gettop(L_);
  loaders_.push_back(std::make_unique<Loader>(std::move(loader)));
  lua_getglobal(L_, LUA_LOADLIBNAME);
  if (!lua_istable(L_, -1) || lua_getfield(L_, -1, "searchers") != LUA_TTABLE) {
    lua_settop(L_, guard_top);
    throw Error("package.searchers is missing");
  }
  const lua_Integer slot = kFirstLoaderSlot + static_cast<lua_Integer>(loaders_.size()) - 1;
  // Shift the searchers from `slot` on up by one, then put ours in.
  for (lua_Integer i = static_cast<lua_Integer>(lua_rawlen(L_, -1)); i >= slot; --i) {
    lua_rawgeti(L_, -1, i);
    lua_rawseti(L_, -2, i + 1);
  }
  lua_pushlightuserdata(L_, loaders_.back().get());
  lua_pushcclosure(L_, &SearchLoader, 1);
  lua_rawseti(L_, -2, slot);
  lua_pop(L_, 2);
}

void State::CollectGarbage() {
  lua_gc(L_, LUA_GCCOLLECT);
}

std::size_t State::MemoryInUse() const {
  return static_cast<std::size_t>(lua_gc(L_, LUA_GCCOUNT)) * 1024 +
         static_cast<std::size_t>(lua_gc(L_, LUA_GCCOUNTB));
}

}  // namespace hearth::lua
