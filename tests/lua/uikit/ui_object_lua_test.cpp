// Toolkit objects as scripts hold them: handles that turn null, the most derived class, and the
// placement, look and listener members every object has.
#include <gtest/gtest.h>

#include "lua/uikit/uikit_fixture.h"
#include "uikit/ui_button.h"

namespace hearth::lua::uikit::testing {
namespace {

// Puts Main on the root and keeps its ok button, which the tests below place, tap and dispose of.
class UiObjectLuaTest : public UikitTest {
 protected:
  UiObjectLuaTest() {
    Exec(R"(
      main = UiPackageRegistry.inst:CreateObject("Hud", "Main")
      UiRoot.inst:AddChild(main)
      ok = main:GetChild("ok"))");
  }
};

TEST_F(UiObjectLuaTest, ObjectsArriveAsTheirMostDerivedClassOncePerObject) {
  // Fetching an object twice must give the very same userdata, which rawequal checks without any
  // metamethod. Comparing with a value of another type is false, not an error. Reading numChildren
  // on a button shows that it also has the members of a component.
  const Case cases[] = {
      {"button", "return tostring(main:GetChild('ok'))", "UiButton: ok"},
      {"text", "return tostring(main:GetChildAt(1))", "UiTextField: label"},
      {"progress", "return tostring(main:GetChild('bar'))", "UiProgressBar: bar"},
      {"loader", "return tostring(main:GetChild('icon'))", "UiLoader: icon"},
      {"list", "return tostring(main:GetChild('cells'))", "UiList: cells"},
      {"graph", "return tostring(main:GetChild('holder'))", "UiGraph: holder"},
      {"root", "return tostring(UiRoot.inst)", "UiRoot: "},
      {"the same userdata", "return rawequal(main:GetChild('ok'), ok)", "true"},
      {"equal", "return main:GetChild('ok') == ok", "true"},
      {"not equal", "return main:GetChild('bar') == ok", "false"},
      {"against a value", "return ok == Vector2(1, 2)", "false"},
      {"parent", "return ok.parent == main", "true"},
      {"root of a child", "return ok.root == UiRoot.inst", "true"},
      {"missing child", "return main:GetChild('nope')", "nil"},
      {"index out of range", "return main:GetChildAt(99)", "nil"},
      {"a button is a component", "return ok.numChildren", "0"},
  };
  ExpectCases(cases);
}

TEST_F(UiObjectLuaTest, ADisposedObjectReportsNullAndRefusesUse) {
  Exec("bar = main:GetChild('bar'); bar:Dispose()");
  // IsNull and tostring keep working on a disposed handle, so a script can test or print it
  // without an error.
  const Case cases[] = {
      {"IsNull", "return bar:IsNull()", "true"},
      {"tostring", "return tostring(bar)", "UiProgressBar (disposed)"},
      {"gone from its parent", "return main:GetChild('bar')", "nil"},
      {"still live", "return ok:IsNull()", "false"},
  };
  ExpectCases(cases);
  // Other uses raise an error that names the class, whether the handle is the receiver or an
  // argument. A value that is no object at all gets a different message.
  const Case errors[] = {
      {"property", "return bar.value", "attempt to use a disposed UiProgressBar"},
      {"setter", "bar.visible = false", "attempt to use a disposed UiProgressBar"},
      {"method", "bar:SetSize(1, 2)", "attempt to use a disposed UiProgressBar"},
      {"as an argument", "main:AddChild(bar)", "attempt to use a disposed UiProgressBar"},
      {"not an object", "main:AddChild(12)", "UiObject expected"},
  };
  ExpectErrors(errors);
  // A container disposing its children leaves every script handle null.
  Exec("label = main:GetChild('label'); main:Dispose()");
  // None of the three was disposed by its own call except main; label and ok went with it as its
  // children.
  EXPECT_EQ(Eval("return label:IsNull() and ok:IsNull() and main:IsNull()"), "true");
}

TEST_F(UiObjectLuaTest, ScriptsHoldHandlesAndObjectsOutsideContainersStayUntilDisposed) {
  // Taken out without disposing, an object lives on for the script and can go elsewhere.
  Exec(R"(
    label = main:RemoveChild(main:GetChild('label'))
    collectgarbage())");
  EXPECT_EQ(Eval("return label:IsNull()"), "false");
  EXPECT_EQ(Eval("return label.parent"), "nil");
  // An object that was taken out still works in full: it can be given a new parent, which then
  // owns it.
  Exec("UiRoot.inst:AddChild(label)");
  EXPECT_EQ(Eval("return label.parent == UiRoot.inst"), "true");

  // A new object from a script, and one the script removes from its container.
  Exec("fresh = UiComponent(); panel = main:GetChild('panel'); panel:RemoveFromParent()");
  RunFrames(2);
  EXPECT_EQ(Eval("return fresh:IsNull() or panel:IsNull()"), "false");
  // The panel's own children stay attached while it is outside a container.
  EXPECT_EQ(Eval("return panel:GetChild('inner').text"), "deep");
  // Both fresh and panel are outside containers at this point, so they are part of this count. It
  // is compared rather than fixed, since other loose objects may exist.
  const std::size_t kept = stage().loose_count();
  Exec("fresh:Dispose(); panel:Dispose()");
  RunFrames(1);
  // Disposing the two must also drop them from the stage's count, or it would keep growing as
  // scripts discard objects.
  EXPECT_EQ(stage().loose_count(), kept - 2);

  // Only the container owns an object: a script's handle does not keep it alive.
  auto weak = root().GetChild("label").weak();
  // Removed from C++ this time. When the script took label out, the object was kept for it; here
  // nothing holds on to it, so it is gone after the frame even though the Lua global label still
  // refers to it.
  root().RemoveChild(*root().GetChild("label").get());
  RunFrames(1);
  EXPECT_TRUE(weak.expired());
  // The handle turned null without the script calling Dispose, and using it raises the same error
  // as after an explicit one.
  EXPECT_EQ(Eval("return label:IsNull()"), "true");
  EXPECT_THAT(ErrorOf("label.text = 'x'"),
              ::testing::HasSubstr("attempt to use a disposed UiTextField"));
}

TEST_F(UiObjectLuaTest, PlacementAndLookProperties) {
  Exec(R"(
    ok.x = 10; ok.y = 20
    ok:SetSize(30, 40)
    ok:SetPivot(0.5, 0.5, true)
    ok:SetScale(2, 3)
    ok.rotation = 45
    ok.alpha = 1.5
    ok.visible = false; ok.touchable = false; ok.draggable = true
    ok.sortingOrder = 7
    ok.name = "renamed"
    ok.data = {gold = 5})");
  // The first cases read back what was set above: alpha 1.5 is cut to 1.0, and the scales 2 and 3
  // are folded into one number, 2 * 10 + 3 = 23. The later cases change the button and depend on
  // their order. Pivot, scale and rotation are reset so that conversion is a plain offset by the
  // position (10, 20): the root point (110, 120) becomes (100, 100), and the local point (5, 5)
  // becomes (15, 25).
  const Case cases[] = {
      {"position", "return ok.position", "(10.00, 20.00)"},
      {"size", "return ok.width .. 'x' .. ok.height", "30.0x40.0"},
      {"pivot", "return ok.pivotX .. ',' .. ok.pivotY .. ',' .. tostring(ok.pivotAsAnchor)",
       "0.5,0.5,true"},
      {"scale", "return ok.scaleX * 10 + ok.scaleY", "23.0"},
      {"rotation", "return ok.rotation", "45.0"},
      {"alpha clamped", "return ok.alpha", "1.0"},
      {"flags", "return tostring(ok.visible) .. tostring(ok.touchable) .. tostring(ok.draggable)",
       "falsefalsetrue"},
      {"sorting order", "return ok.sortingOrder", "7"},
      {"name", "return main:GetChild('renamed') == ok", "true"},
      {"data", "return ok.data.gold", "5"},
      {"vector setters",
       "ok.position = Vector2(1, 2); ok.size = Vector2(3, 4) "
       "return ok.x + ok.y + ok.width + ok.height",
       "10.0"},
      {"root to local",
       "ok:SetPivot(0, 0); ok:SetScale(1, 1); ok.rotation = 0; "
       "ok:SetPosition(10, 20) return ok:RootToLocal(110, 120)",
       "(100.00, 100.00)"},
      {"local to root", "return ok:LocalToRoot(5, 5)", "(15.00, 25.00)"},
  };
  ExpectCases(cases);
}

TEST_F(UiObjectLuaTest, ListenersByEventNameGetAnEventObject) {
  // The listeners write to one list, so its order shows the order of the calls. The function
  // onClick is kept as a global because a later step removes it by passing the same function.
  Exec(R"(
    seen = {}
    function onClick(e)
      seen[#seen + 1] = e.type .. ' ' .. e.sender.name .. ' ' .. e.target.name .. ' ' ..
                        e.touchId .. ' ' .. tostring(e.position)
    end
    ok:AddEventListener('click', onClick)
    main:AddEventListener('click', function(e) seen[#seen + 1] = 'main ' .. e.sender.name end)
    ok:AddEventListener('touchBegin', function(e) seen[#seen + 1] = 'begin' end))");
  // One tap fires touchBegin and then click. The click reaches ok first and then its parent, where
  // sender is the object whose listener is running, hence 'main Main'.
  Tap(3, 150, 130);
  EXPECT_EQ(Eval("return table.concat(seen, '|')"),
            "begin|click ok ok 3 (150.00, 130.00)|main Main");

  // Removing onClick leaves the touchBegin listener in place. StopPropagation keeps the click from
  // going up to main, so its listener adds nothing.
  Exec(R"(
    seen = {}
    ok:RemoveEventListener('click', onClick)
    ok:AddEventListener('click', function(e) e:StopPropagation(); seen[#seen + 1] = 'stop' end))");
  Tap(3, 150, 130);
  EXPECT_EQ(Eval("return table.concat(seen, '|')"), "begin|stop");

  // SetEventListener replaces the click listeners already there, including the one that stopped
  // propagation, so main hears the click again. Clearing by name takes away touchBegin alone.
  Exec(R"(
    seen = {}
    ok:SetEventListener('click', function() seen[#seen + 1] = 'only' end)
    ok:ClearEventListeners('touchBegin'))");
  Tap(3, 150, 130);
  EXPECT_EQ(Eval("return table.concat(seen, '|')"), "only|main Main");
  EXPECT_EQ(Eval("return tostring(ok:HasEventListener('click')) .. "
                 "tostring(ok:HasEventListener('touchBegin'))"),
            "truefalse");

  // Without a name, the listeners of all events on ok are cleared; those of its parent are
  // untouched and still hear the tap.
  Exec("seen = {}; ok:ClearEventListeners()");
  Tap(3, 150, 130);
  EXPECT_EQ(Eval("return table.concat(seen, '|')"), "main Main");
}

TEST_F(UiObjectLuaTest, EventsOfTheScriptsOwnAndAFailingListener) {
  // AddEventListener returns an id that removes the listener just as the function itself would,
  // which is the way to remove one written inline. The second argument of DispatchEvent arrives as
  // e.data.
  Exec(R"(
    got = nil
    local id = ok:AddEventListener('onMove', function(e) got = e.data end)
    ok:DispatchEvent('onMove', 42)
    first = got
    ok:RemoveEventListener('onMove', id)
    ok:DispatchEvent('onMove', 7)
    ok:AddEventListener('click', function() error('boom') end)
    ok:AddEventListener('click', function() after = true end))");
  EXPECT_EQ(Eval("return first"), "42");
  // Still 42: the event carrying 7 was sent after the listener was removed.
  EXPECT_EQ(Eval("return got"), "42");
  Tap(0, 150, 130);
  // The error is logged and the next listener still runs.
  EXPECT_TRUE(Logged("UI event listener for click"));
  // The log must hold the script's own message as well as the event's name.
  EXPECT_TRUE(Logged("boom"));
  EXPECT_EQ(Eval("return after"), "true");
}

TEST_F(UiObjectLuaTest, FocusFullScreenAndDisposeFromScripts) {
  Exec("ok:RequestFocus(); main:MakeFullScreen()");
  // The full-screen size is that of the test stage, 1280 by 720.
  const Case cases[] = {
      {"focus", "return UiRoot.inst.focus == ok", "true"},
      {"full screen", "return main.width .. 'x' .. main.height", "1280.0x720.0"},
  };
  ExpectCases(cases);
  Exec("ok:Dispose()");
  // Disposing the focused object must clear the focus, so scripts read nil instead of a dead
  // handle.
  EXPECT_EQ(Eval("return UiRoot.inst.focus"), "nil");
}

}  // namespace
}  // namespace hearth::lua::uikit::testing
