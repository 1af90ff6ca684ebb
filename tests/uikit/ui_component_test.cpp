#include "uikit/ui_component.h"

#include <gtest/gtest.h>

#include <string>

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
  auto taken = root->RemoveChild(*child.get());
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(taken->parent(), nullptr);
  EXPECT_TRUE(child.alive());
  other->AddChild(taken);
  taken.reset();
  EXPECT_EQ(child.get()->parent(), other.get());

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

TEST(UiComponentTest, DrawOrderSortsBySortingOrderKeepingChildOrderForTies) {
  auto root = std::make_shared<UiComponent>();
  root->AddChild(Named("a"));
  auto top = Named("top");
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
  root->AdvanceTransitions(0.5f);
  EXPECT_TRUE(fade.playing());
  root->AdvanceTransitions(0.6f);
  EXPECT_FALSE(fade.playing());
  EXPECT_EQ(completed, 1);

  fade.Play([&] { ++completed; });
  fade.Stop(false);
  EXPECT_FALSE(fade.playing());
  EXPECT_EQ(completed, 1);
  fade.Play([&] { ++completed; });
  fade.Stop();
  EXPECT_EQ(completed, 2);
  EXPECT_EQ(child->GetTransition("missing"), nullptr);
}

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
  button->OnClick([&](UiEvent&) { seen_selected = button->selected(); });
  UiEvent click;
  click.type = std::string(kEventClick);
  button->Dispatch(click);
  EXPECT_TRUE(seen_selected);
  EXPECT_EQ(button->title(), "OK");
  // Replacing or clearing the click listeners leaves the toggle in place.
  button->SetListener(kEventClick, [&](UiEvent&) { seen_selected = button->selected(); });
  button->Dispatch(click);
  EXPECT_FALSE(seen_selected);
  button->ClearAllListeners();
  button->Dispatch(click);
  EXPECT_TRUE(button->selected());

  UiProgressBar bar;
  bar.set_max(200);
  bar.set_value(50);
  EXPECT_DOUBLE_EQ(bar.ratio(), 0.25);
  bar.set_value(500);
  EXPECT_DOUBLE_EQ(bar.ratio(), 1.0);
  bar.set_max(0);
  EXPECT_DOUBLE_EQ(bar.ratio(), 0.0);

  UiTextField text;
  text.format().stroke_width = 2;
  text.set_text("hi");
  EXPECT_EQ(text.format().stroke_width, 2);
  EXPECT_EQ(text.text(), "hi");
}

}  // namespace
}  // namespace hearth::uikit
