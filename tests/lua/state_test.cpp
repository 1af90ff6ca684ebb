/*
 * Checks the Lua state as C++ code uses it: running chunks with typed results, turning errors into
 * exceptions and back, finding modules through loaders, and holding references to Lua values. A
 * typical test runs a short script and compares its result or error text, chunk name and line
 * number included. MapLoader stands for a module store, and its record of requests shows the
 * search order.
 */
#include "lua/state.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <map>

#include "engine/files.h"
#include "lua_test.h"

namespace hearth::lua {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

using LuaStateTest = LuaTest;

TEST_F(LuaStateTest, RunReturnsTypedResults) {
  auto [i, d, s] = Eval<std::tuple<int, double, std::string>>("return 7, 2.5, 'x'");
  EXPECT_EQ(i, 7);
  EXPECT_EQ(d, 2.5);
  EXPECT_EQ(s, "x");
  const std::vector<Value> all = Eval<std::vector<Value>>("return 1, nil, {}");
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].type(), LUA_TNUMBER);
  EXPECT_TRUE(all[1].IsNil());
  EXPECT_EQ(all[2].type(), LUA_TTABLE);
  // Running a chunk must leave the stack at the depth kept in base_top, after success as here and
  // after errors in the tests below.
  EXPECT_EQ(lua_gettop(state.get()), base_top);
}

TEST_F(LuaStateTest, ErrorsCarryMessageChunkNameAndTraceback) {
  try {
    state.Run<void>("local x = 1\nerror('boom')", "chunk");
    FAIL();
  } catch (const Error& e) {
    // A plain chunk name is shown as [string "chunk"], while a leading '=' or '@' makes Lua show
    // the rest of the name as it is.
    EXPECT_STREQ(e.what(), "[string \"chunk\"]:2: boom");
    EXPECT_THAT(e.traceback(), StartsWith("stack traceback:"));
    EXPECT_THAT(e.traceback(), HasSubstr("[string \"chunk\"]:2"));
  }
  EXPECT_THAT(ErrorOf("local = 1"), StartsWith("test:1:"));
  EXPECT_EQ(ErrorOf("error({})"), "(error object is a table value)");
  EXPECT_EQ(lua_gettop(state.get()), base_top);
}

TEST_F(LuaStateTest, ResultsThatDoNotConvertAreErrors) {
  try {
    Eval<int>("return 'abc'");
    FAIL();
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "bad result #1 (number expected, got string)");
  }
  EXPECT_EQ(lua_gettop(state.get()), base_top);
}

TEST_F(LuaStateTest, BinaryChunksAreRefused) {
  const auto dumped = Eval<std::string>("return string.dump(function() return 1 end)");
  try {
    state.Run<void>(dumped, "=bin");
    FAIL();
  } catch (const Error& e) {
    EXPECT_THAT(e.what(), HasSubstr("binary chunk"));
  }
}

// Per-object environments: each table gets the chunk's globals; reads fall back to _G.
TEST_F(LuaStateTest, ChunksRunInsideAnEnvironment) {
  Exec("shared = 'global'");
  // At first counter is neither in the table nor in _G, so the first run gives 1. The write lands
  // in the table, so a second run there gives 2, and another table starts again at 1.
  const std::string script = "counter = (counter or 0) + 1\nseen = shared\nreturn counter";
  Table metatable = state.NewTable();
  metatable.Set("__index", state.Globals());
  Table first = state.NewTable();
  Table second = state.NewTable();
  first.SetMetatable(metatable);
  second.SetMetatable(metatable);
  EXPECT_EQ(state.Run<int>(script, "mod", &first), 1);
  EXPECT_EQ(state.Run<int>(script, "mod", &first), 2);
  EXPECT_EQ(state.Run<int>(script, "mod", &second), 1);
  // Raw reads skip the metatable, which shows that seen was written to the table itself and that
  // counter did not reach _G.
  EXPECT_EQ(first.RawGet<std::string>("seen"), "global");
  EXPECT_TRUE(state.Globals().RawGet("counter").IsNil());
  try {
    state.Run<void>("error('inside')", "ui.login.Main", &first);
    FAIL();
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "[string \"ui.login.Main\"]:1: inside");
  }
}

// A loader over a map of module sources, compiled under "@" + the name; a miss names the key.
State::Loader MapLoader(std::map<std::string, std::string> scripts,
                        std::vector<std::string>* asked = nullptr, std::string tag = {}) {
  // The loader owns its copy of the scripts, but asked is a plain pointer and must live for as
  // long as the loader may be called.
  return [scripts = std::move(scripts), asked,
          tag](const std::string& name) -> Result<State::ModuleSource> {
    if (asked != nullptr) asked->push_back(tag + ":" + name);
    auto it = scripts.find(name);
    if (it == scripts.end()) return Fail("no key '{}{}'", tag, name);
    return State::ModuleSource{engine::ToBytes(it->second), "@" + name};
  };
}

