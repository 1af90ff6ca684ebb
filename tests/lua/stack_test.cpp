/*
 * Checks the conversions between C++ and Lua values, and the errors raised when a value does not
 * fit. The fixture binds a small store class and functions that return their argument, so a
 * one-line script sends a value both ways and the result or the error text is compared. The stack
 * guard is tested only in builds without NDEBUG.
 */
#include "lua/stack.h"

#include <gmock/gmock.h>

#include <cstdint>
#include <limits>

#include "lua_test.h"

namespace hearth::lua {
namespace {

// A host component the way scripts reach it: ClientApp.Lua:AddScripts(name, bytes).
class ScriptStore {
 public:
  void AddScripts(const std::string& name, const engine::Bytes& bytes) { scripts[name] = bytes; }
  // The empty optional for an unknown name reaches scripts as nil.
  std::optional<engine::Bytes> GetScripts(const std::string& name) const {
    auto it = scripts.find(name);
    if (it == scripts.end()) return std::nullopt;
    return it->second;
  }
  std::map<std::string, engine::Bytes> scripts;
};

class LuaStackTest : public LuaTest {
 protected:
  void SetUp() override {
    Class<ScriptStore>(state, "LuaComponent")
        .Method("AddScripts", &ScriptStore::AddScripts)
        .Method("GetScripts", &ScriptStore::GetScripts);
    state.SetGlobal("Lua", store);
    state.SetFunction("Int32", [](std::int32_t n) { return n; });
    state.SetFunction("Int64", [](std::int64_t n) { return n; });
    state.SetFunction("Float", [](float n) { return n; });
    state.SetFunction("Double", [](double n) { return n; });
    state.SetFunction("Flag", [](bool b) { return b; });
    state.SetFunction("Maybe", [](std::optional<int> n) { return n; });
    state.SetFunction("Nothing", []() { return nullptr; });
  }
  // Shared with the Lua global, so a test can look directly at what a script stored.
  std::shared_ptr<ScriptStore> store = std::make_shared<ScriptStore>();
};

TEST_F(LuaStackTest, ArgumentErrorsNameTheArgumentAndTheMethod) {
  // In a colon call the object is not counted, so the bytes are argument 2; in a dot call the
  // object is argument 1, and the message asks for it by its Lua class name.
  EXPECT_EQ(ErrorOf("Lua:AddScripts('a', nil)"),
            "test:1: bad argument #2 to 'AddScripts' (string expected, got nil)");
  EXPECT_EQ(ErrorOf("Lua:AddScripts(nil, 'x')"),
            "test:1: bad argument #1 to 'AddScripts' (string expected, got nil)");
  EXPECT_EQ(ErrorOf("Lua.AddScripts({}, 'a', 'b')"),
            "test:1: bad argument #1 to 'AddScripts' (LuaComponent expected, got table)");
  EXPECT_EQ(ErrorOf("Lua.AddScripts(nil, 'a', 'b')"),
            "test:1: bad argument #1 to 'AddScripts' (LuaComponent expected, got nil)");
}

TEST_F(LuaStackTest, BytesAreLuaStringsWithEmbeddedZeros) {
  // The doubled backslash leaves the escape for Lua to read, giving three bytes with a zero in the
  // middle; the length of 3 shows that nothing is cut off at the zero.
  Exec("Lua:AddScripts('k', 'a\\0b')");
  EXPECT_EQ(store->scripts["k"], (engine::Bytes{'a', 0, 'b'}));
  EXPECT_EQ(Eval<int>("return #Lua:GetScripts('k')"), 3);
  EXPECT_TRUE(Eval<bool>("return Lua:GetScripts('missing') == nil"));
  EXPECT_EQ(Eval<engine::Bytes>("return '\\0\\255'"), (engine::Bytes{0, 255}));
}

TEST_F(LuaStackTest, IntegersAndFloatsStayDistinct) {
  EXPECT_EQ(Eval<std::string>("return math.type(Int64(3))"), "integer");
  EXPECT_EQ(Eval<std::string>("return math.type(Double(3))"), "float");
  // This value would not survive a trip through a double, so it shows that 64-bit integers stay
  // integers all the way.
  EXPECT_EQ(Eval<std::int64_t>("return Int64(math.maxinteger)"),
            std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(Eval<int>("return Int32(4.0)"), 4);
  EXPECT_EQ(Eval<int>("return Int32('12')"), 12);
  EXPECT_EQ(Eval<float>("return Float(0.5)"), 0.5f);
  EXPECT_EQ(ErrorOf("Int32(1.5)"),
            "test:1: bad argument #1 to 'Int32' (number has no integer representation)");
  // 2^31 is a float with a whole value, 2147483648, one above the largest int32, so it fails on
  // range and not on having a fraction, as 1.5 does.
  EXPECT_EQ(ErrorOf("Int32(2^31)"), "test:1: bad argument #1 to 'Int32' (number out of range)");
  EXPECT_EQ(ErrorOf("Int32({})"),
            "test:1: bad argument #1 to 'Int32' (number expected, got table)");
  EXPECT_EQ(ErrorOf("Double()"),
            "test:1: bad argument #1 to 'Double' (number expected, got no value)");
}

TEST_F(LuaStackTest, NilBooleansAndOptionals) {
  EXPECT_FALSE(Eval<bool>("return Flag(nil)"));
  EXPECT_TRUE(Eval<bool>("return Flag(0)"));  // Lua truth: only nil and false are false
  // A missing argument and an explicit nil both become an empty optional.
  EXPECT_TRUE(Eval<bool>("return Maybe() == nil and Maybe(nil) == nil"));
  EXPECT_EQ(Eval<int>("return Maybe(5)"), 5);
  EXPECT_TRUE(Eval<bool>("return Nothing() == nil"));
  EXPECT_EQ(Eval<std::optional<std::string>>("return nil"), std::nullopt);
  EXPECT_EQ(Eval<std::optional<std::string>>("return 'x'"), "x");
  EXPECT_EQ(Eval<std::vector<int>>("return {1, 2, 3}"), (std::vector<int>{1, 2, 3}));
}

TEST_F(LuaStackTest, ValuesConvertOnRequest) {
  Value number = Eval<Value>("return 12");
  EXPECT_EQ(number.As<int>(), 12);
  EXPECT_TRUE(number.Is<double>());
  EXPECT_FALSE(number.Is<Table>());
  try {
    number.As<Table>();
    FAIL();
  } catch (const Error& e) {
    // No call is involved, so the text names neither an argument nor a function.
    EXPECT_STREQ(e.what(), "bad value (table expected, got number)");
  }
  EXPECT_EQ(Value().As<std::optional<int>>(), std::nullopt);
  EXPECT_TRUE(Value() == Eval<Value>("return nil"));
  // Two separate references compare equal because the Lua values they hold are equal.
  EXPECT_TRUE(Eval<Value>("return 'a'") == Eval<Value>("return 'a'"));
}

#ifndef NDEBUG
using LuaStackGuardDeathTest = LuaTest;

// The block runs in a child process, so the extra nil does not disturb this one. The guard sees
// depth 1 on entry and finds 2 when it goes out of scope.
TEST_F(LuaStackGuardDeathTest, AnUnbalancedScopeAborts) {
  EXPECT_DEATH(
      {
        StackGuard guard(state.get());
        lua_pushnil(state.get());
      },
      "Lua stack unbalanced: expected depth 1, found 2");
}
#endif

}  // namespace
}  // namespace hearth::lua
