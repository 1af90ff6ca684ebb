// The event-argument classes from Lua: class-wide ids, Fill in each class's argument order,
// Clear of exactly the listed fields, any Lua value as user data, and the reference pool.
#include <gtest/gtest.h>

#include <set>

#include "framework/core/reference_pool.h"
#include "host/app/close_ui_form_event_args.h"
#include "host/app/get_or_create_window_event_args.h"
#include "host/app/lua_event_args.h"
#include "host/app/lua_init_complete_event_args.h"
#include "host/app/lua_init_progress_event_args.h"
#include "host/app/lua_load_scripts_all_complete_event_args.h"
#include "host/app/lua_load_scripts_complete_event_args.h"
#include "host/app/open_ui_form_start_event_args.h"
#include "host/app/pre_load_all_complete_event_args.h"
#include "host/app/pre_load_complete_event_args.h"
#include "host/app/quality_change_event_args.h"
#include "host/script_test.h"

namespace hearth {
namespace {

using testing::Snippet;

// The pool is shared by the whole process, so it is emptied on both sides of a test. Without that,
// the exact counts of created and released events checked below would include events left by an
// earlier test.
class EventArgsLuaTest : public testing::ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    // Emptied before Boot, so the host starts on a fresh pool and its counters run from zero.
    framework::ReferencePool::ClearAll();
    Boot();
  }
  void TearDown() override {
    // The base class goes first: events that its teardown still gives back land in the pool before
    // ClearAll, not after it, and so do not reach the next test.
    ScriptTest::TearDown();
    framework::ReferencePool::ClearAll();
  }
};

// Pairs the name a script uses for a class with the id C++ reports for it. The name is pasted into
// Lua snippets and into the expected error texts, so it must match the registered name letter for
// letter.
struct ClassId {
  const char* name;
  std::int32_t id;
};

TEST_F(EventArgsLuaTest, EveryClassHasItsOwnEventIdAndEveryInstanceReportsIt) {
  // A new event class needs a row here, or neither its script binding nor the uniqueness of its id
  // is checked.
  const ClassId classes[] = {
      {"LuaEventArgs", LuaEventArgs::EventId()},
      {"LuaInitCompleteEventArgs", LuaInitCompleteEventArgs::EventId()},
      {"LuaInitProgressEventArgs", LuaInitProgressEventArgs::EventId()},
      {"LuaLoadScriptsCompleteEventArgs", LuaLoadScriptsCompleteEventArgs::EventId()},
      {"LuaLoadScriptsAllCompleteEventArgs", LuaLoadScriptsAllCompleteEventArgs::EventId()},
      {"PreLoadCompleteEventArgs", PreLoadCompleteEventArgs::EventId()},
      {"PreLoadAllCompleteEventArgs", PreLoadAllCompleteEventArgs::EventId()},
      {"QualityChangeEventArgs", QualityChangeEventArgs::EventId()},
      {"OpenUIFormStartEventArgs", OpenUIFormStartEventArgs::EventId()},
      {"GetOrCreateWindowEventArgs", GetOrCreateWindowEventArgs::EventId()},
      {"CloseUIFormEventArgs", CloseUIFormEventArgs::EventId()},
  };
  std::set<std::int32_t> seen;
  for (const ClassId& c : classes) {
    const std::string cls = c.name;
    // Read from the class itself, with no instance, and compared with the C++ value. An event
    // subscribed to by EventId in a script is therefore the same one that C++ fires.
    EXPECT_EQ(Eval<std::int32_t>("return " + cls + ".EventId"), c.id) << cls;
    // Acquire takes the object from the pool, while the call on the next line constructs one
    // directly. Both ways must report the id of the class.
    EXPECT_TRUE(Eval<bool>("return " + cls + ".Acquire().Id == " + cls + ".EventId")) << cls;
    EXPECT_TRUE(Eval<bool>("return " + cls + "().Id == " + cls + ".EventId")) << cls;
    // The prefix is the chunk name and the line, so the snippet has to stay on one line for
    // "test:1" to match.
    EXPECT_EQ(ErrorOf(cls + ".EventId = 1"),
              "test:1: cannot set read-only property 'EventId' of " + cls);
    EXPECT_EQ(ErrorOf(cls + ".Acquire().Id = 1"),
              "test:1: cannot set read-only property 'Id' of " + cls);
    seen.insert(c.id);
  }
  // A set drops duplicates: if two of the eleven classes shared an id, seen would hold ten
  // entries.
  EXPECT_EQ(seen.size(), std::size(classes));
}

