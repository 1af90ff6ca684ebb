// Containers from scripts: children by name and index, moving children between containers,
// controllers, transitions and native objects.
#include <gtest/gtest.h>

#include "lua/uikit/uikit_fixture.h"

namespace hearth::lua::uikit::testing {
namespace {

// Puts Main on the root and keeps its last child, panel, at hand as a second container to move
// children into and out of.
class UiComponentLuaTest : public UikitTest {
 protected:
  UiComponentLuaTest() {
    Exec(R"(
      main = UiPackageRegistry.inst:CreateObject("Hud", "Main")
      UiRoot.inst:AddChild(main)
      panel = main:GetChild("panel"))");
  }
};

TEST_F(UiComponentLuaTest, ChildrenByNameAndIndex) {
  // The order matters, as each case works on the tree the previous ones left. Index 99 is clamped,
  // so late goes to the end. Adding inner to main takes it out of panel, leaving 0 children there,
  // and the later RemoveChildAt(0) gets that same inner back. Adding main to panel, its own
  // descendant, would close a cycle and returns nil.
  const Case cases[] = {
      {"count", "return main.numChildren", "7"},
      {"first", "return main:GetChildAt(0).name", "ok"},
      {"index", "return main:GetChildIndex(panel)", "6"},
      {"not a child", "return main:GetChildIndex(panel:GetChild('inner'))", "-1"},
      {"move to the front", "main:SetChildIndex(panel, 0) return main:GetChildAt(0).name", "panel"},
      {"add at a clamped index",
       "local c = UiComponent(); c.name = 'late'; main:AddChildAt(c, 99) "
       "return main:GetChildAt(main.numChildren - 1).name",
       "late"},
      {"a child moves from its old container",
       "local inner = panel:GetChild('inner'); main:AddChildAt(inner, 0) "
       "return panel.numChildren .. ' ' .. main:GetChildAt(0).name",
       "0 inner"},
      {"no cycles", "return panel:AddChild(main)", "nil"},
      {"remove at an index", "return main:RemoveChildAt(0).name", "inner"},
      {"remove at a bad index", "return main:RemoveChildAt(50)", "nil"},
  };
  ExpectCases(cases);
}

TEST_F(UiComponentLuaTest, RemovedChildrenLiveOnForTheScriptUnlessDisposed) {
  // The second argument of RemoveChild disposes the child along with removing it. RemoveChildren
  // without an argument only detaches, so kept must outlive the collection and the two frames that
  // follow.
  Exec(R"(
    kept = main:GetChild('ok'); label = main:GetChild('label')
    main:RemoveChild(label, true)
    main:RemoveChildren()
    collectgarbage())");
  RunFrames(2);
  const Case cases[] = {
      {"disposed with the call", "return label:IsNull()", "true"},
      {"kept for the script", "return kept:IsNull()", "false"},
      {"empty", "return main.numChildren", "0"},
      {"reusable", "panel:AddChild(kept) return kept.parent == panel", "true"},
  };
  ExpectCases(cases);
  // Here bar is the same button as kept, fetched again from its new container. Passing true
  // disposes the children as well as removing them.
  Exec("bar = panel:GetChild('ok'); panel:RemoveChildren(true)");
  EXPECT_EQ(Eval("return bar:IsNull()"), "true");
}

TEST_F(UiComponentLuaTest, ControllersSwitchPagesAndTellListeners) {
  Exec(R"(
    c1 = main:GetController('c1')
    changes = 0
    c1:OnChanged(function() changes = changes + 1 end))");
  // The cases walk one controller through its two pages, 'loading' at 0 and 'box' at 1. Index 5
  // leaves it on 1 and an unknown page leaves it on 0. The listener therefore hears two changes: 0
  // to 1 by index, then 1 to 0 by page name.
  const Case cases[] = {
      {"name", "return c1.name", "c1"},
      {"page count", "return c1.pageCount", "2"},
      {"starts at 0", "return c1.selectedIndex", "0"},
      {"by index", "c1.selectedIndex = 1 return c1.selectedPage", "box"},
      {"out of range", "c1.selectedIndex = 5 return c1.selectedIndex", "1"},
      {"by page", "c1.selectedPage = 'loading' return c1.selectedIndex", "0"},
      {"unknown page", "c1.selectedPage = 'nope' return c1.selectedIndex", "0"},
      {"page name", "return c1:GetPageName(1)", "box"},
      {"bad page name", "return c1:GetPageName(2)", "nil"},
      {"changes heard", "return changes", "2"},
      {"by position", "return main:GetControllerAt(0) == c1", "true"},
      {"counts", "return main.numControllers .. ' ' .. main.numTransitions", "1 1"},
      {"missing", "return main:GetController('c9')", "nil"},
  };
  ExpectCases(cases);
}

TEST_F(UiComponentLuaTest, TransitionsPlayOnTheStagesTimeAndStop) {
  Exec(R"(
    show = main:GetTransition('show')
    done = 0
    show:Play(function() done = done + 1 end))");
  EXPECT_EQ(Eval("return show.playing"), "true");
  RunFrames(4);  // 0.4 of 0.5 s
  EXPECT_EQ(Eval("return done"), "0");
  // The fifth frame of 0.1 s reaches the full 0.5 s, which stops the transition and calls the
  // function given to Play once.
  RunFrames(1);
  EXPECT_EQ(Eval("return tostring(show.playing) .. done"), "false1");

  // Stop(false) ends playback without calling the completion function, so done stays at 1. Stop
  // without an argument does call it, adding 10 to reach 11. The different step makes it clear
  // which Play the call came from.
  Exec("show:Play(function() done = done + 10 end); show:Stop(false)");
  EXPECT_EQ(Eval("return done"), "1");
  Exec("show:Play(function() done = done + 10 end); show:Stop()");
  EXPECT_EQ(Eval("return done"), "11");
  EXPECT_EQ(Eval("return show.name .. ' ' .. show.duration"), "show 0.5");
}

TEST_F(UiComponentLuaTest, NativeObjectsAndGraphs) {
  // A holder can be added to a component's list of native objects or assigned to a graph, so each
  // way gets its own empty holder.
  Exec(R"(
    holder = UiObjectHolder()
    panel:AddNativeObject(holder)
    graph = main:GetChild('holder')
    graph.nativeObject = UiObjectHolder())");
  // Index 1 is just past the single holder and gives nil, as does the target of a holder that has
  // been given none.
  const Case cases[] = {
      {"count", "return panel.numNativeObjects", "1"},
      {"the same holder", "return panel:GetNativeObjectAt(0) == holder", "true"},
      {"none there", "return panel:GetNativeObjectAt(1)", "nil"},
      {"no target", "return holder.target", "nil"},
      {"a graph shows one", "return graph.nativeObject.target", "nil"},
  };
  ExpectCases(cases);
}

}  // namespace
}  // namespace hearth::lua::uikit::testing
