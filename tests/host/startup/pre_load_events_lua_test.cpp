// The preloader's event-argument classes from Lua: class-wide ids, Fill in each class's argument
// order, a Clear that keeps every field, and a script-filled event over the event bus.
#include "host/event_args_script_test.h"
#include "host/luahost/lua_events.h"
#include "host/startup/pre_load_events.h"

namespace hearth {
namespace {

using testing::EventArgsScriptTest;

TEST_F(EventArgsScriptTest, PreLoadEventClassesHaveTheirOwnEventIdsAndEveryInstanceReportsIt) {
  ExpectOwnEventIds({
      {"PreLoadCompleteEventArgs", PreLoadCompleteEventArgs::EventId()},
      {"PreLoadAllCompleteEventArgs", PreLoadAllCompleteEventArgs::EventId()},
  });
}

TEST_F(EventArgsScriptTest, PreLoadEventFillTakesTheArgumentsInOrderAndClearKeepsThem) {
  ExpectSnippets({
      {"local e = PreLoadCompleteEventArgs.Acquire():Fill(2, 5, 'a.bytes', 'asset')"
       " return e.Progress .. ',' .. e.MaxProgress .. ',' .. e.AssetName .. ',' .. e.Asset",
       "2,5,a.bytes,asset"},
      // Fill without arguments leaves Progress as it was.
      {"local e = PreLoadAllCompleteEventArgs.Acquire() e.Progress = 5 return e:Fill().Progress",
       "5"},
      {"local e = PreLoadCompleteEventArgs.Acquire():Fill(2, 5, 'a', 'b') e:Clear()"
       " return e.Progress .. e.MaxProgress .. e.AssetName .. e.Asset",
       "25ab"},
  });
}

TEST_F(EventArgsScriptTest, EventsFilledByAScriptTravelOverTheEventBus) {
  Exec(R"(
    ClientApp.Event:Subscribe(PreLoadCompleteEventArgs.EventId, function(sender, args)
      got = args.AssetName .. ' ' .. args.Progress .. '/' .. args.MaxProgress
      got_class = tostring(args):match('^%w+')
      got_sender = rawequal(sender, ClientApp.Lua)
    end)
    ClientApp.Lua:Subscribe(7, function(data) script_event = data end)
    local preload = PreLoadCompleteEventArgs.Acquire():Fill(2, 5, 'a.bytes', nil)
    ClientApp.Event:Fire(ClientApp.Lua, preload)
    ClientApp.Event:Fire(ClientApp.Lua, LuaEventArgs.Acquire():Fill(7, 'seven'))
    preload.AssetName = 'changed after the fire')");
  engine_->RunFrame();
  EXPECT_EQ(Eval<std::string>("return got"), "a.bytes 2/5");  // the bus dispatched a copy
  EXPECT_EQ(Eval<std::string>("return got_class"), "PreLoadCompleteEventArgs");
  EXPECT_TRUE(Eval<bool>("return got_sender"));
  EXPECT_EQ(Eval<std::string>("return script_event"), "seven");
}

}  // namespace
}  // namespace hearth