TEST_F(EventArgsLuaTest, FillTakesEachClassesArgumentsInOrderAndReturnsTheSameObject) {
  // The arguments within a call differ from one another, so two swapped fields change the joined
  // text: a window event with serial and group exchanged would give "Bag,list,W,UI,4,u". Chaining
  // Fill onto Acquire works only because Fill returns its own object, which rawequal checks
  // without consulting any metamethod.
  const Snippet cases[] = {
      {"local e = LuaEventArgs.Acquire() assert(rawequal(e:Fill(12, 'u'), e))"
       " return e.LuaEventID .. ',' .. e.UserData",
       "12,u"},
      {"local e = LuaInitProgressEventArgs.Acquire():Fill(40) return e.Progress", "40"},
      {"local e = LuaLoadScriptsCompleteEventArgs.Acquire():Fill(3, 9)"
       " return e.Progress .. '/' .. e.MaxProgress",
       "3/9"},
      {"local e = PreLoadCompleteEventArgs.Acquire():Fill(2, 5, 'a.bytes', 'asset')"
       " return e.Progress .. ',' .. e.MaxProgress .. ',' .. e.AssetName .. ',' .. e.Asset",
       "2,5,a.bytes,asset"},
      {"local e = OpenUIFormStartEventArgs.Acquire():Fill(8, 'Login', 'u')"
       " return e.SerialId .. ',' .. e.UIAssetName .. ',' .. e.UserData",
       "8,Login,u"},
      {"local e = GetOrCreateWindowEventArgs.Acquire():Fill('Bag', 'list', 'W', 4, 'UI', 'u')"
       " return table.concat({e.UIAssetName, e.WindowName, e.Window, e.SerialId, e.GroupName,"
       " e.UserData}, ',')",
       "Bag,list,W,4,UI,u"},
      {"local e = CloseUIFormEventArgs.Acquire():Fill('Bag', 6, 'UI', 'u')"
       " return table.concat({e.UIAssetName, e.SerialId, e.GroupName, e.UserData}, ',')",
       "Bag,6,UI,u"},
      // Fill without arguments leaves Progress as it was.
      {"local e = LuaLoadScriptsAllCompleteEventArgs.Acquire() e.Progress = 7"
       " return e:Fill().Progress",
       "7"},
      {"local e = PreLoadAllCompleteEventArgs.Acquire() e.Progress = 5 return e:Fill().Progress",
       "5"},
      {"local e = QualityChangeEventArgs.Acquire() return tostring(rawequal(e:Fill(), e))", "true"},
  };
  for (const Snippet& c : cases) EXPECT_EQ(Eval<std::string>(c.code), c.expected) << c.code;
}

TEST_F(EventArgsLuaTest, ClearResetsExactlyTheListedFields) {
  // Each snippet gives the fields values that Clear does not use, so a kept field can be told from
  // a reset one. The serial number shows why the classes are listed separately: the open-form
  // event goes from 8 to -1, while the close-form event keeps 6. The brackets make an empty string
  // visible, and tostring is needed because Lua raises an error when nil is concatenated.
  const Snippet cases[] = {
      {"local e = LuaEventArgs.Acquire():Fill(12, {}) e:Clear()"
       " return e.LuaEventID .. ',' .. tostring(e.UserData)",
       "-1,nil"},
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
      {"local e = PreLoadCompleteEventArgs.Acquire():Fill(2, 5, 'a', 'b') e:Clear()"
       " return e.Progress .. e.MaxProgress .. e.AssetName .. e.Asset",
       "25ab"},
      {"local e = LuaLoadScriptsCompleteEventArgs.Acquire():Fill(3, 9) e:Clear()"
       " return e.Progress .. '/' .. e.MaxProgress",
       "3/9"},
      {"local e = LuaInitProgressEventArgs.Acquire():Fill(40) e:Clear() return e.Progress", "40"},
      {"local e = LuaLoadScriptsAllCompleteEventArgs.Acquire() e.Progress = 7 e:Clear()"
       " return e.Progress",
       "7"},
      {"local e = LuaInitCompleteEventArgs.Acquire() e:Clear() return e.Id",
       std::to_string(LuaInitCompleteEventArgs::EventId())},
  };
  for (const Snippet& c : cases) EXPECT_EQ(Eval<std::string>(c.code), c.expected) << c.code;
}