TEST_F(LuaStateTest, LoadersComeAfterPreloadInTheOrderAdded) {
  std::vector<std::string> asked;
  state.AddLoader(MapLoader({{"a", "return 'first a'"}}, &asked, "1"));
  state.AddLoader(MapLoader({{"a", "return 'second a'"}, {"b", "return 'b'"}}, &asked, "2"));
  Exec("package.preload.p = function() return 'preloaded' end");
  EXPECT_EQ(Eval<std::string>("return require('p')"), "preloaded");
  EXPECT_TRUE(asked.empty());
  EXPECT_EQ(Eval<std::string>("return require('a')"), "first a");
  EXPECT_EQ(Eval<std::string>("return require('b')"), "b");
  // 'a' stops at the first loader, while 'b' misses there and goes on to the second.
  EXPECT_EQ(asked, (std::vector<std::string>{"1:a", "1:b", "2:b"}));
  // The loaders live inside the first searcher; Lua's file searchers follow untouched.
  EXPECT_EQ(Eval<int>("return #package.searchers"), 4);
}

// One "\n\tno ..." line per place, the loaders' first (in the order added), then
// package.preload's, then the file searchers'.
TEST_F(LuaStateTest, AMissingModuleNamesTheLoadersPlacesFirst) {
  state.AddLoader(MapLoader({}, nullptr, "one/"));
  state.AddLoader(MapLoader({}, nullptr, "two/"));
  const std::string error = ErrorOf("require('x.y')");
  EXPECT_THAT(error, StartsWith("test:1: module 'x.y' not found:\n\tno key 'one/x.y'\n\tno key "
                                "'two/x.y'\n\tno field package.preload['x.y']\n\tno file '"))
      << error;
  EXPECT_THAT(error, HasSubstr(".so'")) << error;  // the native-library searchers too

  // A loader with nothing to say adds no line.
  State quiet;
  // Added to a new state, since the two loaders above would put their own lines in the message.
  quiet.AddLoader(
      [](const std::string&) -> Result<State::ModuleSource> { return Fail(std::string()); });
  EXPECT_THAT(hearth::testing::LuaErrorOf(quiet, "require('z')"),
              StartsWith("test:1: module 'z' not found:\n\tno field package.preload['z']\n\tno "
                         "file '"));
}

TEST_F(LuaStateTest, ModulesAreNamedInTheirMessages) {
  state.AddLoader(MapLoader({{"ui.broken", "local x = = 1"}, {"ui.fails", "\nerror('at load')"}}));
  EXPECT_THAT(ErrorOf("require('ui.broken')"),
              StartsWith("error loading module 'ui.broken':\n\tui.broken:1:"));
  EXPECT_THAT(ErrorOf("require('ui.fails')"), StartsWith("ui.fails:2: at load"));
}

// As the stand-alone interpreter reads a file: a byte-order mark, then a "#" first line, are
// skipped; that line stays as an empty one, so later lines keep their numbers.
TEST_F(LuaStateTest, AByteOrderMarkAndAHashFirstLineAreSkipped) {
  const std::string bom = "\xEF\xBB\xBF";
  struct Case {
    std::string code;
    std::string error;  // of running it as "=test"
  };
  const Case cases[] = {
      {"#!/usr/bin/env lua\nerror('two')", "test:2: two"},
      {bom + "error('one')", "test:1: one"},
      {bom + "#!/usr/bin/lua -W\n\nerror('three')", "test:3: three"},
      {"# just a comment line", ""},
      {"#", ""},
      {bom, ""},
      {"local x = 1\n#second line", "test:2: unexpected symbol near '#'"},
      {" #!/not/first", "test:1: unexpected symbol near '#'"},
      {"#!shebang\r\nerror('crlf')", "test:2: crlf"},
  };
  for (const Case& c : cases) EXPECT_EQ(ErrorOf(c.code), c.error) << c.code;

  // Modules from loaders are read the same way, so the error in 'tool' is still on its third line.
  state.AddLoader(MapLoader({{"tool", bom + "#!/usr/bin/env lua\nlocal t = {}\nerror('in tool')"},
                             {"lib", "#!/usr/bin/env lua\nreturn {answer = 42}"}}));
  EXPECT_EQ(Eval<int>("return require('lib').answer"), 42);
  EXPECT_THAT(ErrorOf("require('tool')"), StartsWith("tool:3: in tool"));
}

TEST_F(LuaStateTest, WithoutTheFileSearchersOnlyPreloadAndTheLoadersRemain) {
  const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "state_files";
  std::filesystem::create_directories(folder);
  engine::WriteFileAtomic(folder / "ondisk.lua", "return 'from the disk'");
  state.Globals().Get<Table>("package").Set("path", (folder / "?.lua").string());
  state.AddLoader(MapLoader({{"stored", "return 'from the store'"}}));
  EXPECT_EQ(Eval<std::string>("return require('ondisk')"), "from the disk");

  state.RemoveFileSearchers();
  // require returns a module found in package.loaded without searching, so the entry must go
  // before the later call can miss.
  Exec("package.loaded.ondisk = nil package.preload.p = function() return 'preloaded' end");
  // The one searcher left is the first, which holds both preload and the loaders; that is why both
  // still answer.
  EXPECT_EQ(Eval<int>("return #package.searchers"), 1);
  EXPECT_TRUE(Eval<bool>("return package.loadlib == nil"));
  EXPECT_EQ(Eval<std::string>("return require('stored')"), "from the store");
  EXPECT_EQ(Eval<std::string>("return require('p')"), "preloaded");
  EXPECT_EQ(ErrorOf("require('ondisk')"),
            "test:1: module 'ondisk' not found:\n\tno key 'ondisk'\n\tno field "
            "package.preload['ondisk']");
  state.RemoveFileSearchers();  // a second time changes nothing
  EXPECT_EQ(Eval<std::string>("return require('stored')"), "from the store");
}

