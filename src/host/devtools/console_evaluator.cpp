/*
 * Runs a console line, or completes a name, and leaves the lua_State's stack at the height it
 * found. Evaluate and Complete both fetch a Lua helper cached in the registry, then open a
 * ConsoleRunScope, which points g_console_run at a local ConsoleRun and swaps in the counting hook
 * and the capturing print. Hook and print reach the run only through that global, so the protected
 * calls have to happen inside the scope. Evaluate turns results into text with a second protected
 * call in the same scope, so formatting draws on the same budget as the line.
 */
#include "host/devtools/console_evaluator.h"

#include <fmt/format.h>

#include <algorithm>
#include <set>

#include "lua/class_info.h"
#include "lua/registry.h"

namespace hearth::devtools {

namespace {
// The hook fires once per this many VM instructions, so a budget is kept in steps: 100,000,000
// instructions become 100,000 hook calls. A smaller step stops closer to the limit but costs more
// calls.
constexpr int kConsoleHookStep = 1000;
constexpr const char* kConsoleChunkName = "=console";

// What the hook and the capturing print share with the evaluation in progress; a console line
// runs on the main thread only, one at a time.
struct ConsoleRun {
  std::int64_t steps_left = 0;
  std::int64_t instructions = 0;
  bool stopped = false;
  std::string stop_traceback;
  std::string output;
  std::size_t output_limit = 0;
  bool output_cut = false;
};
ConsoleRun* g_console_run = nullptr;

void ConsoleHook(lua_State* L, lua_Debug*) {
  ConsoleRun* run = g_console_run;
  // With steps_left at 3, two calls return here and the third goes on to stop the line.
  if (run == nullptr || --run->steps_left > 0) return;
  if (!run->stopped) {
    run->stopped = true;
    const std::string message =
        fmt::format("console line stopped: it ran more than {} instructions (an endless loop?)",
                    run->instructions);
    luaL_traceback(L, L, message.c_str(), 0);
    run->stop_traceback = lua_tostring(L, -1);
    lua_pop(L, 1);
    // From now on every instruction raises, so no pcall inside the line can swallow the stop.
    lua_sethook(L, &ConsoleHook, LUA_MASKCOUNT, 1);
  }
  luaL_error(L, "console line stopped after %d instructions", static_cast<int>(run->instructions));
}

// Keeps what fits and marks the cut once; later output of the line is dropped. With a limit of 10
// and 8 bytes held, a 5-byte text adds 2 bytes and then the notice, which itself goes past the
// limit.
void ConsoleAppend(ConsoleRun& run, const char* text, std::size_t size) {
  if (run.output_cut) return;
  if (run.output.size() + size > run.output_limit) {
    run.output.append(text, run.output_limit - run.output.size());
    run.output += fmt::format("\n... (output cut at {} bytes)\n", run.output_limit);
    run.output_cut = true;
    return;
  }
  run.output.append(text, size);
}

// `print` while a console line runs: the same text, into the reply. Only luaL_tolstring may
// raise here, and no C++ object is alive across it.
int ConsolePrint(lua_State* L) {
  const int count = lua_gettop(L);
  // Each conversion pushes its string, so the text of argument i is at count + i. Converting all
  // of them before the first append means a raising __tostring leaves no half-printed row.
  for (int i = 1; i <= count; ++i) luaL_tolstring(L, i, nullptr);
  ConsoleRun* run = g_console_run;
  if (run == nullptr) return 0;
  for (int i = 1; i <= count; ++i) {
    std::size_t size = 0;
    const char* text = lua_tolstring(L, count + i, &size);
    if (i > 1) ConsoleAppend(*run, "\t", 1);
    ConsoleAppend(*run, text, size);
  }
  ConsoleAppend(*run, "\n", 1);
  return 0;
}

// Message handler of both calls in Evaluate; it runs before the stack unwinds, so the traceback
// can still show where the error arose. An error object whose __tostring gives a string comes back
// as that string alone, while a plain table is named by its type. Level 1 leaves this handler out
// of the trace.
int ConsoleTraceback(lua_State* L) {
  const char* message = lua_tostring(L, 1);
  if (message == nullptr) {
    if (luaL_callmeta(L, 1, "__tostring") && lua_type(L, -1) == LUA_TSTRING) return 1;
    message = lua_pushfstring(L, "(error object is a %s value)", luaL_typename(L, 1));
  }
  luaL_traceback(L, L, message, 1);
  return 1;
}

// Formats values shortly, in Lua so that a raising __tostring is only an error of the line.
constexpr const char* kConsoleFormatter = R"lua(
local limit = ...
local type, tostring, next, select, getmetatable = type, tostring, next, select, getmetatable
local format, concat, rawlen, mathtype = string.format, table.concat, rawlen, math.type
local kMaxEntries = 16
local short
local function key_text(k)
  if type(k) == "string" and k:match("^[%a_][%w_]*$") then return k end
  return "[" .. short(k, 2) .. "]"
end
short = function(v, depth)
  local t = type(v)
  if t == "string" then return depth == 0 and v or format("%q", v) end
  local mt = getmetatable(v)
  if t ~= "table" or (type(mt) == "table" and mt.__tostring) then return tostring(v) end
  if depth >= 2 then return "{...}" end
  local parts, n, len = {}, 0, rawlen(v)
  for i = 1, len do
    n = n + 1
    if n > kMaxEntries then parts[#parts + 1] = "..." return "{" .. concat(parts, ", ") .. "}" end
    parts[#parts + 1] = short(v[i], depth + 1)
  end
  for k, value in next, v do
    if not (mathtype(k) == "integer" and k >= 1 and k <= len) then
      n = n + 1
      if n > kMaxEntries then parts[#parts + 1] = "..." break end
      parts[#parts + 1] = key_text(k) .. " = " .. short(value, depth + 1)
    end
  end
  return "{" .. concat(parts, ", ") .. "}"
end
return function(...)
  local parts = {}
  for i = 1, select("#", ...) do parts[i] = short((select(i, ...)), 0) end
  local text = concat(parts, "\t")
  if #text > limit then text = text:sub(1, limit) .. format("\n... (result cut at %d bytes)", limit) end
  return text
end
)lua";

// Resolves the object before the name being typed and lists its keys; returns (keys, object).
constexpr const char* kConsoleCompleter = R"lua(
local type, next, getmetatable, rawget = type, next, getmetatable, rawget
return function(path)
  local object = _G
  for name in path:gmatch("[^%.:]+") do
    if type(object) ~= "table" and type(object) ~= "userdata" then return {}, nil end
    object = object[name]
  end
  local keys, seen, level = {}, {}, 0
  local function add(table)
    for k in next, table do
      if type(k) == "string" and not seen[k] then seen[k] = true keys[#keys + 1] = k end
    end
  end
  local current = object
  while current ~= nil and level < 8 do
    level = level + 1
    if type(current) == "table" then add(current) end
    local mt = getmetatable(current)
    if type(mt) ~= "table" then break end
    local index = rawget(mt, "__index")
    if type(index) ~= "table" then break end
    current = index
  end
  return keys, object
end
)lua";

// The formatter and completer are made once per state and kept in its registry.
int ConsoleHelper(lua_State* L, const char* key, const char* source, std::size_t limit) {
  // On LUA_OK the helper is on top of the stack, on failure the error message is. The limit
  // reaches the helper's chunk only when the helper is first made, so later calls for the same
  // state get the function with the limit it was built with.
  if (lua_getfield(L, LUA_REGISTRYINDEX, key) == LUA_TFUNCTION) return LUA_OK;
  lua_pop(L, 1);
  if (int status = luaL_loadbuffer(L, source, std::char_traits<char>::length(source), key);
      status != LUA_OK)
    return status;
  lua_pushinteger(L, static_cast<lua_Integer>(limit));
  if (int status = lua_pcall(L, 1, 1, 0); status != LUA_OK) return status;
  lua_pushvalue(L, -1);
  lua_setfield(L, LUA_REGISTRYINDEX, key);
  return LUA_OK;
}

// Copies by length before the pop, since the pointer is only good while the value is on the stack,
// and embedded zero bytes survive.
std::string ConsolePopString(lua_State* L) {
  std::size_t size = 0;
  const char* text = lua_tolstring(L, -1, &size);
  std::string out = text != nullptr ? std::string(text, size) : std::string("(no message)");
  lua_pop(L, 1);
  return out;
}

// Installs the hook and the capturing print for the scope of one line, and puts back what was
// there, whatever the line did.
class ConsoleRunScope {
 public:
  // The old hook is saved with its mask and count because lua_sethook needs all three to bring it
  // back. g_console_run is set before the hook goes in, so the first call already finds the run.
  ConsoleRunScope(lua_State* L, ConsoleRun& run) : L_(L) {
    hook_ = lua_gethook(L);
    mask_ = lua_gethookmask(L);
    count_ = lua_gethookcount(L);
    g_console_run = &run;
    lua_sethook(L, &ConsoleHook, LUA_MASKCOUNT, kConsoleHookStep);
    lua_getglobal(L, "print");
    print_ = luaL_ref(L, LUA_REGISTRYINDEX);
    lua_pushcfunction(L, &ConsolePrint);
    lua_setglobal(L, "print");
  }
  ~ConsoleRunScope() {
    lua_rawgeti(L_, LUA_REGISTRYINDEX, print_);
    lua_setglobal(L_, "print");
    luaL_unref(L_, LUA_REGISTRYINDEX, print_);
    lua_sethook(L_, hook_, mask_, count_);
    g_console_run = nullptr;
  }
  ConsoleRunScope(const ConsoleRunScope&) = delete;
  ConsoleRunScope& operator=(const ConsoleRunScope&) = delete;

 private:
  lua_State* L_;
  lua_Hook hook_;
  int mask_;
  int count_;
  int print_;
};

// The names a bound class documents, for a class table (statics) or one of its objects.
void ConsoleClassMembers(lua_State* L, int object, std::set<std::string>& names) {
  // `object` must be an absolute index, because values are pushed above it. A userdata is matched
  // by its metatable and a class by its own table, both by identity, so other values add no names.
  auto& registry = lua::detail::Registry::Of(L);
  const bool is_userdata = lua_type(L, object) == LUA_TUSERDATA;
  if (is_userdata && !lua_getmetatable(L, object)) return;
  const int probe = is_userdata ? lua_gettop(L) : object;
  for (const lua::detail::ClassInfo* info : registry.NamedClasses()) {
    lua_rawgeti(L, LUA_REGISTRYINDEX,
                is_userdata ? info->tables.metatable : info->tables.class_table);
    const bool match = lua_rawequal(L, -1, probe);
    lua_pop(L, 1);
    if (!match) continue;
    // The class and its bases, walked breadth first while the list grows. The cap of 32 ends the
    // walk however deep the hierarchy is, and a base reached twice adds nothing new to the set.
    std::vector<const lua::detail::ClassInfo*> chain = {info};
    for (std::size_t i = 0; i < chain.size() && i < 32; ++i) {
      for (const auto& member : chain[i]->docs) {
        const bool instance = member.kind == lua::detail::MemberKind::kMethod ||
                              member.kind == lua::detail::MemberKind::kProperty;
        if (member.kind == lua::detail::MemberKind::kMetamethod) continue;
        // An object gets methods and properties, a class table the remaining kinds.
        if (instance == is_userdata) names.insert(member.name);
      }
      for (const auto& base : chain[i]->bases) chain.push_back(base.base);
    }
    break;
  }
  if (is_userdata) lua_pop(L, 1);
}
}  // namespace

ConsoleReply ConsoleEvaluator::Evaluate(lua_State* L, std::string_view line) {
  ConsoleReply reply;
  const int top = lua_gettop(L);
  ConsoleRun run;
  run.instructions = limits_.instructions;
  // Rounded down to whole steps but never to zero: a limit of 500 still gives one step, so the
  // line stops after 1,000 instructions.
  run.steps_left = std::max<std::int64_t>(1, limits_.instructions / kConsoleHookStep);
  run.output_limit = limits_.output_bytes;
  lua_pushcfunction(L, &ConsoleTraceback);
  const int handler = lua_gettop(L);
  if (ConsoleHelper(L, "hearth.console.format", kConsoleFormatter, limits_.output_bytes) !=
      LUA_OK) {
    reply.ok = false;
    reply.error = ConsolePopString(L);
    lua_settop(L, top);
    return reply;
  }
  // An expression first, as the stand-alone interpreter does; then the line as statements.
  const std::string expression = fmt::format("return {};", line);
  // For `1 + 1` the wrapped form compiles and gives a value; for `x = 1` it is a syntax error,
  // whose message is dropped, and the bare line is compiled instead. A line that fails both ways
  // reports the error of its statement form.
  if (luaL_loadbuffer(L, expression.data(), expression.size(), kConsoleChunkName) != LUA_OK) {
    lua_pop(L, 1);
    if (luaL_loadbuffer(L, line.data(), line.size(), kConsoleChunkName) != LUA_OK) {
      reply.ok = false;
      reply.error = ConsolePopString(L);
      lua_settop(L, top);
      return reply;
    }
  }
  {
    ConsoleRunScope scope(L, run);
    // With the handler at 1, the formatter at 2 and the chunk at 3, base is 2. After `return 1, 2`
    // the values sit at 3 and 4, so 4 - 2 = 2 arguments go to the formatter.
    const int base = lua_gettop(L) - 1;  // the formatter sits below the chunk
    int status = lua_pcall(L, 0, LUA_MULTRET, handler);
    if (status == LUA_OK) {
      const int results = lua_gettop(L) - base;
      if (results > 0) {
        status = lua_pcall(L, results, 1, handler);
        if (status == LUA_OK) reply.result = ConsolePopString(L);
      }
    }
    if (status != LUA_OK) {
      reply.ok = false;
      // The traceback saved by the hook wins over the value on the stack, since code in the line
      // may have caught the stop and raised something else.
      reply.error = run.stopped ? run.stop_traceback : ConsolePopString(L);
    }
  }
  reply.output = std::move(run.output);
  lua_settop(L, top);
  return reply;
}

std::vector<std::string> ConsoleEvaluator::Complete(lua_State* L, std::string_view text) {
  // The name being typed: the longest tail made of names joined by '.' or ':'.
  std::size_t start = text.size();
  // For `x = obj:Me` the scan stops at the space: path becomes `obj`, partial `Me` and before `x =
  // obj:`. Text ending in an open bracket gives an empty path and partial, so globals are offered.
  while (start > 0) {
    const char c = text[start - 1];
    if (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == ':') {
      --start;
    } else {
      break;
    }
  }
  const std::string_view expression = text.substr(start);
  const std::size_t separator = expression.find_last_of(".:");
  const std::string path(separator == std::string_view::npos ? std::string_view()
                                                             : expression.substr(0, separator));
  const std::string partial(separator == std::string_view::npos ? expression
                                                                : expression.substr(separator + 1));
  const std::string before(text.substr(0, text.size() - partial.size()));

  std::vector<std::string> out;
  const int top = lua_gettop(L);
  ConsoleRun run;
  run.instructions = limits_.instructions;
  run.steps_left = std::max<std::int64_t>(1, limits_.instructions / kConsoleHookStep);
  run.output_limit = limits_.output_bytes;
  if (ConsoleHelper(L, "hearth.console.complete", kConsoleCompleter, 0) != LUA_OK) {
    lua_settop(L, top);
    return out;
  }
  std::set<std::string> names;
  {
    ConsoleRunScope scope(L, run);
    lua_pushlstring(L, path.data(), path.size());
    // Resolving the path can run __index code and fail; without a message handler that just means
    // no completions. On success the key list is at `keys` and the object right above it.
    if (lua_pcall(L, 1, 2, 0) == LUA_OK) {
      const int keys = lua_gettop(L) - 1;
      const lua_Integer count = static_cast<lua_Integer>(lua_rawlen(L, keys));
      for (lua_Integer i = 1; i <= count; ++i) {
        if (lua_rawgeti(L, keys, i) == LUA_TSTRING) names.insert(lua_tostring(L, -1));
        lua_pop(L, 1);
      }
      ConsoleClassMembers(L, keys + 1, names);
    }
  }
  lua_settop(L, top);
  for (const std::string& name : names) {
    // Case matters, and an empty partial matches every name. The set is ordered, so the cap keeps
    // the names that sort first.
    if (name.compare(0, partial.size(), partial) != 0) continue;
    out.push_back(before + name);
    if (out.size() >= kMaxCompletions) break;
  }
  return out;
}

}  // namespace hearth::devtools