TEST_F(EventArgsLuaTest, UserDataHoldsAnyLuaValueAndCSideSeesIt) {
  // These are globals on purpose: a local would end with this chunk, and the checks below run in
  // chunks of their own.
  Exec(R"(
    data = {level = 3}
    handler = function() end
    e = LuaEventArgs.Acquire():Fill(1, data)
    w = GetOrCreateWindowEventArgs.Acquire():Fill('Bag', 'list', handler, 1, 'UI', e)
  )");
  // Identity, not equality: a copied table with the same level would fail here.
  EXPECT_TRUE(Eval<bool>("return rawequal(e.UserData, data)"));
  EXPECT_TRUE(Eval<bool>("return rawequal(w.Window, handler) and rawequal(w.UserData, e)"));
  EXPECT_EQ(Eval<int>("e.UserData = 5.5 return math.type(e.UserData) == 'float' and 1 or 0"), 1);
  // This shares the script's object and does not copy it, so the assignment made by the script two
  // lines further on shows up through this pointer.
  auto e = L().GetGlobal<std::shared_ptr<LuaEventArgs>>("e");
  ASSERT_TRUE(e);
  Exec("e.UserData = data");
  // The pointer form of any_cast gives null on a type mismatch where the reference form would
  // throw. The any holds a lua::Value wrapping the table, and the pointer leads into UserData, so
  // it must not be used after UserData is assigned again.
  const auto* held = std::any_cast<lua::Value>(&e->UserData);
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(held->As<lua::Table>().Get<int>("level"), 3);
  EXPECT_EQ(ErrorOf("e.LuaEventID = 'x'"),
            "test:1: bad value for 'LuaEventID' of LuaEventArgs (number expected, got string)");
}

TEST_F(EventArgsLuaTest, AcquiredEventsGoBackToThePoolClearedWhenTheScriptDropsThem) {
  // Setting the local to nil drops the last reference while the chunk is still running, and the
  // full collection then finalizes the object at once. Without the explicit call the moment of
  // release would be up to the collector.
  Exec("local e = LuaEventArgs.Acquire():Fill(12, {}) e = nil collectgarbage()");
  const auto stats = framework::ReferencePool::StatsOf<LuaEventArgs>();
  // One event was made, handed back and now lies idle, hence 1 for each counter.
  EXPECT_EQ(stats.created, 1u);
  EXPECT_EQ(stats.released, 1u);
  EXPECT_EQ(stats.unused, 1u);
  // The pooled object comes back before Fill with its cleared values.
  EXPECT_EQ(Eval<std::string>("local e = LuaEventArgs.Acquire()"
                              " return e.LuaEventID .. ',' .. tostring(e.UserData)"),
            "-1,nil");
  // Still 1 after a second Acquire: the idle object was reused and no other was created.
  EXPECT_EQ(framework::ReferencePool::StatsOf<LuaEventArgs>().created, 1u);
  // A plain construction is not pooled and starts at zero.
  EXPECT_EQ(Eval<int>("return LuaEventArgs().LuaEventID"), 0);
}

TEST_F(EventArgsLuaTest, EventsFilledByAScriptTravelOverTheEventBus) {
  // Two routes are tried. The preload event reaches its subscriber through the EventId of its
  // class, while the LuaEventArgs is passed on by ClientApp.Lua to the subscriber of its
  // LuaEventID, 7. The handlers leave their results in globals for the checks. The name is changed
  // after Fire so that delivering the script's own object during the frame would show the wrong
  // text.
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
  // The pattern keeps only the leading letters and digits of tostring, which is the class name.
  // The dispatched copy must therefore still be of the derived class.
  EXPECT_EQ(Eval<std::string>("return got_class"), "PreLoadCompleteEventArgs");
  EXPECT_TRUE(Eval<bool>("return got_sender"));
  // A subscriber on ClientApp.Lua receives the event's user data and not the event object.
  EXPECT_EQ(Eval<std::string>("return script_event"), "seven");
}

}  // namespace
}  // namespace hearth