TEST_F(LuaStateTest, CppExceptionsBecomeLuaErrors) {
  // Counts destructor runs, to show that C++ locals are destroyed when an error leaves the
  // function.
  struct Witness {
    int* destroyed;
    ~Witness() { ++*destroyed; }
  };
  int destroyed = 0;
  state.SetFunction("Fail", [&destroyed](std::string text) {
    Witness witness{&destroyed};
    throw std::runtime_error("failed: " + text);
  });
  state.SetFunction("CallBack", [&destroyed](Function<void()> callback) {
    Witness witness{&destroyed};
    callback();
  });
  EXPECT_EQ(Eval<std::string>("local ok, e = pcall(Fail, 'x'); return e"), "failed: x");
  EXPECT_EQ(ErrorOf("\nFail('y')"), "test:2: failed: y");
  // A Lua error that crosses C++ keeps its message; the C++ frame is unwound properly.
  EXPECT_EQ(ErrorOf("CallBack(function() error('deep') end)"), "test:1: deep");
  // Two calls of Fail and one of CallBack. The bad argument in the next call is reported before
  // the body is entered.
  EXPECT_EQ(destroyed, 3);
  EXPECT_EQ(ErrorOf("Fail()"), "test:1: bad argument #1 to 'Fail' (string expected, got no value)");
}

TEST_F(LuaStateTest, BindingsWorkInsideCoroutines) {
  Function<int()> kept;
  state.SetFunction("Keep", [&kept](Function<int()> f) { kept = std::move(f); });
  state.SetFunction("Twice", [](Function<int(int)> f, int n) { return f(f(n)); });
  // The first resume keeps a function made inside the coroutine and yields f(f(1)) = 3; the second
  // goes on into a callback that tries to yield.
  Exec(R"(
    co = coroutine.create(function()
      Keep(function() return 9 end)
      coroutine.yield(Twice(function(x) return x + 1 end, 1))
      return Twice(function(x) coroutine.yield() end, 0)
    end))");
  EXPECT_EQ(Eval<int>("local ok, v = coroutine.resume(co) return v"), 3);
  // Called from C++ while the coroutine is suspended, so the kept reference must not need that
  // coroutine to be running.
  EXPECT_EQ(kept(), 9);
  // Callbacks from C++ run on the main thread, so they cannot yield the coroutine.
  EXPECT_THAT(Eval<std::string>("local ok, e = coroutine.resume(co) return e"),
              HasSubstr("attempt to yield"));
}

TEST_F(LuaStateTest, ReferencesOutliveTheirState) {
  Function<int()> function;
  Value value;
  {
    State inner;
    function = inner.Run<Function<int()>>("return function() return 3 end", "=f");
    value = inner.Run<Value>("return {}", "=v");
    EXPECT_EQ(function(), 3);
  }
  EXPECT_FALSE(function.ref().valid());
  EXPECT_FALSE(static_cast<bool>(function));
  try {
    function();
    FAIL();
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "the Lua state is closed");
  }
  // At the end of the test copy, function and value are destroyed with their state already gone.
  Function<int()> copy = function;  // copying and dropping stay harmless
}

TEST_F(LuaStateTest, GlobalsAndTables) {
  state.SetGlobal("answer", 42);
  EXPECT_EQ(state.GetGlobal<int>("answer"), 42);
  Table t = Eval<Table>("return setmetatable({}, {__index = function(_, k) return k .. '!' end})");
  // Get honours __index and so receives 'hi!', while RawGet shows that the table itself holds no
  // such key.
  EXPECT_EQ(t.Get<std::string>("hi"), "hi!");
  EXPECT_TRUE(t.RawGet("hi").IsNil());
  t.Set(1, "one");
  EXPECT_EQ(t.Length(), 1u);
  Exec("OnThing = function(n) return n + 1 end NotAFunction = 3");
  EXPECT_EQ((*state.Globals().GetFunction<int(int)>("OnThing"))(1), 2);
  // A global that is missing or is not a function gives an empty result instead of an error.
  EXPECT_FALSE(state.Globals().GetFunction<void()>("NotAFunction"));
  EXPECT_FALSE(state.Globals().GetFunction<void()>("Missing"));
  Table failing = Eval<Table>("return setmetatable({}, {__index = function() error('no') end})");
  EXPECT_THROW(failing.Get<int>("x"), Error);
  EXPECT_EQ(lua_gettop(state.get()), base_top);
}

}  // namespace
}  // namespace hearth::lua
