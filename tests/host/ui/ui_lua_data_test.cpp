// Which form user data carries a window's binding record: a shared record from C++, or a script
// value holding one; anything else means the window has no script.
#include "host/ui/ui_lua_data.h"

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>

#include "host/script_test.h"

namespace hearth {
namespace {

// Checks what UILuaData::From accepts as a binding record and how scripts build one. A shared
// pointer comes back as the same object, a script value must hold a real UILuaData, and the other
// inputs tried give null. The host is booted because the script values are made in its Lua state.
class UILuaDataTest : public testing::ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    Boot();
  }
};

TEST_F(UILuaDataTest, TheRecordIsFoundInASharedPointerOrAScriptValue) {
  auto shared = std::make_shared<UILuaData>("ui.a");
  EXPECT_EQ(UILuaData::From(std::any(shared)), shared);
  auto script =
      UILuaData::From(std::any(Eval<lua::Value>("held = UILuaData('ui.b', 3) return held")));
  ASSERT_NE(script, nullptr);
  EXPECT_EQ(script->fn, "ui.b");
  EXPECT_EQ(script->userData.As<int>(), 3);
  EXPECT_TRUE(Eval<bool>("return held.fn == 'ui.b'"));
}

TEST_F(UILuaDataTest, AnythingElseIsNoRecord) {
  // A table with an fn field only looks like a record, and Injection() is a host object of another
  // type; neither is converted.
  const char* const script_values[] = {"return nil", "return 5", "return 'ui.a'",
                                       "return {fn = 'ui.a'}", "return Injection()"};
  for (const char* code : script_values) {
    EXPECT_EQ(UILuaData::From(std::any(Eval<lua::Value>(code))), nullptr) << code;
  }
  EXPECT_EQ(UILuaData::From(std::any()), nullptr);
  // The type matches but the pointer is null, which gives the same answer as an empty any.
  EXPECT_EQ(UILuaData::From(std::any(std::shared_ptr<UILuaData>())), nullptr);
  EXPECT_EQ(UILuaData::From(std::any(std::string("ui.a"))), nullptr);
}

TEST_F(UILuaDataTest, ScriptsBuildAndEditRecords) {
  // LastLuaData refers to the record itself: a gets its GroupName after b was linked to it, and b
  // sees the change.
  Exec(R"(
    a = UILuaData('ui.a')
    b = UILuaData('ui.b', {1, 2})
    b.LastLuaData = a
    a.GroupName = 'UI')");
  EXPECT_TRUE(Eval<bool>(
      "return a.userData == nil and b.userData[2] == 2 and b.LastLuaData == a and "
      "b.LastLuaData.GroupName == 'UI' and a.UIFormAssetName == '' and a.LastLuaData == nil"));
}

}  // namespace
}  // namespace hearth
