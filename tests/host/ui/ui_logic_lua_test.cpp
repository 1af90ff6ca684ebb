// Script-bound windows driven by their scripts through the real host: opening through
// ClientApp.UI:OpenUI, the callbacks and their order, pooled reopens, toolkit windows built from
// the form's package, injections and the prefix scan, navigation, timers, routines and the
// clearing at destruction.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/component_factory.h"
#include "host/timers/timer_component.h"
#include "host/ui/window_test.h"
#include "uikit/ui_button.h"

namespace hearth {
namespace {

// Records what the window hears: note() texts like "open:7".
constexpr const char* kRecorder = R"(
  function OnInitVariable(d) note('initvar:' .. tostring(d)) end
  function OnInit(d) note('init:' .. tostring(d)) end
  function OnOpen(d) note('open:' .. tostring(d)) end
  function OnClose(d) note('close:' .. tostring(d)) end
  function OnEscape() note('escape:' .. self:GetPackageName()) end
  function OnEvent(name, arg) note('event:' .. name .. ':' .. tostring(arg)) end
)";

// Opens forms from Lua source text, lets the host settle, and then compares the texts the window
// scripts passed to note() with the expected sequence. Open and OpenAndSettle go through
// ClientApp.UI:OpenUI with a fresh binding record, while InWindow runs further code inside a
// window that is already open. A form taken from the pool opens within the call itself, so the
// reopening tests use Open without settling. C++ side state, such as the window map, the timers
// and the group lists, is checked directly on the UILogic found by its serial id.
class UILogicLuaTest : public testing::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    // Available to each test here under this name, so only tests that need other callbacks add a
    // script of their own.
    AddScript("ui.test.recorder", kRecorder);
  }
  // Opens `asset` in `group` with a UILuaData for `fn`; the serial id.
  int Open(const std::string& asset, const std::string& group, const std::string& fn,
           const std::string& userData = "nil") {
    // The arguments are spliced into Lua source. userData is therefore an expression: "2" arrives
    // as a number and the default "nil" as no data. The asset, group and function names sit in
    // single quotes and must not contain one.
    return Eval<int>("return ClientApp.UI:OpenUI('" + asset + "', '" + group + "', UILuaData('" +
                     fn + "', " + userData + "))");
  }
  // Fixes the group to UI; tests that need another group or a prepared record make the OpenUI call
  // themselves.
  int OpenAndSettle(const std::string& asset, const std::string& fn,
                    const std::string& userData = "nil") {
    const int serial = Open(asset, "UI", fn, userData);
    Settle();
    return serial;
  }
  // Runs `code` as the script of an open window (its environment, its self).
  void InWindow(int serial, const std::string& code) {
    UILogic* logic = Logic(serial);
    // A failed ASSERT returns from this helper only, so the calling test carries on; it guards the
    // dereference below.
    ASSERT_NE(logic, nullptr);
    // The window's environment table serves as the chunk's globals. A plain assignment in code
    // therefore becomes a variable of that window's script, and self resolves to the window.
    L().Run<void>(code, "=window", &logic->environment().table());
  }
};

