// The Lua host's event-argument classes from Lua: class-wide ids, Fill in each class's argument
// order, Clear of exactly the listed fields, and the reference pool.
#include "host/event_args_script_test.h"
#include "host/luahost/lua_events.h"

namespace hearth {
namespace {

using testing::EventArgsScriptTest;

TEST_F(EventArgsScriptTest, LuaEventClassesHaveTheirOwnEventIdsAndEveryInstanceReportsIt) {
  ExpectOwnEventIds({
      {"LuaEventArgs", LuaEventArgs::EventId()},
      {"LuaInitCompleteEventArgs", LuaInitCompleteEventArgs::EventId()},
      {"LuaInitProgressEventArgs", LuaInitProgressEventArgs::EventId()},
      {"LuaLoadScriptsCompleteEventArgs", LuaLoadScriptsCompleteEventArgs::EventId()},
      {"LuaLoadScriptsAllCompleteEventArgs", LuaLoadScriptsAllCompleteEventArgs::EventId()},
  });
}

TEST_F(EventArgsScriptTest, LuaEventFillTakesTheArgumentsInOrderAndReturnsTheSameObject) {
  ExpectSnippets({
      {"local e = LuaEventArgs.Acquire() assert(rawequal(e:Fill(12, 'u'), e))"
       " return e.LuaEventID .. ',' .. e.UserData",
       "12,u"},
      {"local e = LuaInitProgressEventArgs.Acquire():Fill(40) return e.Progress", "40"},
      {"local e = LuaLoadScriptsCompleteEventArgs.Acquire():Fill(3, 9)"
       " return e.Progress .. '/' .. e.MaxProgress",
       "3/9"},
      // Fill without arguments leaves Progress as it was.
      {"local e = LuaLoadScriptsAllCompleteEventArgs.Acquire() e.Progress = 7"
       " return e:Fill().Progress",
       "7"},
  });
}

TEST_F(EventArgsScriptTest, LuaEventClearResetsExactlyTheListedFields) {
  ExpectSnippets({
      {"local e = LuaEventArgs.Acquire():Fill(12, {}) e:Clear()"
       " return e.LuaEventID .. ',' .. tostring(e.UserData)",
       "-1,nil"},
      {"local e = LuaLoadScriptsCompleteEventArgs.Acquire():Fill(3, 9) e:Clear()"
       " return e.Progress .. '/' .. e.MaxProgress",
       "3/9"},
      {"local e = LuaInitProgressEventArgs.Acquire():Fill(40) e:Clear() return e.Progress", "40"},
      {"local e = LuaLoadScriptsAllCompleteEventArgs.Acquire() e.Progress = 7 e:Clear()"
       " return e.Progress",
       "7"},
      {"local e = LuaInitCompleteEventArgs.Acquire() e:Clear() return e.Id",
       std::to_string(LuaInitCompleteEventArgs::EventId())},
  });
}

TEST_F(EventArgsScriptTest, AcquiredEventsGoBackToThePoolClearedWhenTheScriptDropsThem) {
  Exec("local e = LuaEventArgs.Acquire():Fill(12, {}) e = nil collectgarbage()");
  const auto stats = framework::ReferencePool::StatsOf<LuaEventArgs>();
  EXPECT_EQ(stats.created, 1u);
  EXPECT_EQ(stats.released, 1u);
  EXPECT_EQ(stats.unused, 1u);
  // The pooled object comes back before Fill with its cleared values.
  EXPECT_EQ(Eval<std::string>("local e = LuaEventArgs.Acquire()"
                              " return e.LuaEventID .. ',' .. tostring(e.UserData)"),
            "-1,nil");
  EXPECT_EQ(framework::ReferencePool::StatsOf<LuaEventArgs>().created, 1u);
  // A plain construction is not pooled and starts at zero.
  EXPECT_EQ(Eval<int>("return LuaEventArgs().LuaEventID"), 0);
}

}  // namespace
}  // namespace hearth
