#include "lua/state.h"

#include "lua/callable.h"
#include "lua/error.h"
#include "lua/recorded_readings.h"

namespace hearth::lua {

namespace {
constexpr const char* kTextOnly = "t";  // precompiled chunks are refused
// Lua's own text for a module that fails to load, which scripts see; part of the script
// interface, formatted by lua_pushfstring.
constexpr const char* kLoadingFailed = "error loading module '%s':\n\t%s";
// package.preload's searcher; the loaders run inside it, right after it.
constexpr lua_Integer kPreloadSearcher = 1;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kPlaceSeparator = "\n\t";

std::string TopMessage(lua_State* L) {
  size_t length = 0;
  const char* text = lua_tolstring(L, -1, &length);
  return text != nullptr ? std::string(text, length) : std::string(luaL_typename(L, -1));
}

// What the stand-alone interpreter skips before compiling a file: a UTF-8 byte-order mark,
// then a first line starting with "#". That line's line feed stays, so line numbers match.
std::string_view StateSkipPrelude(std::string_view code) {
  if (code.substr(0, kByteOrderMark.size()) == kByteOrderMark)
    code.remove_prefix(kByteOrderMark.size());
  if (!code.empty() && code.front() == '#') {
    const std::size_t line_end = code.find('\n');
    code.remove_prefix(line_end == std::string_view::npos ? code.size() : line_end);
  }
  return code;
}

// Compiles a script's text as the stand-alone interpreter would; leaves the chunk or the error.
int StateLoadSource(lua_State* L, std::string_view code, const std::string& chunk_name) {
  const std::string_view text = StateSkipPrelude(code);
  return luaL_loadbufferx(L, text.data(), text.size(), chunk_name.c_str(), kTextOnly);
}

// With the module name at 1 and package.preload's places at 2: the loaders' verdict, pushed as
// (chunk, name) for a module found, or as their places followed by package.preload's.
int StateSearchLoaders(lua_State* L, State& state,
                       const std::vector<std::unique_ptr<State::Loader>>& loaders) {
  return detail::Protect(L, [&state, &loaders, L] {
    size_t length = 0;
    const char* name = lua_tolstring(L, 1, &length);
    const std::string module(name, length);
    std::string places;
    for (const auto& loader : loaders) {
      const Result<State::ModuleSource> found = (*loader)(module);
      if (!found) {
        if (!places.empty() && !found.error().empty()) places += kPlaceSeparator;
        places += found.error();
        continue;
      }
      const engine::Bytes& code = found->code;
      if (state.LoadSource({reinterpret_cast<const char*>(code.data()), code.size()},
                           found->chunk_name) != LUA_OK) {
        lua_pushfstring(L, kLoadingFailed, module.c_str(), TopMessage(L).c_str());
        throw Error(TopMessage(L));
      }
      lua_pushlstring(L, module.data(), module.size());
      return 2;
    }
    size_t preload_length = 0;
    const char* preload_places = lua_tolstring(L, 2, &preload_length);
    if (!places.empty() && preload_length > 0) places += kPlaceSeparator;
    if (preload_places != nullptr) places.append(preload_places, preload_length);
    lua_pushlstring(L, places.data(), places.size());
    return 1;
  });
}

}  // namespace

// package.preload's own searcher (upvalue 1) first, then the state's loaders (upvalue 2). No C++
// object lives in this frame: a Lua error may leave it.
int StateSearchPreloadThenLoaders(lua_State* L) {
  luaL_checkstring(L, 1);
  lua_settop(L, 1);
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_pushvalue(L, 1);
  lua_call(L, 1, 2);
  if (lua_isfunction(L, -2)) return 2;
  lua_pop(L, 1);
  if (!lua_isstring(L, 2)) {
    lua_pop(L, 1);
    lua_pushliteral(L, "");
  }
  auto* state = static_cast<State*>(lua_touserdata(L, lua_upvalueindex(2)));
  return StateSearchLoaders(L, *state, state->loaders_);
}

State::State() : core_(std::make_shared<detail::Core>()) {
  L_ = luaL_newstate();
  if (L_ == nullptr) throw Error("cannot create a Lua state");
  core_->L = L_;
  // Calls from the host's top level find the message handler here (lua/call.h).
  detail::PushReservedHandler(L_);
  registry_ = std::make_unique<detail::Registry>(L_, core_);
  luaL_openlibs(L_);
  RecordOutsideReadings(L_);
  InstallLoaderSearcher();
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

int State::LoadSource(std::string_view code, const std::string& chunk_name) {
  const auto start = std::chrono::steady_clock::now();
  const int status = StateLoadSource(L_, code, chunk_name);
  compile_time_ += std::chrono::steady_clock::now() - start;
  return status;
}

Result<> State::Compile(std::string_view code, const std::string& chunk_name) {
  StackRestore restore(L_);
  if (LoadSource(code, chunk_name) != LUA_OK) return Fail(TopMessage(L_));
  return Ok();
}

void State::Load(std::string_view code, const std::string& chunk_name, const Table* env) {
  if (LoadSource(code, chunk_name) != LUA_OK) throw Error(TopMessage(L_));
  if (env == nullptr) return;
  env->Push(L_);
  if (lua_setupvalue(L_, -2, 1) == nullptr) lua_pop(L_, 1);
}

void State::InstallLoaderSearcher() {
  StackGuard guard(L_);
  const int guard_top = lua_gettop(L_);
  lua_getglobal(L_, LUA_LOADLIBNAME);
  if (!lua_istable(L_, -1) || lua_getfield(L_, -1, "searchers") != LUA_TTABLE ||
      lua_rawgeti(L_, -1, kPreloadSearcher) != LUA_TFUNCTION) {
    lua_settop(L_, guard_top);
    throw Error("package.searchers is missing");
  }
  lua_pushlightuserdata(L_, this);
  lua_pushcclosure(L_, &StateSearchPreloadThenLoaders, 2);
  lua_rawseti(L_, -2, kPreloadSearcher);
  lua_settop(L_, guard_top);
}

void State::AddLoader(Loader loader) {
  loaders_.push_back(std::make_unique<Loader>(std::move(loader)));
}

void State::RemoveFileSearchers() {
  StackGuard guard(L_);
  const int guard_top = lua_gettop(L_);
  lua_getglobal(L_, LUA_LOADLIBNAME);
  if (!lua_istable(L_, -1) || lua_getfield(L_, -1, "searchers") != LUA_TTABLE) {
    lua_settop(L_, guard_top);
    throw Error("package.searchers is missing");
  }
  for (lua_Integer i = static_cast<lua_Integer>(lua_rawlen(L_, -1)); i > kPreloadSearcher; --i) {
    lua_pushnil(L_);
    lua_rawseti(L_, -2, i);
  }
  lua_pop(L_, 1);
  lua_pushnil(L_);
  lua_setfield(L_, -2, "loadlib");
  lua_settop(L_, guard_top);
}

void State::CollectGarbage() {
  lua_gc(L_, LUA_GCCOLLECT);
}

std::size_t State::MemoryInUse() const {
  return static_cast<std::size_t>(lua_gc(L_, LUA_GCCOUNT)) * 1024 +
         static_cast<std::size_t>(lua_gc(L_, LUA_GCCOUNTB));
}

}  // namespace hearth::lua