TEST_F(UILogicLuaTest, OpenUIStartsTheOpenAndTheScriptRunsInitThenOpen) {
  Exec(R"(
    started = {}
    ClientApp.Event:Subscribe(OpenUIFormStartEventArgs.EventId, function(sender, args)
      started[#started + 1] = args.SerialId .. ' ' .. args.UIAssetName .. ' ' ..
          tostring(args.UserData == data) .. ' ' .. tostring(sender == ClientApp.UI)
    end)
    data = UILuaData('ui.test.recorder', 'hello')
    serial = ClientApp.UI:OpenUI('Bag', 'UI', data))");
  EXPECT_EQ(Eval<int>("return #started"), 0);  // queued for the bus's next update
  Settle();
  const int serial = Eval<int>("return serial");
  // The two trues compare identities in Lua: the event carries the very record given to OpenUI,
  // and its sender is ClientApp.UI.
  EXPECT_EQ(
      Eval<std::string>("return started[1]"),
      std::to_string(serial) + " Assets/Game/BuildResources/UI/Prefabs/Bag.template true true");
  EXPECT_EQ(notes(), "initvar:hello,init:hello,open:hello");
  // The open fills in the caller's record: the short name Bag becomes the full template path, with
  // the group beside it. BackUI's log line in the navigation test shows the same two fields.
  EXPECT_EQ(Eval<std::string>("return data.UIFormAssetName .. ' ' .. data.GroupName"),
            "Assets/Game/BuildResources/UI/Prefabs/Bag.template UI");
  UILogic* logic = Logic(serial);
  ASSERT_NE(logic, nullptr);
  EXPECT_EQ(logic->GetPackageName(), "Bag");
  EXPECT_EQ(*UIExtension::GroupList("UI"), std::vector<int>{serial});
}

TEST_F(UILogicLuaTest, SelfIsTheWindowAndEachWindowKeepsItsOwnScriptState) {
  AddScript("ui.test.own", R"(
    count = 0
    function OnOpen(d)
      count = count + d
      note(self:GetPackageName() .. '=' .. count .. ':' .. tostring(self.luaData.userData == d))
    end)");
  const int bag = OpenAndSettle("Bag", "ui.test.own", "2");
  const int shop = OpenAndSettle("Shop", "ui.test.own", "5");
  // Both windows run the same module, yet each adds to its own count starting from 0. With a
  // shared count Shop would note 7 (2 + 5) instead of 5.
  EXPECT_EQ(notes(), "Bag=2:true,Shop=5:true");
  EXPECT_NE(Logic(bag), Logic(shop));
  EXPECT_EQ(Eval<std::string>("return tostring(count)"), "nil");  // nothing leaked to the globals
}

TEST_F(UILogicLuaTest, TheScriptSourceFollowsTheModuleName) {
  // "ui." anywhere picks a game script; any other name a launch script.
  AddScript("launch.bag", "function OnOpen() note('launch') end");
  AddScript("game.ui.bag", "function OnOpen() note('game') end");
  // The names differ in where they are looked up, not in how the window runs them: the same kind
  // of OnOpen answers from both sources.
  OpenAndSettle("Bag", "launch.bag");
  OpenAndSettle("Shop", "game.ui.bag");
  EXPECT_EQ(notes(), "launch,game");
}

TEST_F(UILogicLuaTest, APooledFormReopensWithItsFirstScriptAndTheNewUserData) {
  AddScript("ui.test.counter", R"(
    inits = 0
    function OnInit(d) inits = inits + 1 end
    function OnOpen(d) note('counter:' .. tostring(d) .. ':' .. inits) end)");
  const int first = OpenAndSettle("Bag", "ui.test.counter", "1");
  UILogic* logic = Logic(first);
  Exec("ClientApp.UI:SafeCloseUIForm(" + std::to_string(first) + ")");
  // The form has to be closed before the second open, since the test is about its instance coming
  // back.
  ASSERT_FALSE(IsOpen(first));
  // The pooled instance opens inside the call; the record names another script.
  const int second = Open("Bag", "UI", "ui.test.recorder", "2");
  EXPECT_TRUE(IsOpen(second));
  // inits goes from 0 to 1 at the first open and is still 1 at the second. The script's variables
  // survive the pool, OnInit is not repeated, and OnOpen receives the new user data 2.
  EXPECT_EQ(notes(), "counter:1:1,counter:2:1");
  EXPECT_EQ(Logic(second), logic);
  // The new record replaces the old one although its fn is not the script that runs. After a
  // pooled reopen, luaData->fn does not tell which script is bound.
  EXPECT_EQ(logic->luaData->fn, "ui.test.recorder");
}

TEST_F(UILogicLuaTest, GetOrCreateWindowBuildsOnceMovesToTheNewParentAndFiresEveryTime) {
  Exec(R"(
    ClientApp.Event:Subscribe(GetOrCreateWindowEventArgs.EventId, function(sender, args)
      note(args.WindowName .. ':' .. args.SerialId .. ':' .. args.UIAssetName .. ':' ..
           args.GroupName .. ':' .. tostring(args.Window == side) .. ':' ..
           tostring(args.UserData == data))
    end))");
  // side is written to _G because the event handler was created in the global environment and
  // compares args.Window with it there. main, again and missing stay in the window's own
  // environment, where InWindow reads them.
  AddScript("ui.test.builder", R"(
    function OnOpen()
      _G.side = self:GetOrCreateWindow('Side', nil, false)
      main = self:GetOrCreateWindow('Main', nil, false)
      again = self:GetOrCreateWindow('Side', main, false)
      missing = self:GetOrCreateWindow('Nope', nil, false)
    end)");
  Exec("data = UILuaData('ui.test.builder')");
  const int serial = Eval<int>("return ClientApp.UI:OpenUI('Bag', 'UI', data)");
  Settle();
  const std::string s = std::to_string(serial);
  // Four calls give three events: Side when built, Main when built, and Side once more when it
  // moves under Main. Nope yields no window and no event. The fifth field is false for Main alone,
  // as it is not side.
  EXPECT_EQ(notes(), "Side:" + s + ":Bag:UI:true:true,Main:" + s + ":Bag:UI:false:true,Side:" + s +
                         ":Bag:UI:true:true");
  InWindow(serial, R"(
    note(tostring(again == side) .. ' ' .. tostring(side.parent == main) .. ' ' ..
         tostring(missing)))");
  // Notes are joined by commas, so the text after the last one is the note just added. Without a
  // comma rfind gives npos, and npos + 1 wraps to 0, which takes the whole string.
  EXPECT_EQ(notes().substr(notes().rfind(',') + 1), "true true nil");
  const UILogic& logic = *Logic(serial);
  EXPECT_EQ(logic.windows().size(), 2u);  // the missing one is not kept
  // The second request for Side changed its parent instead of adding an entry, so the map still
  // has two windows.
  EXPECT_EQ(logic.windows().at("Side")->parent(), logic.windows().at("Main").get());
}

TEST_F(UILogicLuaTest, ClearingTheParentRemovesItsChildrenWithoutDisposingThem) {
  const int serial = OpenAndSettle("Bag", "ui.test.recorder");
  // The true in the last argument is what matters here: it empties Main before Side goes in,
  // whereas the calls with false leave the parent's children alone.
  InWindow(serial, R"(
    main = self:GetOrCreateWindow('Main', nil, false)
    side = self:GetOrCreateWindow('Side', main, true))");
  const UILogic& logic = *Logic(serial);
  // The map holds windows by their base type. The cast is unchecked and holds because Main is a
  // component.
  const auto& main = static_cast<const uikit::UiComponent&>(*logic.windows().at("Main"));
  EXPECT_EQ(main.child_count(), 1);  // only Side
  // The close button was a child of Main. The logic still refers to it after the clearing, so it
  // has to be detached without being disposed.
  ASSERT_NE(logic.m_CloseBttun, nullptr);
  EXPECT_FALSE(logic.m_CloseBttun->disposed());
  EXPECT_EQ(logic.m_CloseBttun->parent(), nullptr);
}

TEST_F(UILogicLuaTest, MainIsFullScreenUnderTheRootAndItsCloseButtonClosesTheForm) {
  const int serial = OpenAndSettle("Bag", "ui.test.recorder");
  InWindow(serial, "self:GetOrCreateWindow('Main', nil, false)");
  UILogic& logic = *Logic(serial);
  const auto& main = *logic.windows().at("Main");
  EXPECT_EQ(main.parent(), &root());
  EXPECT_EQ(main.position().x, 0);
  // Compared with the root and not with fixed numbers, so the test does not depend on the screen
  // size the host boots with.
  EXPECT_EQ(main.size().x, root().size().x);
  EXPECT_EQ(main.size().y, root().size().y);
  EXPECT_GT(main.size().x, 400);  // wider than the component's own 400
  EXPECT_TRUE(static_cast<const uikit::UiComponent&>(main).batching());
  // The member is held by a more general type; the dynamic cast checks that the object found in
  // the package really is a button.
  ASSERT_NE(dynamic_cast<uikit::UiButton*>(logic.m_CloseBttun.get()), nullptr);
  // Scripts reach the button under the same member name as C++, so the spelling has to stay equal
  // on both sides.
  EXPECT_EQ(Eval<std::string>("return ClientApp.UI:GetUIForm(" + std::to_string(serial) +
                              ").Logic.m_CloseBttun.name"),
            "_CloseUIButton");
  // A tap on the button (at 350, 10 in Main, 40 wide) through the engine's touches.
  Tap(360, 20);
  EXPECT_FALSE(IsOpen(serial));
  // The tap takes the ordinary close path: OnClose runs, and it gets nil because the button passes
  // no value.
  EXPECT_EQ(notes(), "initvar:nil,init:nil,open:nil,close:nil");
}

// Injection tables: the first entry for the window applies; a broken path logs one line and
// leaves its variable unset while the others still bind.
TEST_F(UILogicLuaTest, InjectionsBindTheWindowAndItsChildrenAndReportBrokenPaths) {
  // The table is handed over in OnInit, before OnOpen builds Main, because binding happens while a
  // window is built. For Main the search passes over the entry 'side', stops at 'main' and never
  // reaches 'second', which is why second stays nil although it names the same component.
  AddScript("ui.test.inject", R"(
    local function entry(window, component, injections)
      local e = UIInjection()
      e.WindowName = window
      e.ComponentName = component
      e.injections = injections or {}
      return e
    end
    local function inj(variable, path)
      local i = Injection()
      i.VariableName = variable
      i.ComponentName = path
      return i
    end
    function OnInit()
      self:InjectionVariable({
        entry('side', 'Side'),
        entry('main', 'Main', {inj('lbl', 'panel.label'), inj('missing', 'panel.nothing'),
                               inj('deeper', 'mx_title.child'), inj('close', '_CloseUIButton')}),
        entry('second', 'Main'),
      })
    end
    function OnOpen()
      built = self:GetOrCreateWindow('Main', nil, false)
      note(tostring(main == built) .. ' ' .. tostring(lbl.name) .. ' ' .. tostring(missing) ..
           ' ' .. tostring(deeper) .. ' ' .. tostring(close.name) .. ' ' .. tostring(second) ..
           ' ' .. tostring(side))
    end)");
  OpenAndSettle("Bag", "ui.test.inject");
  // In order: main is the built window, lbl and close are bound, missing and deeper failed on
  // their paths, second was not the first match, and side was never built.
  EXPECT_EQ(notes(), "true label nil nil _CloseUIButton nil nil");
  // Each message gives the whole path and then the step that was not found: in panel.nothing the
  // step panel resolves and nothing does not.
  const std::vector<std::string> errors = {"ComponentName: panel.nothing   nothing",
                                           "ComponentName: mx_title.child   child"};
  for (const std::string& error : errors) {
    bool found = false;
    for (const auto& line : log_) {
      // The text must match in full and the line must be an error, so a warning with the same
      // words does not count.
      found = found || (line.message == error && line.type == engine::LogType::Error);
    }
    EXPECT_TRUE(found) << error;
  }
}

// A window logic that records the effects its prefix scan asks for.
class EffectRecordingLogic : public UILogic {
 public:
  using UILogic::UILogic;
  // Static because the engine creates the instance while opening the form, leaving the test no
  // object to prepare. It outlives a test, so it is cleared before use.
  static inline std::vector<std::string> requests;
  // Notes the request and then hands everything to the base, so the form goes through the same
  // attaching as with a plain UILogic.
  int AttachEntity(const std::shared_ptr<uikit::UiGraph>& graph, const std::string& AssetName,
                   const std::string& group, lua::Value userData, bool isPre) override {
    requests.push_back(graph->name() + " " + AssetName + " " + group);
    return UILogic::AttachEntity(graph, AssetName, group, std::move(userData), isPre);
  }
};

TEST_F(UILogicLuaTest, ThePrefixScanBindsMxObjectsByFullNameAndAsksForEfEffects) {
  // The form's template creates its logic by registered name and sets IsAutoVariable through the
  // setter, so both must be known to the factories before the form opens.
  engine_->factories()
      .Register<EffectRecordingLogic>("EffectRecordingLogic")
      .Setter<bool>("IsAutoVariable",
                    [](EffectRecordingLogic& logic, bool on) { logic.IsAutoVariable = on; });
  EffectRecordingLogic::requests.clear();
  // rawget looks at the window's own table only. A nil from it means that nothing was bound there,
  // whatever a lookup through the environment might find elsewhere.
  AddScript("ui.test.scan", R"(
    function OnOpen()
      self:GetOrCreateWindow('Main', nil, false)
      note(tostring(_ENV['mx_'] and _ENV['mx_'].name) .. ' ' .. tostring(mx_title.name) .. ' ' ..
           tostring(mx_deep.name) .. ' ' .. tostring(rawget(_ENV, 'mx')) .. ' ' ..
           tostring(rawget(_ENV, 'ef_text')) .. ' ' .. tostring(rawget(_ENV, 'ef_')))
    end)");
  OpenAndSettle("Effects", "ui.test.scan");  // its template turns the scan on
  // The variable keeps the object's whole name: mx_title is bound as mx_title, and a bare mx_ as
  // mx_ and not as mx. The ef_ names leave no variable behind.
  EXPECT_EQ(notes(), "mx_ mx_title mx_deep nil nil nil");
  // The effect is named by what follows the prefix. ef_fire asks for fire.template, and a bare ef_
  // leaves an empty name, so its path ends in /.template.
  const std::vector<std::string> expected = {
      "ef_fire Assets/Game/BuildResources/Effect/Prefabs/fire.template Effect",
      "ef_ Assets/Game/BuildResources/Effect/Prefabs/.template Effect"};
  EXPECT_EQ(EffectRecordingLogic::requests, expected);
}

TEST_F(UILogicLuaTest, WithoutTheScanNoPrefixIsBound) {
  // Main does contain mx_title, since the injection test steps through it, so nil here comes from
  // the scan being off. Side is built after the switch to show that a scan with nothing to bind is
  // harmless.
  AddScript("ui.test.noscan", R"(
    function OnOpen()
      self:GetOrCreateWindow('Main', nil, false)
      note(tostring(rawget(_ENV, 'mx_title')))
      self:SetAutoInjectionVariable(true)
      self:GetOrCreateWindow('Side', nil, false)  -- Side has no prefixed objects
      note(tostring(self.IsAutoVariable))
    end)");
  OpenAndSettle("Bag", "ui.test.noscan");
  EXPECT_EQ(notes(), "nil,true");
}

TEST_F(UILogicLuaTest, ClosingHidesTheWindowsWhichTheReopenFindsUnchanged) {
  // The listener is added at each open. Closing takes the window's own listeners away, so repeated
  // opens of the same window do not pile them up.
  AddScript("ui.test.keep", R"(
    function OnOpen()
      local main = self:GetOrCreateWindow('Main', nil, false)
      note(tostring(main.visible))
      main:AddEventListener('onClick', function() end)
    end)");
  const int first = OpenAndSettle("Bag", "ui.test.keep");
  auto main = Logic(first)->windows().at("Main");
  // Despite the variable's name this is the child panel. The pointer does not own it; the shared
  // main keeps the tree alive while the form is closed.
  auto* label = static_cast<uikit::UiComponent&>(*main).GetChild("panel").get().get();
  label->AddListener("onClick", [](uikit::UiEvent&) {});
  Exec("ClientApp.UI:CloseUIForm(" + std::to_string(first) + ")");
  EXPECT_FALSE(main->visible());
  EXPECT_FALSE(main->HasListener(uikit::kEventClick));  // its own listeners go
  EXPECT_TRUE(label->HasListener(uikit::kEventClick));  // its children's stay
  const int second = Open("Bag", "UI", "ui.test.keep");
  // The pooled logic keeps its windows, so GetOrCreateWindow in the second OnOpen finds the old
  // Main instead of building another.
  EXPECT_EQ(Logic(second)->windows().at("Main"), main);
  EXPECT_EQ(notes(), "true,false");  // hidden until the script shows it
}

TEST_F(UILogicLuaTest, CloseRunsTheCleanupThenOnCloseThenTheEventThenLeavesTheList) {
  // The timer is there to be still pending at the close. #self.timerList reading 0 inside OnClose
  // shows that the cleanup came first, while the environment still resolves host names such as
  // UIExtension.
  AddScript("ui.test.closer", R"(
    function OnOpen()
      self:CreateTimer(100000, 0, function() return false end)
    end
    function OnClose(d)
      note('onclose:' .. tostring(d) .. ':' .. #self.timerList .. ':' ..
           tostring(UIExtension ~= nil))
    end)");
  Exec(R"(
    ClientApp.Event:Subscribe(CloseUIFormEventArgs.EventId, function(sender, args)
      note('event:' .. args.UIAssetName .. ':' .. args.GroupName .. ':' .. args.SerialId .. ':' ..
           tostring(args.UserData == data) .. ':' .. tostring(sender == window))
    end)
    data = UILuaData('ui.test.closer'))");
  const int serial = Eval<int>("return ClientApp.UI:OpenUI('Bag', 'Box', data)");
  Settle();
  Exec("window = ClientApp.UI:GetUIForm(" + std::to_string(serial) + ").Logic");
  // Checked first, because the empty list after the close proves nothing unless the id was in it.
  ASSERT_EQ(*UIExtension::GroupList("Box"), std::vector<int>{serial});
  // The unchecked close hands its value to OnClose.
  Exec("window:Close('bye')");
  // The list is up to date as soon as Close returns, a frame before subscribers hear of it.
  EXPECT_TRUE(UIExtension::GroupList("Box")->empty());
  EXPECT_EQ(notes(), "onclose:bye:0:true");
  Frames();
  // OnClose ran inside the call, but the close event waits for the bus and arrives with the next
  // frames. Its sender is the window's logic and its user data the record from the open, not
  // 'bye'.
  EXPECT_EQ(notes(), "onclose:bye:0:true,event:Bag:Box:" + std::to_string(serial) + ":true:true");
}

TEST_F(UILogicLuaTest, TimersStopAtTheCloseEvenWhenTheScriptNeverDeletesThem) {
  // A callback that returns true is called again. The second timer is deleted before it can run,
  // so its note must never appear.
  AddScript("ui.test.ticker", R"(
    ticks = 0
    function OnOpen()
      self:CreateTimer(0, 20, function() ticks = ticks + 1 return true end)
      local gone = self:CreateTimer(0, 20, function() note('deleted one ran') return true end)
      self:DeleteTimer(gone)
    end)");
  const int serial = OpenAndSettle("Bag", "ui.test.ticker");
  UILogic& logic = *Logic(serial);
  EXPECT_EQ(logic.timerList.size(), 1u);
  TimerHelper& wheel = ClientApp::Component<TimerComponent>()->unscaledTimeHelper;
  // The window's timers live in a wheel shared through the component. Its count has to drop along
  // with timerList, or a deleted timer would still be running there.
  EXPECT_EQ(wheel.Count(), 1);
  Exec("Time.timeScale = 0");  // the window's timers run on real time
  Frames(5);
  const auto ticks = [&] {
    // ticks is a variable of the window's script, so it is read with that environment and not from
    // the globals.
    return L().Run<int>("return ticks", "=t", &logic.environment().table());
  };
  const int before = ticks();
  // A lower bound, since frames run while settling may have ticked as well.
  EXPECT_GE(before, 4);
  Exec("ClientApp.UI:SafeCloseUIForm(" + std::to_string(serial) + ")");
  // The closed form goes to the pool and is not destroyed, so the reference can still be read.
  EXPECT_TRUE(logic.timerList.empty());
  EXPECT_EQ(wheel.Count(), 0);
  Frames(5);
  EXPECT_EQ(ticks(), before);
  EXPECT_EQ(notes(), "");
}

TEST_F(UILogicLuaTest, EscapeRunsOnEscapeAndClosesUnlessTheScriptKeepsTheWindow) {
  AddScript("ui.test.stay", R"(
    function OnOpen() self.isCloseOnEsc = false end
    function OnEscape() note('stay escape') end)");
  const int stays = OpenAndSettle("Bag", "ui.test.stay");
  PressEscape();
  EXPECT_TRUE(IsOpen(stays));
  EXPECT_EQ(notes(), "stay escape");
  // Shop is opened above the window that stayed, in the same group, so it becomes the one that the
  // next escape reaches.
  const int closes = OpenAndSettle("Shop", "ui.test.recorder");
  ClearNotes();
  PressEscape();
  EXPECT_FALSE(IsOpen(closes));
  // No 'stay escape' appears: one press reaches the top window only, with OnEscape before OnClose.
  EXPECT_EQ(notes(), "escape:Shop,close:nil");
}

TEST_F(UILogicLuaTest, ChangeUIAndBackUIWalkTheWholeChain) {
  AddScript("ui.test.nav", "function OnOpen(d) note('open ' .. self:GetPackageName()) end");
  Exec(R"(
    z = UILuaData('ui.test.nav', 'z')
    a = UILuaData('ui.test.nav', 'a')
    b = UILuaData('ui.test.nav', 'b'))");
  const int zs = Eval<int>("return ClientApp.UI:OpenUI('Mail', 'UI', z)");
  Settle();
  // Returns Lua source, evaluated where it is used, so the serial must belong to an open form at
  // that moment.
  const auto window = [&](int serial) {
    return "ClientApp.UI:GetUIForm(" + std::to_string(serial) + ").Logic";
  };
  const int as = Eval<int>("return " + window(zs) + ":ChangeUI('Bag', 'UI', a)");
  Settle();
  const int bs = Eval<int>("return " + window(as) + ":ChangeUI('Shop', 'Box', b)");
  Settle();
  EXPECT_FALSE(IsOpen(zs));
  EXPECT_FALSE(IsOpen(as));
  // ChangeUI links the new window's record to the one it replaces. The way back is this chain of
  // records, b to a to z, and does not need the closed forms.
  EXPECT_TRUE(Eval<bool>("return b.LastLuaData == a and a.LastLuaData == z"));

  const int back_a = Eval<int>("return " + window(bs) + ":BackUI()");
  Settle();
  EXPECT_FALSE(IsOpen(bs));
  ASSERT_TRUE(IsOpen(back_a));
  // Going back opens the old record again as a new form, so a serial kept from before the change
  // is stale.
  EXPECT_NE(back_a, as);
  EXPECT_TRUE(
      Logged("luaData.LastLuaData.UIFormAssetName: "
             "Assets/Game/BuildResources/UI/Prefabs/Bag.template "
             "luaData.LastLuaData.GroupName UI"));
  EXPECT_TRUE(Eval<bool>("return " + window(back_a) + ".luaData == a"));

  // Going back must not link a to b; otherwise this second step would return to Shop instead of
  // Mail.
  const int back_z = Eval<int>("return " + window(back_a) + ":BackUI()");
  Settle();
  ASSERT_TRUE(IsOpen(back_z));
  EXPECT_TRUE(Eval<bool>("return " + window(back_z) + ".luaData == z"));
  EXPECT_EQ(notes(), "open Mail,open Bag,open Shop,open Bag,open Mail");

  // Z replaced nothing: back closes it and goes nowhere.
  EXPECT_EQ(Eval<int>("return " + window(back_z) + ":BackUI()"), -1);
  // The form is closed even though there is no record to go back to, so the -1 does not mean that
  // nothing happened.
  EXPECT_FALSE(IsOpen(back_z));
}

TEST_F(UILogicLuaTest, FireEventCallsOnEvent) {
  const int serial = OpenAndSettle("Bag", "ui.test.recorder");
  ClearNotes();
  // The name and the argument reach OnEvent within the call, so no frame is needed before the
  // check.
  InWindow(serial, "self:FireEvent('ping', 42)");
  EXPECT_EQ(notes(), "event:ping:42");
}

TEST_F(UILogicLuaTest, TheDepthOfTheGroupAndInTheGroupSortsMain) {
  AddScript("ui.test.depth", R"(
    function OnOpen() self:GetOrCreateWindow('Main', nil, false) end
    function OnDepthChanged(group, inGroup) note(group .. '+' .. inGroup) end)");
  const int first = OpenAndSettle("Bag", "ui.test.depth");
  const int second = OpenAndSettle("Shop", "ui.test.depth");
  // Main is built after the first depth change, so the next one sorts it.
  Exec("ClientApp.UI:GetUIGroup('UI').Depth = 10");
  // The order is the group's depth plus the window's depth within it: 10 + 1 for Bag, opened
  // first, and 10 + 2 for Shop above it.
  EXPECT_EQ(Logic(first)->windows().at("Main")->sorting_order(), 11);
  EXPECT_EQ(Logic(second)->windows().at("Main")->sorting_order(), 12);
}

TEST_F(UILogicLuaTest, WaitOneFrameRunsItsFunctionAtTheEndOfTheFrameAndCannotReset) {
  const int serial = OpenAndSettle("Bag", "ui.test.recorder");
  ClearNotes();
  // Reset raises an error, so it goes through pcall to keep the chunk running. The failed call
  // leaves the routine usable: it is started right afterwards and still does its work.
  InWindow(serial, R"(
    routine = self:WaitOneFrame(function() note('after the frame') end)
    local ok, message = pcall(routine.Reset, routine)
    note(tostring(ok) .. ' ' .. tostring(message:find('not supported', 1, true) ~= nil))
    self:StartCoroutine(routine)
    note('started'))");
  EXPECT_EQ(notes(), "false true,started");  // the first step only waits
  Frames();
  EXPECT_EQ(notes(), "false true,started,after the frame");
  // More frames add no note, so the function runs once.
  Frames(3);
  EXPECT_EQ(notes(), "false true,started,after the frame");
}

TEST_F(UILogicLuaTest, AWindowWithoutABindingRecordRunsNoScriptAndIsNotListed) {
  // Opened directly, with no user data, or with a record held as a script value.
  const int plain = ClientApp::Component<framework::UIComponent>()->OpenUIForm(
      AssetUtility::GetUIPath("Bag"), "UI");
  // Skips OpenUI and passes the record straight to OpenUIForm, where it arrives as a script value.
  // That is still enough to bind the script and to list the window.
  Exec(
      "direct = ClientApp.UI:OpenUIForm(AssetUtility.GetUIPath('Shop'), 'UI', 0, false, "
      "UILuaData('ui.test.recorder', 'direct'))");
  Settle();
  ASSERT_TRUE(IsOpen(plain));
  EXPECT_FALSE(Logic(plain)->environment().bound());
  EXPECT_EQ(Logic(plain)->GetPackageName(), "Bag");
  const int direct = Eval<int>("return direct");
  // Only the form with a record leaves notes, though both were opened in the same way.
  EXPECT_EQ(notes(), "initvar:direct,init:direct,open:direct");
  EXPECT_EQ(*UIExtension::GroupList("UI"), std::vector<int>{direct});
}

TEST_F(UILogicLuaTest, AMissingScriptIsLoggedAndTheWindowOpensWithoutCallbacks) {
  const int serial = OpenAndSettle("Bag", "ui.test.absent");
  EXPECT_TRUE(IsOpen(serial));
  EXPECT_TRUE(Logged(std::string(UILogic::kBindFailed)));
  EXPECT_TRUE(Logged("ui.test.absent"));
  // bound() tells that an environment exists, not that a script was loaded into it.
  EXPECT_TRUE(Logic(serial)->environment().bound());  // holding only self
}

TEST_F(UILogicLuaTest, DestroyingTheFormDisposesItsWindows) {
  const int serial = OpenAndSettle("Bag", "ui.test.recorder");
  InWindow(serial, "self:GetOrCreateWindow('Main', nil, false)");
  UILogic* logic = Logic(serial);
  // A shared copy, so that the window can still be asked whether it was disposed after its form is
  // gone. logic itself must not be used after the Destroy.
  auto main = logic->windows().at("Main");
  ASSERT_EQ(main->parent(), &root());
  // Counted with Main already under the root, so the difference of one afterwards is Main.
  const int children = root().child_count();
  engine_->Destroy(logic->scene_object(), true);
  EXPECT_TRUE(main->disposed());
  EXPECT_EQ(root().child_count(), children - 1);
}

TEST_F(UILogicLuaTest, QuittingDisposesTheWindowsBeforeTheFormsClose) {
  const int serial = OpenAndSettle("Bag", "ui.test.recorder");
  InWindow(serial, "self:GetOrCreateWindow('Main', nil, false)");
  auto main = Logic(serial)->windows().at("Main");
  ClearNotes();
  // Called by hand, so the engine keeps running and the form stays open for the close below.
  Logic(serial)->OnApplicationQuit();
  EXPECT_TRUE(main->disposed());
  EXPECT_TRUE(Logic(serial)->windows().empty());
  Exec("ClientApp.UI:CloseUIForm(" + std::to_string(serial) + ")");
  EXPECT_EQ(notes(), "");  // OnClose was dropped with the script
}

}  // namespace
}  // namespace hearth
