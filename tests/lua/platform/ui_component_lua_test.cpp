// The UI-form manager from scripts: groups, every OpenUIForm form, forms and their logic, the
// three events with the user data a script gave, closing while loading, refocus, and how a C++
// user data reaches scripts.
#include <chrono>
#include <memory>
#include <thread>

#include "engine/files.h"
#include "framework/core/event_component.h"
#include "framework/core/reference_pool.h"
#include "framework/resource/resource_component.h"
#include "framework/ui_forms/ui_component.h"
#include "lua/class.h"
#include "lua/platform/ui_user_data_lua.h"
#include "platform_fixture.h"

namespace hearth::lua::platform::testing {
namespace {

// C++ user data of types the scripts are told about in the tests below.
struct Token {
  // Scripts read this as a field, because the last test registers Token as a Lua class.
  std::string word;
};
// Reaches scripts as a plain integer through a pusher written for it.
struct Money {
  int cents = 0;
};
// Never given a pusher, so scripts must see nil in its place.
struct Unknown {};

// Fixture with an event bus, an asset loader and the UI component on one framework object, plus
// two form templates on disk. Scripts open forms through the global UI, Settle runs the loads to
// their end, and listeners that each test subscribes write to `seen`.
class LuaPlatformUIComponentTest : public PlatformTest {
 protected:
  LuaPlatformUIComponentTest() {
    engine::SceneObject& framework = engine().CreateObject("Framework");
    framework.AddComponent<framework::EventComponent>();
    auto& resources = framework.AddComponent<framework::ResourceComponent>();
    resources.m_ResourceMode = static_cast<int>(framework::ResourceMode::Editor);
    resources.m_EditorAssetRoot = (folder_.path() / "tree").string();
    resources_ = &resources;
    ui_ = &framework.AddComponent<framework::UIComponent>();
    // The templates must be on disk before a script opens them, since the loader reads them from
    // the tree folder.
    WriteForm("Login");
    WriteForm("Shop");
    SetGlobal("UI", ui_);
    SetGlobal("Event", framework.GetComponent<framework::EventComponent>());
    // The group UI is added without a depth and reads back as 0; Tips is given 4. Most tests open
    // their forms in UI.
    Exec(R"(
      login = 'Assets/UI/Login.template'
      shop = 'Assets/UI/Shop.template'
      seen = {}
      function note(text) seen[#seen + 1] = text end
      function seenText() return table.concat(seen, ' ') end
      UI:AddUIGroup('UI')
      UI:AddUIGroup('Tips', 4)
    )");
  }
  // Pooled objects are held outside this fixture, so they are dropped here and not left for the
  // next test.
  ~LuaPlatformUIComponentTest() override { framework::ReferencePool::ClearAll(); }

  // The name is pasted into the JSON unescaped, so it must hold no quotes or backslashes. It
  // becomes the name of the form's instance, which a test reads back through Handle.name.
  void WriteForm(const std::string& name) {
    engine::WriteFileAtomic(
        folder_.path() / "tree" / ("Assets/UI/" + name + ".template"),
        R"({"name": ")" + name + R"(", "components": [{"type": "UIFormLogic"}]})");
  }
  // Frames until no load is in flight, then one for the bus; bounded in wall-clock time.
  void Settle() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (resources_->pending_load_count() > 0) {
      // On a timeout this leaves Settle only; the calling test goes on with whatever has loaded.
      ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the loads never finished";
      RunFrames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    RunFrames(1);
  }

  framework::ResourceComponent* resources_ = nullptr;
  framework::UIComponent* ui_ = nullptr;
};

TEST_F(LuaPlatformUIComponentTest, EveryOpenFormCarriesItsUserDataToTheSuccessEvent) {
  // The argument after the group may be user data or a number: a table there arrives as UserData,
  // while 7 and 0 are followed by the flag that comes back as PauseCoveredUIForm. Comparing with
  // == against `data` proves the event returns the same table, not a copy.
  Exec(R"(
    data = {tag = 'mine'}
    Event:Subscribe(OpenUIFormSuccessEventArgs.EventId, function(sender, e)
      note(e.UIForm.SerialId .. '=' .. tostring(e.UserData == data) .. ',' ..
           tostring(e.UIForm.PauseCoveredUIForm) .. ',' .. tostring(rawequal(sender, UI)) .. ',' ..
           tostring(e.Duration >= 0))
    end)
    ids = {UI:OpenUIForm(login, 'UI'), UI:OpenUIForm(login, 'UI', data),
           UI:OpenUIForm(login, 'UI', 7, true), UI:OpenUIForm(login, 'UI', 0, false, data)}
  )");
  EXPECT_EQ(Eval("return table.concat(ids, ',')"), "1,2,3,4");
  // No frame has run yet, so all four requests are still loading.
  EXPECT_EQ(Eval("return table.concat(UI:GetAllLoadingUIFormSerialIds(), ',')"), "1,2,3,4");
  Settle();
  // Each entry is serial=same data,pause flag,sender is UI,duration valid. Requests 2 and 4 passed
  // the table, and only request 3 set the flag.
  EXPECT_EQ(Eval("return seenText()"),
            "1=false,false,true,true 2=true,false,true,true 3=false,true,true,true "
            "4=true,false,true,true");
}

TEST_F(LuaPlatformUIComponentTest, FormsTheirLogicAndGroupsAsScriptsSeeThem) {
  Exec("first = UI:OpenUIForm(login, 'UI') second = UI:OpenUIForm(shop, 'UI')");
  Settle();
  // Login has serial id 1 and Shop, opened later, has 2 and lies on top. Several cases join
  // results without separators: `truetrue212` is true, true, 2 forms in the group, 1 Login form,
  // and Shop's serial id 2. The pool settings are changed in the last case, after everything that
  // reads the open forms.
  static constexpr Case kCases[] = {
      {"serial id", "return UI:GetUIForm(second).SerialId", "2"},
      {"by asset", "return UI:GetUIForm(login).SerialId", "1"},
      {"asset name", "return UI:GetUIForm(first).UIFormAssetName", "Assets/UI/Login.template"},
      {"group", "return UI:GetUIForm(first).UIGroup.Name", "UI"},
      {"depth", "return UI:GetUIForm(first).DepthInUIGroup .. UI:GetUIForm(second).DepthInUIGroup",
       "12"},
      {"instance", "return UI:GetUIForm(first).Handle.name", "Login"},
      {"logic", "local l = UI:GetUIForm(first).Logic return l.Name .. tostring(l.Available)",
       "Logintrue"},
      {"logic's form", "local f = UI:GetUIForm(first) return rawequal(f.Logic.UIForm, f)", "true"},
      {"covered form stays visible", "return UI:GetUIForm(first).Logic.Visible", "true"},
      {"top of the group", "return UI:GetUIGroup('UI').CurrentUIForm.SerialId", "2"},
      {"group's forms, top first",
       "local t = {} for _, f in ipairs(UI:GetUIGroup('UI'):GetAllUIForms()) do "
       "t[#t + 1] = f.SerialId end return table.concat(t, ',')",
       "2,1"},
      {"group queries",
       "local g = UI:GetUIGroup('UI') return tostring(g:HasUIForm(1)) .. "
       "tostring(g:HasUIForm(shop)) "
       ".. g.UIFormCount .. #g:GetUIForms(login) .. g:GetUIForm(shop).SerialId",
       "truetrue212"},
      {"manager queries",
       "return tostring(UI:HasUIForm(2)) .. tostring(UI:HasUIForm('nope')) .. #UI:GetUIForms(shop) "
       ".. #UI:GetAllLoadedUIForms() .. tostring(UI:IsValidUIForm(UI:GetUIForm(1)))",
       "truefalse12true"},
      {"groups",
       "local t = {} for _, g in ipairs(UI:GetAllUIGroups()) do t[#t + 1] = g.Name .. "
       "g.Depth end return table.concat(t, ',') .. ' ' .. UI.UIGroupCount",
       "UI0,Tips4 2"},
      {"the same group object", "return rawequal(UI:GetUIGroup('UI'), UI:GetUIForm(1).UIGroup)",
       "true"},
      {"group taken", "return tostring(UI:AddUIGroup('UI')) .. tostring(UI:HasUIGroup('Tips'))",
       "falsetrue"},
      {"unknown group", "return UI:GetUIGroup('None')", "nil"},
      {"pool settings",
       "UI.InstanceCapacity = 3 UI.InstanceExpireTime = 5 UI.InstanceAutoReleaseInterval = 2 "
       "return UI.InstanceCapacity .. ' ' .. UI.InstanceExpireTime .. ' ' .. "
       "UI.InstanceAutoReleaseInterval",
       "3 5.0 2.0"},
  };
  ExpectCases(kCases);
}

TEST_F(LuaPlatformUIComponentTest, CloseAndFailureEventsAndTheReopenFromThePool) {
  // The failure listener only notes whether the message contains the group's name, so the wording
  // of the error can change freely.
  Exec(R"(
    data = {}
    Event:Subscribe(CloseUIFormCompleteEventArgs.EventId, function(_, e)
      note('closed:' .. e.SerialId .. ':' .. e.UIFormAssetName .. ':' .. e.UIGroup .. ':' ..
           tostring(e.UserData == data))
    end)
    Event:Subscribe(OpenUIFormFailureEventArgs.EventId, function(_, e)
      note('failed:' .. e.SerialId .. ':' .. e.UIGroupName .. ':' .. tostring(e.UserData) .. ':' ..
           tostring(e.ErrorMessage:find('Nowhere') ~= nil))
    end)
    first = UI:OpenUIForm(login, 'UI')
  )");
  Settle();
  // All of this runs in one chunk with no frame in between. Closing puts the instance in the pool,
  // and the reopen takes it out at once, so the same form object comes back under the new serial
  // id 2. The second close passes no user data, which is why its event reports false.
  Exec(R"(
    form = UI:GetUIForm(first)
    UI:CloseUIForm(first, data)
    again = UI:OpenUIForm(login, 'UI')
    reused = rawequal(UI:GetUIForm(again), form)
    UI:CloseUIForm(form)
    note('refused:' .. UI:OpenUIForm(login, 'Nowhere', 'why'))
  )");
  RunFrames(1);
  EXPECT_EQ(Eval("return tostring(reused) .. ' ' .. again"), "true 2");
  // `refused` is noted directly by the script and comes first; the events wait for the next frame
  // and then arrive in the order they were raised. The failed open returns -1, and its event
  // carries the same -1.
  EXPECT_EQ(Eval("return seenText()"),
            "refused:-1 closed:1:Assets/UI/Login.template:UI:true "
            "closed:2:Assets/UI/Login.template:UI:false failed:-1:Nowhere:why:true");
  // Both opens shared one instance, so a single one is left in the pool.
  EXPECT_EQ(Eval("return UI.PooledInstanceCount"), "1");
}

TEST_F(LuaPlatformUIComponentTest, ALoadingFormClosedFromAScriptNeverOpens) {
  // The success listener exists only to catch a form that opens in spite of being closed.
  // IsLoadingUIForm takes a serial id or an asset name, and both are checked before the close.
  Exec(R"(
    Event:Subscribe(OpenUIFormSuccessEventArgs.EventId, function(_, e) note('opened') end)
    id = UI:OpenUIForm(login, 'UI')
    before = tostring(UI:IsLoadingUIForm(id)) .. tostring(UI:IsLoadingUIForm(login))
    UI:CloseUIForm(id)
    after = tostring(UI:IsLoadingUIForm(id))
  )");
  Settle();
  // seenText() adds nothing between the last space and the final false, which shows that no
  // success event came even after the load had finished.
  EXPECT_EQ(
      Eval("return before .. ' ' .. after .. ' ' .. seenText() .. tostring(UI:HasUIForm(id))"),
      "truetrue false false");
  // Closing an id that no form has is reported in the engine's log, exactly once.
  Exec("UI:CloseUIForm(99)");
  EXPECT_EQ(Logged(engine::LogType::Error, "no open or loading UI form has serial id 99"), 1);
}

TEST_F(LuaPlatformUIComponentTest, RefocusPauseAndDepthFromScripts) {
  // The final flag makes Shop pause what it covers, so Login, with serial id 1, is hidden beneath
  // it.
  Exec("a = UI:OpenUIForm(login, 'UI', 0, false) b = UI:OpenUIForm(shop, 'UI', 0, true)");
  Settle();
  Exec("UI:OpenUIForm(login, 'UI')");  // above Shop, which pauses the Login below it
  Settle();
  // These cases build on each other and must stay in this order. Refocusing lifts form 1 above the
  // other two, which makes it visible and gives it depth 3, hence `93` after the group's own depth
  // is set to 9. Pausing the group hides even its top form, and the next case lifts that pause
  // first, so that only the logic's Visible = false hides the form. A hidden form is still
  // Available.
  static constexpr Case kCases[] = {
      {"paused below a pausing form", "return UI:GetUIForm(a).Logic.Visible", "false"},
      {"refocus",
       "UI:RefocusUIForm(UI:GetUIForm(a), 'x') return UI:GetUIGroup('UI').CurrentUIForm.SerialId "
       ".. "
       "tostring(UI:GetUIForm(a).Logic.Visible)",
       "1true"},
      {"group depth",
       "local g = UI:GetUIGroup('UI') g.Depth = 9 return g.Depth .. UI:GetUIForm(a).DepthInUIGroup",
       "93"},
      {"paused group",
       "local g = UI:GetUIGroup('UI') g.Pause = true "
       "return tostring(g.Pause) .. tostring(UI:GetUIForm(a).Logic.Visible)",
       "truefalse"},
      {"hidden by its logic",
       "local g = UI:GetUIGroup('UI') g.Pause = false local l = UI:GetUIForm(a).Logic "
       "l.Visible = false return tostring(l.Visible) .. tostring(l.Available)",
       "falsetrue"},
      {"close all", "UI:CloseAllLoadedUIForms('bye') return #UI:GetAllLoadedUIForms()", "0"},
  };
  ExpectCases(kCases);
}

TEST_F(LuaPlatformUIComponentTest, CppUserDataReachesScriptsThroughItsPusherOrAsNil) {
  // User data stored as a shared_ptr needs two steps: the class registration tells Lua what a
  // Token looks like, and the pusher tells the event binding how to turn the stored value into a
  // Lua value.
  Class<Token>(state(), "Token", "a test record").Field("word", &Token::word);
  RegisterAnyPusher<std::shared_ptr<Token>>();
  // A pusher may give any Lua value; here Money{250} becomes the integer 250, which prints without
  // a decimal point.
  RegisterAnyPusher<Money>(
      [](lua_State* L, const Money& money) { lua_pushinteger(L, money.cents); });
  // Userdata is expected to be a Token and is read through its field; other values are noted as
  // text, so nil shows up as `nil`.
  Exec(R"(
    Event:Subscribe(OpenUIFormSuccessEventArgs.EventId, function(_, e)
      local u = e.UserData
      note(type(u) == 'userdata' and u.word or tostring(u))
    end)
  )");
  const std::string login = "Assets/UI/Login.template";
  ui_->OpenUIForm(login, "UI", 0, false, std::make_shared<Token>(Token{"hello"}));
  ui_->OpenUIForm(login, "UI", 0, false, Money{250});
  // An unregistered type must not stop the event: the listener still runs and gets nil.
  ui_->OpenUIForm(login, "UI", 0, false, Unknown{});
  // A std::string needs no registration in this test to arrive as a Lua string.
  ui_->OpenUIForm(login, "UI", 0, false, std::string("plain"));
  Settle();
  EXPECT_EQ(Eval("return seenText()"), "hello 250 nil plain");
}

}  // namespace
}  // namespace hearth::lua::platform::testing
