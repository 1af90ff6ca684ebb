/*
 * Tests the UI container: who owns a child, in what order children stand and what disposal does to
 * them, then controllers, transitions, native objects and a few leaf widgets. A parent owns its
 * children, while handles only watch them and go dead on disposal. The largest test applies
 * thousands of random operations to a container and a plain vector side by side and compares the
 * two.
 */
#include "uikit/ui_component.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "uikit/ui_button.h"
#include "uikit/ui_progress_bar.h"
#include "uikit/ui_text_field.h"

namespace hearth::uikit {
namespace {

std::shared_ptr<UiObject> Named(const std::string& name) {
  auto object = std::make_shared<UiObject>();
  object->set_name(name);
  return object;
}

TEST(UiComponentTest, DisposingATreeNullsEveryHandle) {
  auto root = std::make_shared<UiComponent>();
  auto panel = std::make_shared<UiComponent>();
  UiHandle<UiObject> panel_handle = root->AddChild(panel);
  UiHandle<UiObject> leaf = panel->AddChild(Named("leaf"));
  panel.reset();  // the root is now the only owner
  ASSERT_TRUE(panel_handle.alive());
  ASSERT_TRUE(leaf.alive());

  // Disposing the panel takes its leaf along and also removes the panel from the root, with no
  // call on the root itself.
  panel_handle.get()->Dispose();
  EXPECT_FALSE(panel_handle.alive());
  EXPECT_FALSE(leaf.alive());
  EXPECT_EQ(root->child_count(), 0);
  EXPECT_EQ(panel_handle.weak().lock(), nullptr);  // released, not merely flagged
}

TEST(UiComponentTest, RemoveWithoutDisposeHandsTheChildBack) {
  auto root = std::make_shared<UiComponent>();
  auto other = std::make_shared<UiComponent>();
  UiHandle<UiObject> child = root->AddChild(Named("a"));
  // Without the dispose flag the caller receives ownership, so the child lives on with no parent
  // while taken is held.
  auto taken = root->RemoveChild(*child.get());
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(taken->parent(), nullptr);
  EXPECT_TRUE(child.alive());
  other->AddChild(taken);
  taken.reset();
  EXPECT_EQ(child.get()->parent(), other.get());

  // With true the child is disposed instead of handed back, so null is the normal result here. A
  // bad index gives null as well.
  EXPECT_EQ(other->RemoveChildAt(0, true), nullptr);
  EXPECT_FALSE(child.alive());
  EXPECT_EQ(root->RemoveChildAt(5), nullptr);
}

TEST(UiComponentTest, AddingToAnotherContainerMovesTheChild) {
  auto first = std::make_shared<UiComponent>();
  auto second = std::make_shared<UiComponent>();
  auto child = Named("c");
  first->AddChild(child);
  second->AddChild(child);
  EXPECT_EQ(first->child_count(), 0);
  EXPECT_EQ(second->child_count(), 1);
  EXPECT_EQ(child->parent(), second.get());
}

// Either add would close a loop of parents. Both are refused with a dead handle, and outer stays
// without a parent.
TEST(UiComponentTest, ContainerCannotBecomeItsOwnDescendant) {
  auto outer = std::make_shared<UiComponent>();
  auto inner = std::make_shared<UiComponent>();
  outer->AddChild(inner);
  EXPECT_FALSE(inner->AddChild(outer).alive());
  EXPECT_FALSE(outer->AddChild(outer).alive());
  EXPECT_EQ(outer->parent(), nullptr);
}

TEST(UiComponentTest, ChildOrderAndLookup) {
  auto root = std::make_shared<UiComponent>();
  root->AddChild(Named("a"));
  root->AddChild(Named("c"));
  root->AddChildAt(Named("b"), 1);
  // Insert positions are clamped: -3 means the front and 99 the end. Reading with a bad index
  // gives a dead handle instead.
  root->AddChildAt(Named("first"), -3);
  root->AddChildAt(Named("last"), 99);
  std::string order;
  for (int i = 0; i < root->child_count(); ++i) order += root->GetChildAt(i).get()->name() + " ";
  EXPECT_EQ(order, "first a b c last ");
  EXPECT_EQ(root->GetChildIndex(*root->GetChild("c").get()), 3);
  EXPECT_FALSE(root->GetChild("missing").alive());
  EXPECT_FALSE(root->GetChildAt(-1).alive());
  EXPECT_FALSE(root->GetChildAt(5).alive());

  EXPECT_TRUE(root->SetChildIndex(*root->GetChild("last").get(), 0));
  EXPECT_EQ(root->GetChildAt(0).get()->name(), "last");
}

// Children moved to the top out of the middle leave empty slots behind; every kind of access
// must still see the plain child order. A seeded mix of operations runs against a vector.
std::string ChildNames(const UiComponent& component) {
  std::string names;
  for (int i = 0; i < component.child_count(); ++i) {
    names += component.GetChildAt(i).get()->name() + " ";
  }
  return names;
}

std::string ModelNames(const std::vector<std::shared_ptr<UiObject>>& model) {
  std::string names;
  for (const auto& child : model) names += child->name() + " ";
  return names;
}

// model mirrors the container's order and outside holds the children not in it, so each of the 40
// is in exactly one of them between steps.
TEST(UiComponentTest, ChildOrderStaysExactThroughMovesRemovalsAndInserts) {
  auto root = std::make_shared<UiComponent>();
  std::vector<std::shared_ptr<UiObject>> model;
  std::vector<std::shared_ptr<UiObject>> outside;
  for (int i = 0; i < 40; ++i) outside.push_back(Named("w" + std::to_string(i)));
  unsigned seed = 12345;
  // A fixed seed gives the same run each time, so a failing step can be repeated. The unsigned
  // product wraps by definition, and the shift drops the low bits, which repeat soonest in such a
  // generator.
  const auto next = [&seed](std::size_t bound) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<std::size_t>((seed >> 8) % bound);
  };
  for (int step = 0; step < 4000; ++step) {
    const std::size_t kind = next(10);
    // An empty model also leads here, as the other branches need a child to pick. With nothing
    // outside, kinds 0 to 2 fall through to the reopen branch.
    if ((kind < 3 || model.empty()) && !outside.empty()) {  // a new child on top
      const std::size_t pick = next(outside.size());
      root->AddChild(outside[pick]);
      model.push_back(outside[pick]);
      outside.erase(outside.begin() + static_cast<std::ptrdiff_t>(pick));
    } else if (kind < 6 && !model.empty()) {  // a child already there back on top (a reopen)
      const std::size_t pick = next(model.size());
      auto child = model[pick];
      // Adding a child already present moves it to the end without a second entry: adding b to a b
      // c gives a c b.
      root->AddChild(child);
      model.erase(model.begin() + static_cast<std::ptrdiff_t>(pick));
      model.push_back(child);
    } else if (kind == 6 && !model.empty()) {
      const std::size_t pick = next(model.size());
      ASSERT_EQ(root->RemoveChild(*model[pick]), model[pick]);
      outside.push_back(model[pick]);
      model.erase(model.begin() + static_cast<std::ptrdiff_t>(pick));
    } else if (kind == 7 && !model.empty()) {
      const std::size_t pick = next(model.size());
      ASSERT_EQ(root->RemoveChildAt(static_cast<int>(pick)), model[pick]);
      outside.push_back(model[pick]);
      model.erase(model.begin() + static_cast<std::ptrdiff_t>(pick));
    } else if (kind == 8 && !model.empty()) {
      const std::size_t pick = next(model.size());
      const std::size_t to = next(model.size());
      auto child = model[pick];
      // The target index counts positions after the child is taken out, hence erase before insert
      // in the model. In a b c, moving a to 2 gives b c a.
      ASSERT_TRUE(root->SetChildIndex(*child, static_cast<int>(to)));
      model.erase(model.begin() + static_cast<std::ptrdiff_t>(pick));
      model.insert(model.begin() + static_cast<std::ptrdiff_t>(to), child);
    } else if (!model.empty()) {  // into the middle, from inside or outside
      const std::size_t pick = next(model.size());
      const std::size_t at = next(model.size());
      auto child = model[pick];
      root->AddChildAt(child, static_cast<int>(at));
      model.erase(model.begin() + static_cast<std::ptrdiff_t>(pick));
      // The pick is already in the container, so this is a move too. at can equal the shortened
      // size, which means the end.
      model.insert(model.begin() + static_cast<std::ptrdiff_t>(std::min(at, model.size())), child);
    }
    ASSERT_EQ(root->child_count(), static_cast<int>(model.size())) << "step " << step;
    // Full reads happen on every seventh step only, so several changes can pile up in between.
    if (step % 7 == 0) {
      // Read without index access first: the draw order and the lookups by name.
      std::string drawn;
      for (const auto& child : root->DrawOrder()) drawn += child->name() + " ";
      ASSERT_EQ(drawn, ModelNames(model)) << "step " << step;
      for (const auto& child : model) {
        ASSERT_EQ(root->GetChild(child->name()).get(), child);
        ASSERT_EQ(child->parent(), root.get());
      }
      ASSERT_EQ(ChildNames(*root), ModelNames(model)) << "step " << step;
      for (std::size_t i = 0; i < model.size(); ++i) {
        ASSERT_EQ(root->GetChildIndex(*model[i]), static_cast<int>(i));
      }
    }
  }
  for (const auto& child : outside) {
    EXPECT_EQ(child->parent(), nullptr);
    EXPECT_EQ(root->GetChildIndex(*child), -1);
    EXPECT_EQ(root->RemoveChild(*child), nullptr);
  }
}

TEST(UiComponentTest, AWindowMovedToTheTopOverHiddenOnesKeepsHitsDisposalAndOrder) {
  auto root = std::make_shared<UiComponent>();
  root->set_size({100, 100});
  std::vector<UiHandle<UiObject>> windows;
  for (int i = 0; i < 6; ++i) {
    auto window = Named("w" + std::to_string(i));
    window->set_size({100, 100});
    // Only w0 is visible, so it is the one valid hit although all six windows cover the point.
    window->set_visible(i == 0);
    windows.push_back(root->AddChild(window));
  }
  // The visible one back on top leaves a slot where it was; the touch still finds it.
  root->AddChild(windows[0].get());
  EXPECT_EQ(ChildNames(*root), "w1 w2 w3 w4 w5 w0 ");
  EXPECT_EQ(root->HitTest({50, 50}), windows[0].get());
  // Disposing a child in the middle, and then the container, leave nothing behind.
  windows[2].get()->Dispose();
  EXPECT_EQ(root->child_count(), 5);
  EXPECT_EQ(root->GetChild("w2").get(), nullptr);
  EXPECT_EQ(ChildNames(*root), "w1 w3 w4 w5 w0 ");
  // Moves w3 from the middle to the top, so the container is disposed right after such a move.
  root->AddChild(windows[3].get());
  root->Dispose();
  EXPECT_EQ(root->child_count(), 0);
  for (const auto& window : windows) EXPECT_FALSE(window.alive());
}

TEST(UiComponentTest, DrawOrderSortsBySortingOrderKeepingChildOrderForTies) {
  auto root = std::make_shared<UiComponent>();
  root->AddChild(Named("a"));
  auto top = Named("top");
  // A higher sorting order draws later, so top comes last though b was added after it.
  top->set_sorting_order(5);
  root->AddChild(top);
  root->AddChild(Named("b"));
  std::string order;
  for (const auto& child : root->DrawOrder()) order += child->name() + " ";
  EXPECT_EQ(order, "a b top ");
}

TEST(UiComponentTest, ControllersSelectPagesByIndexAndName) {
  UiComponent component;
  auto& tabs = component.AddController("tabs", {"bag", "shop", "mail"});
  int changes = 0;
  // Of the three selections tried below, only mail takes effect. The refused ones return false,
  // keep the page and do not call the listener, so the count ends at 1.
  tabs.OnChanged([&](const UiController&) { ++changes; });
  EXPECT_EQ(tabs.selected_page(), "bag");
  EXPECT_TRUE(component.GetController("tabs")->SetSelectedPage("mail"));
  EXPECT_EQ(tabs.selected_index(), 2);
  EXPECT_FALSE(tabs.SetSelectedIndex(3));
  EXPECT_FALSE(tabs.SetSelectedPage("nothing"));
  EXPECT_EQ(tabs.selected_page(), "mail");
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(component.GetController("other"), nullptr);
  EXPECT_EQ(component.AddController("empty", {}).selected_index(), -1);
}

TEST(UiComponentTest, TransitionsPlayCompleteAndStop) {
  auto root = std::make_shared<UiComponent>();
  auto child = std::make_shared<UiComponent>();
  root->AddChild(child);
  auto& fade = child->AddTransition("fade", 1.0f);
  int completed = 0;
  fade.Play([&] { ++completed; });
  // Time given to the root reaches the child's transition. 0.5 s of 1.0 s leaves it playing, and
  // 0.6 s more passes the end and runs the callback once.
  root->AdvanceTransitions(0.5f);
  EXPECT_TRUE(fade.playing());
  root->AdvanceTransitions(0.6f);
  EXPECT_FALSE(fade.playing());
  EXPECT_EQ(completed, 1);

  fade.Play([&] { ++completed; });
  // false stops without running the callback. The plain Stop() further down does run it, taking
  // completed from 1 to 2.
  fade.Stop(false);
  EXPECT_FALSE(fade.playing());
  EXPECT_EQ(completed, 1);
  fade.Play([&] { ++completed; });
  fade.Stop();
  EXPECT_EQ(completed, 2);
  EXPECT_EQ(child->GetTransition("missing"), nullptr);
}

// Counts its destruction in an int that belongs to the test, so the int has to outlive the holder.
struct Holder : NativeObject {
  explicit Holder(int* destroyed) : destroyed(destroyed) {}
  ~Holder() override { ++*destroyed; }
  int* destroyed;
};

TEST(UiComponentTest, NativeObjectsAreHandedBackOrReleasedOnDispose) {
  int destroyed = 0;
  auto component = std::make_shared<UiComponent>();
  component->AddNativeObject(std::make_shared<Holder>(&destroyed));
  component->AddNativeObject(std::make_shared<Holder>(&destroyed));
  // Ownership moves to the caller, so disposing the component cannot destroy this holder. That
  // happens at first.reset().
  auto first = component->RemoveNativeObjectAt(0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(component->RemoveNativeObjectAt(3), nullptr);
  EXPECT_EQ(component->native_objects().size(), 1u);
  component->Dispose();
  EXPECT_EQ(destroyed, 1);  // the one still inside
  first.reset();
  EXPECT_EQ(destroyed, 2);
}

TEST(UiComponentTest, LeafObjectsKeepTheirState) {
  auto button = std::make_shared<UiButton>();
  button->set_title("OK");
  button->set_toggle_on_click(true);
  bool seen_selected = false;
  // The toggle happens before click listeners run, so a listener already sees the new state.
  button->OnClick([&](UiEvent&) { seen_selected = button->selected(); });
  UiEvent click;
  click.type = std::string(kEventClick);
  button->Dispatch(click);
  EXPECT_TRUE(seen_selected);
  EXPECT_EQ(button->title(), "OK");
  // Replacing or clearing the click listeners leaves the toggle in place.
  button->SetListener(kEventClick, [&](UiEvent&) { seen_selected = button->selected(); });
  button->Dispatch(click);
  // The second click switched the button off. A third switches it on again even with all listeners
  // cleared.
  EXPECT_FALSE(seen_selected);
  button->ClearAllListeners();
  button->Dispatch(click);
  EXPECT_TRUE(button->selected());

  UiProgressBar bar;
  bar.set_max(200);
  bar.set_value(50);
  EXPECT_DOUBLE_EQ(bar.ratio(), 0.25);
  // Above the maximum the ratio stops at 1, and a maximum of 0 gives 0 instead of a division by
  // zero.
  bar.set_value(500);
  EXPECT_DOUBLE_EQ(bar.ratio(), 1.0);
  bar.set_max(0);
  EXPECT_DOUBLE_EQ(bar.ratio(), 0.0);

  UiTextField text;
  // format() reaches the stored format, so the stroke is set in place and survives a new text.
  text.format().stroke_width = 2;
  text.set_text("hi");
  EXPECT_EQ(text.format().stroke_width, 2);
  EXPECT_EQ(text.text(), "hi");
}

}  // namespace
}  // namespace hearth::uikit
