// The windows' event-argument classes from Lua: class-wide ids, Fill in each class's argument
// order, Clear of exactly the listed fields, and any Lua value as user data.
#include "host/event_args_script_test.h"
#include "host/luahost/lua_events.h"
#include "host/ui/window_events.h"

namespace hearth {
namespace {

using testing::EventArgsScriptTest;

TEST_F(EventArgsScriptTest, WindowEventClassesHaveTheirOwnEventIdsAndEveryInstanceReportsIt) {
  ExpectOwnEventIds({
      {"OpenUIFormStartEventArgs", OpenUIFormStartEventArgs::EventId()},
      {"GetOrCreateWindowEventArgs", GetOrCreateWindowEventArgs::EventId()},
      {"CloseUIFormEventArgs", CloseUIFormEventArgs::EventId()},
  });
}

TEST_F(EventArgsScriptTest, WindowEventFillTakesTheArgumentsInOrderAndReturnsTheSameObject) {
  ExpectSnippets({
      {"local e = OpenUIFormStartEventArgs.Acquire():Fill(8, 'Login', 'u')"
       " return e.SerialId .. ',' .. e.UIAssetName .. ',' .. e.UserData",
       "8,Login,u"},
      {"local e = GetOrCreateWindowEventArgs.Acquire():Fill('Bag', 'list', 'W', 4, 'UI', 'u')"
       " return table.concat({e.UIAssetName, e.WindowName, e.Window, e.SerialId, e.GroupName,"
       " e.UserData}, ',')",
       "Bag,list,W,4,UI,u"},
      {"local e = CloseUIFormEventArgs.Acquire() assert(rawequal(e:Fill('Bag', 6, 'UI', 'u'), e))"
       " return table.concat({e.UIAssetName, e.SerialId, e.GroupName, e.UserData}, ',')",
       "Bag,6,UI,u"},
  });
}

TEST_F(EventArgsScriptTest, WindowEventClearResetsExactlyTheListedFields) {
  ExpectSnippets({
      {"local e = OpenUIFormStartEventArgs.Acquire():Fill(8, 'Login', 1) e:Clear()"
       " return e.SerialId .. ',[' .. e.UIAssetName .. '],' .. tostring(e.UserData)",
       "-1,[],nil"},
      {"local e = GetOrCreateWindowEventArgs.Acquire():Fill('Bag', 'list', 'W', 4, 'UI', 1)"
       " e:Clear() return table.concat({'[' .. e.UIAssetName .. ']', e.WindowName,"
       " tostring(e.Window), e.SerialId, e.GroupName, tostring(e.UserData)}, ',')",
       "[],list,nil,4,UI,nil"},
      {"local e = CloseUIFormEventArgs.Acquire():Fill('Bag', 6, 'UI', 1) e:Clear()"
       " return table.concat({'[' .. e.UIAssetName .. ']', e.SerialId, e.GroupName,"
       " tostring(e.UserData)}, ',')",
       "[],6,UI,nil"},
  });
}

TEST_F(EventArgsScriptTest, UserDataHoldsAnyLuaValueAndCSideSeesIt) {
  Exec(R"(
    data = {level = 3}
    handler = function() end
    e = LuaEventArgs.Acquire():Fill(1, data)
    w = GetOrCreateWindowEventArgs.Acquire():Fill('Bag', 'list', handler, 1, 'UI', e)
  )");
  EXPECT_TRUE(Eval<bool>("return rawequal(e.UserData, data)"));
  EXPECT_TRUE(Eval<bool>("return rawequal(w.Window, handler) and rawequal(w.UserData, e)"));
  EXPECT_EQ(Eval<int>("e.UserData = 5.5 return math.type(e.UserData) == 'float' and 1 or 0"), 1);
  auto e = L().GetGlobal<std::shared_ptr<LuaEventArgs>>("e");
  ASSERT_TRUE(e);
  Exec("e.UserData = data");
  const auto* held = std::any_cast<lua::Value>(&e->UserData);
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(held->As<lua::Table>().Get<int>("level"), 3);
  EXPECT_EQ(ErrorOf("e.LuaEventID = 'x'"),
            "test:1: bad value for 'LuaEventID' of LuaEventArgs (number expected, got string)");
}

}  // namespace
}  // namespace hearth
