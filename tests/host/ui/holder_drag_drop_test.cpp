// HolderDragDrop through the real host: the agent, a drag of a holder or of prepared content,
// the drop on the first listening component above the touch, and the cases that start nothing.
#include "host/ui/holder_drag_drop.h"

#include <gtest/gtest.h>

#include "host/ui/ui_helpers_test.h"
#include "uikit/ui_object_holder.h"

namespace hearth {
namespace {

using testing::Snippet;

// Each test drives one agent per engine and checks what a drag does to two things: the payload
// handed to drop listeners and the holder installed as the agent's native object.
class HolderDragDropTest : public testing::UiHelpersTest {
 protected:
  HolderDragDrop& drag() { return HolderDragDrop::inst(*engine_); }
  // A holder wrapping a new scene object, and a handle to that object.
  std::shared_ptr<uikit::UiObjectHolder> Holder(const std::string& name,
                                                engine::Handle<engine::SceneObject>& model) {
    // The handle is the probe for release: it reads null once the scene object is destroyed, so
    // tests can tell a released holder from a kept one without touching a dangling reference.
    engine::SceneObject& object = engine_->CreateObject(name);
    model = engine::Handle<engine::SceneObject>(&object);
    return std::make_shared<uikit::UiObjectHolder>(&object);
  }
};

TEST_F(HolderDragDropTest, TheAgentIsOneUntouchableDraggableGraphAboveEverything) {
  // 2147483647 is the largest 32-bit signed integer, so no sibling can sort above the agent. With
  // pivot 0,0.5 as anchor, its position names the middle of its left edge.
  const Snippet cases[] = {
      {"return tostring(rawequal(HolderDragDrop.inst, HolderDragDrop.inst))", "true"},
      {"return HolderDragDrop.inst.dragAgent.name", "DragDropAgent"},
      {"local a = HolderDragDrop.inst.dragAgent return tostring(a.touchable) .. ' ' .. "
       "tostring(a.draggable) .. ' ' .. a.width .. 'x' .. a.height",
       "false true 100.0x100.0"},
      {"local a = HolderDragDrop.inst.dragAgent return a.pivotX .. ',' .. a.pivotY .. ' ' .. "
       "tostring(a.pivotAsAnchor) .. ' ' .. a.sortingOrder",
       "0.0,0.5 true 2147483647"},
      {"return tostring(HolderDragDrop.inst.dragging)", "false"},
      {"return tostring(HolderDragDrop.inst.dragAgent.parent)", "nil"},
  };
  for (const Snippet& c : cases) EXPECT_EQ(Eval<std::string>(c.code), c.expected) << c.code;
}

TEST_F(HolderDragDropTest, ADropReachesTheFirstListeningComponentAboveTheTouchWithThePayload) {
  // Both bag and its ancestor main listen, so the joined result also proves that the drop stops at
  // the first listener: 'main' would appear after a '|' if it went on.
  Exec(R"(
    drops = {}
    bag = main:GetChild('bag')
    bag:AddEventListener('drop', function(e)
      drops[#drops + 1] = 'bag got ' .. e.data.sword .. ' touch ' .. e.touchId
    end)
    main:AddEventListener('drop', function() drops[#drops + 1] = 'main' end))");
  engine::Handle<engine::SceneObject> model;
  auto holder = Holder("Sword", model);
  // The touch must be down before the drag starts, and under the same id; see the last test for an
  // id that is not.
  Press(2, 100, 500);
  L().SetGlobal("holder", holder);
  Exec("HolderDragDrop.inst:StartDrag(holder, {sword = 'excalibur'}, 2)");
  EXPECT_TRUE(drag().dragging());
  EXPECT_EQ(drag().dragAgent()->native_object(), holder);
  EXPECT_EQ(drag().dragAgent()->position(), (uikit::Point{100, 500}));
  engine_->input().InjectTouch(2, At(610, 305));  // over bag's label: a text field, no listener
  Frames(1);
  EXPECT_EQ(drag().dragAgent()->position(), (uikit::Point{610, 305}));
  // The agent now lies at this very point and sorts above everything, yet the hit is the label,
  // because the agent is untouchable.
  EXPECT_EQ(root().HitTestAt({610, 305})->name(), "label");
  Release(2, 610, 305);
  EXPECT_EQ(Eval<std::string>("return table.concat(drops, '|')"), "bag got excalibur touch 2");
  EXPECT_FALSE(drag().dragging());
  EXPECT_TRUE(model.IsNull());  // the dropped holder's scene object belonged to no entity
  EXPECT_EQ(holder->target(), nullptr);
  // Focus ends on bag, which took the drop, and not on the label under the touch.
  EXPECT_EQ(root().focus().get().get(), Eval<std::shared_ptr<uikit::UiObject>>("return bag").get());
}

TEST_F(HolderDragDropTest, StartDragDuringADragIsIgnoredAndTheNewHolderIsNotInstalled) {
  engine::Handle<engine::SceneObject> first_model, second_model;
  auto first = Holder("First", first_model);
  auto second = Holder("Second", second_model);
  Press(1, 100, 500);
  drag().StartDrag(first, std::string("first"), 1);
  // Same touch, but a drag is already running: the agent keeps the first holder, and the second
  // keeps its own target.
  drag().StartDrag(second, std::string("second"), 1);
  EXPECT_EQ(drag().dragAgent()->native_object(), first);
  EXPECT_EQ(second->target() != nullptr, true);
  Release(1, 100, 500);  // over main: no listener anywhere up the tree, the payload is dropped
  EXPECT_FALSE(drag().dragging());
  Frames(1);
  // The dragged holder's object is released even though nobody took the drop, while the refused
  // holder's object lives on.
  EXPECT_TRUE(first_model.IsNull());
  EXPECT_FALSE(second_model.IsNull());
}

TEST_F(HolderDragDropTest, StartDragExWithoutATouchReleasesTheContentAndStartsNothing) {
  engine::Handle<engine::SceneObject> model;
  auto holder = Holder("Prepared", model);
  drag().dragAgent()->set_native_object(holder);
  // No touch is down and the id is 0, so no drag can begin; the content already placed in the
  // agent is released instead of staying there.
  Exec("HolderDragDrop.inst:StartDragEx('payload', 0)");
  Frames(1);
  EXPECT_FALSE(drag().dragging());
  EXPECT_TRUE(model.IsNull());
  EXPECT_EQ(holder->target(), nullptr);
}

TEST_F(HolderDragDropTest, StartDragExDragsWhatTheCallerPutIntoTheAgent) {
  Exec(R"(
    got = nil
    main:GetChild('other'):AddEventListener('drop', function(e) got = e.data end))");
  Press(3, 300, 200);
  // The agent was given no content here, and the drag and its payload work all the same.
  Exec("HolderDragDrop.inst:StartDragEx('prepared', 3)");
  EXPECT_TRUE(drag().dragging());
  engine_->input().InjectTouch(3, At(50, 450));
  Frames(1);
  Release(3, 50, 450);
  EXPECT_EQ(Eval<std::string>("return got"), "prepared");
}

TEST_F(HolderDragDropTest, CancelEndsTheDragAndKeepsTheContent) {
  engine::Handle<engine::SceneObject> model;
  auto holder = Holder("Kept", model);
  Exec("got = nil; main:GetChild('bag'):AddEventListener('drop', function() got = true end)");
  Press(1, 100, 500);
  drag().StartDrag(holder, std::string("x"), 1);
  Exec("HolderDragDrop.inst:Cancel()");
  EXPECT_FALSE(drag().dragging());
  EXPECT_FALSE(root().dragged().alive());
  // Moving and releasing over bag, which listens, shows that a cancelled drag delivers no later
  // drop.
  engine_->input().InjectTouch(1, At(700, 350));
  Frames(1);
  Release(1, 700, 350);
  EXPECT_EQ(Eval<std::string>("return tostring(got)"), "nil");
  // Unlike a drop, cancelling leaves the holder in the agent and its scene object alive.
  EXPECT_EQ(drag().dragAgent()->native_object(), holder);
  EXPECT_FALSE(model.IsNull());
  drag().Cancel();  // not dragging: nothing
}

TEST_F(HolderDragDropTest, ATouchThatIsNotDownLeavesNoAgentBehind) {
  engine::Handle<engine::SceneObject> model;
  auto holder = Holder("Late", model);
  Press(1, 100, 500);
  drag().StartDrag(holder, std::string("x"), 7);  // another finger than the one down
  EXPECT_FALSE(drag().dragging());
  // This call tests something only because the first left dragging false; during a drag it could
  // be ignored for that reason alone.
  drag().StartDragEx(std::string("y"), 7);
  EXPECT_FALSE(drag().dragging());
  Release(1, 100, 500);
}

}  // namespace
}  // namespace hearth
