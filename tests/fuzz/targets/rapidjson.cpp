// The scripts' JSON module: rapidjson.decode on a real Lua state, as a script calls it. A
// document that decodes must encode to a text that decodes and encodes to the same text again.
#include "fuzz_target.h"
#include "lua/lua_api.h"
#include "lua/rapidjson_module.h"
#include "lua/state.h"

namespace {

// The state and the module's functions, kept for every input.
struct RapidJsonWorld {
  hearth::lua::State state;
  int decode = LUA_NOREF;
  int encode = LUA_NOREF;
  int options = LUA_NOREF;
  int base_top = 0;  // what the state keeps on its stack (the message handler)

  RapidJsonWorld() {
    hearth::lua::OpenRapidJson(state);
    lua_State* L = state.get();
    if (luaL_dostring(L,
                      "local j = require('rapidjson') "
                      "return j.decode, j.encode, {sort_keys = true}") != LUA_OK) {
      hearth::fuzz::Fault(lua_tostring(L, -1));
    }
    options = luaL_ref(L, LUA_REGISTRYINDEX);
    encode = luaL_ref(L, LUA_REGISTRYINDEX);
    decode = luaL_ref(L, LUA_REGISTRYINDEX);
    base_top = lua_gettop(L);
  }

  // Calls f(argument at the top, options?) and leaves one result; false with the error message
  // left instead.
  bool Call(int function, bool with_options) {
    lua_State* L = state.get();
    lua_rawgeti(L, LUA_REGISTRYINDEX, function);
    lua_insert(L, -2);
    if (with_options) lua_rawgeti(L, LUA_REGISTRYINDEX, options);
    return lua_pcall(L, with_options ? 2 : 1, 1, 0) == LUA_OK;
  }

  // decode, then encode with sorted keys; the text, or empty when either refused.
  std::string DecodeEncode(std::string_view text, bool must_decode) {
    lua_State* L = state.get();
    lua_pushlstring(L, text.data(), text.size());
    if (!Call(decode, false)) {
      const char* message = lua_tostring(L, -1);
      if (message == nullptr ||
          std::string_view(message).find("rapidjson.decode") == std::string_view::npos) {
        hearth::fuzz::Fault("a refused document without the module's message");
      }
      if (must_decode)
        hearth::fuzz::Fault(std::string("encode's text does not decode: ") + message);
      lua_pop(L, 1);
      return {};
    }
    // Decoded values encode unless they hold what JSON has no form for (NaN never decodes).
    if (!Call(encode, true)) {
      hearth::fuzz::Fault(std::string("a decoded value does not encode: ") +
                          (lua_tostring(L, -1) ? lua_tostring(L, -1) : "?"));
    }
    std::size_t length = 0;
    const char* encoded = lua_tolstring(L, -1, &length);
    std::string result(encoded, length);
    lua_pop(L, 1);
    return result;
  }
};

}  // namespace

HEARTH_FUZZ_TARGET(rapidjson) {
  static RapidJsonWorld* world = new RapidJsonWorld();
  lua_State* L = world->state.get();
  const std::string once = world->DecodeEncode(hearth::fuzz::Text(input), false);
  if (!once.empty() && world->DecodeEncode(once, true) != once) {
    hearth::fuzz::Fault("encode(decode(encode(x))) differs from encode(x)");
  }
  if (lua_gettop(L) != world->base_top) hearth::fuzz::Fault("the stack is not balanced");
  lua_gc(L, LUA_GCSTEP, 0);
}
