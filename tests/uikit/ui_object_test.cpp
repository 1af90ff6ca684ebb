/*
 * Checks the base behaviour of UiObject: its listeners, the bubbling of events to parents, the
 * conversion between parent and local coordinates, and the range of alpha. Objects stand alone or
 * in small trees without a root, so events are sent by calling Dispatch, which serves one object,
 * or Bubble, which also walks up the parents.
 */
#include "uikit/ui_object.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "uikit/ui_component.h"

namespace hearth::uikit {
namespace {

UiEvent MakeEvent(std::string type) {
  UiEvent event;
  event.type = std::move(type);
  return event;
}

TEST(UiObjectTest, ListenersAddSetRemoveClear) {
  auto object = std::make_shared<UiObject>();
  std::vector<std::string> calls;
  auto first = object->AddListener("onClick", [&](UiEvent&) { calls.push_back("first"); });
  object->AddListener("onClick", [&](UiEvent&) { calls.push_back("second"); });
  object->AddListener("onOther", [&](UiEvent&) { calls.push_back("other"); });
  auto click = MakeEvent("onClick");
  object->Dispatch(click);
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));

  calls.clear();
  // The id returned by AddListener selects the one listener to remove. A second removal with the
  // same id finds nothing and returns false.
  EXPECT_TRUE(object->RemoveListener("onClick", first));
  EXPECT_FALSE(object->RemoveListener("onClick", first));
  object->Dispatch(click);
  EXPECT_EQ(calls, (std::vector<std::string>{"second"}));

  calls.clear();
  // SetListener replaces whatever the event type had, so the second listener is gone as well.
  object->SetListener("onClick", [&](UiEvent&) { calls.push_back("set"); });
  object->Dispatch(click);
  EXPECT_EQ(calls, (std::vector<std::string>{"set"}));

  object->ClearListeners("onClick");
  EXPECT_FALSE(object->HasListener("onClick"));
  EXPECT_TRUE(object->HasListener("onOther"));
  object->ClearAllListeners();
  EXPECT_EQ(object->ListenerCount("onOther"), 0u);
}

TEST(UiObjectTest, ListenerMayChangeListenersAndDisposeDuringDispatch) {
  auto parent = std::make_shared<UiComponent>();
  auto child = std::make_shared<UiObject>();
  parent->AddChild(child);
  UiHandle<UiObject> handle = child;
  int later = 0;
  // The callback reaches the child through the handle, so it does not keep the child alive itself.
  child->AddListener("onClick", [&](UiEvent&) {
    handle.get()->ClearAllListeners();
    handle.get()->Dispose();
  });
  child->AddListener("onClick", [&](UiEvent&) { ++later; });
  child.reset();
  auto event = MakeEvent("onClick");
  // After the reset the parent owns the child, and Dispose removes it from the parent. The
  // temporary shared pointer from lock() keeps the object in memory until Dispatch returns.
  handle.weak().lock()->Dispatch(event);
  EXPECT_EQ(later, 0);
  EXPECT_FALSE(handle.alive());
  EXPECT_EQ(parent->child_count(), 0);
}

TEST(UiObjectTest, BubbleStopsWhereAListenerSaysSo) {
  auto top = std::make_shared<UiComponent>();
  auto middle = std::make_shared<UiComponent>();
  auto leaf = std::make_shared<UiObject>();
  top->AddChild(middle);
  middle->AddChild(leaf);
  std::vector<std::string> seen;
  leaf->AddListener("e", [&](UiEvent&) { seen.push_back("leaf"); });
  middle->AddListener("e", [&](UiEvent& event) {
    seen.push_back("middle");
    // The target stays the leaf all the way up, while the sender is the object whose listener is
    // running.
    EXPECT_EQ(event.target.lock(), leaf);
    EXPECT_EQ(event.sender.lock(), middle);
    event.StopPropagation();
  });
  top->AddListener("e", [&](UiEvent&) { seen.push_back("top"); });
  auto event = MakeEvent("e");
  event.target = leaf;
  leaf->Bubble(event);
  EXPECT_EQ(seen, (std::vector<std::string>{"leaf", "middle"}));
}

struct TransformCase {
  const char* label;
  Point position, size, pivot;
  bool anchor;
  Point scale;
  float rotation;
  Point parent_point, expected_local;
};

TEST(UiObjectTest, ParentToLocalHonoursPivotScaleAndRotation) {
  // As an anchor, the pivot is what the position places: with size 100 and pivot 0.5, position 100
  // puts the top left at 50, so parent point 100 is local 50. Otherwise the position places the
  // unscaled top left, and the pivot is just the fixed point of scaling and rotation. Rotating by
  // 90 takes local (30, 10) to (-10, 30).
  const TransformCase cases[] = {
      {"plain", {10, 20}, {100, 50}, {0, 0}, false, {1, 1}, 0, {15, 25}, {5, 5}},
      {"pivot as anchor",
       {100, 100},
       {100, 100},
       {0.5f, 0.5f},
       true,
       {1, 1},
       0,
       {100, 100},
       {50, 50}},
      {"pivot not anchor", {0, 0}, {100, 100}, {0.5f, 0.5f}, false, {2, 2}, 0, {50, 50}, {50, 50}},
      {"scaled", {0, 0}, {100, 100}, {0, 0}, false, {2, 2}, 0, {40, 20}, {20, 10}},
      {"rotated 90", {0, 0}, {100, 100}, {0, 0}, false, {1, 1}, 90, {-10, 30}, {30, 10}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    UiObject object;
    object.set_position(c.position);
    object.set_size(c.size);
    object.set_pivot(c.pivot, c.anchor);
    object.set_scale(c.scale);
    object.set_rotation(c.rotation);
    Point local = object.ParentToLocal(c.parent_point);
    EXPECT_NEAR(local.x, c.expected_local.x, 1e-3);
    EXPECT_NEAR(local.y, c.expected_local.y, 1e-3);
    // The way back must undo the conversion, so each row checks both directions.
    Point back = object.LocalToParent(local);
    EXPECT_NEAR(back.x, c.parent_point.x, 1e-3);
    EXPECT_NEAR(back.y, c.parent_point.y, 1e-3);
  }
}

TEST(UiObjectTest, AlphaIsKeptInRange) {
  UiObject object;
  object.set_alpha(2);
  EXPECT_EQ(object.alpha(), 1);
  object.set_alpha(-1);
  EXPECT_EQ(object.alpha(), 0);
}

}  // namespace
}  // namespace hearth::uikit
