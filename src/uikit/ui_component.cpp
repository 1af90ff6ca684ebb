/*
 * Keeps an ordered child list in which removals may leave null slots, and runs hit tests,
 * transitions and disposal over it. Each child stores its own slot number, so it is found without
 * a search as long as that number holds. Reads, moves and removals by index first call CloseSlots,
 * after which slot and child index are the same. Touches and transitions reach the children
 * through DrawOrder, a sorted snapshot that keeps them alive while the caller works through it.
 */
#include "uikit/ui_component.h"

#include <algorithm>
#include <optional>

namespace hearth::uikit {

UiHandle<UiObject> UiComponent::AddChild(std::shared_ptr<UiObject> child) {
  return AddChildAt(std::move(child), child_count());
}

UiHandle<UiObject> UiComponent::AddChildAt(std::shared_ptr<UiObject> child, int index) {
  if (!child || child->disposed() || child.get() == this) return {};
  // A component cannot become a child of its own descendant.
  for (UiComponent* up = this; up != nullptr; up = up->parent()) {
    if (up == child.get()) return {};
  }
  // Detaching comes before the clamp because the old parent may be this very component: re-adding
  // one of its three children at index 3 first leaves two, so the index becomes 2.
  if (child->parent_ != nullptr) child->parent_->Detach(*child);
  index = std::clamp(index, 0, child_count());
  child->parent_ = this;
  UiHandle<UiObject> handle(child);
  if (index == child_count()) {
    // On top: no slot moves, whatever gaps lie below.
    child->slot_ = children_.size();
    children_.push_back(std::move(child));
    return handle;
  }
  // insert and Renumber take the index for a slot number, which holds only once the gaps are gone.
  CloseSlots();
  const auto at = static_cast<std::size_t>(index);
  children_.insert(children_.begin() + index, std::move(child));
  Renumber(at);
  return handle;
}

void UiComponent::Detach(UiObject& child) {
  if (const std::optional<std::size_t> slot = SlotOf(child)) TakeSlot(*slot);
}

std::optional<std::size_t> UiComponent::SlotOf(const UiObject& child) const {
  if (child.parent_ != this) return std::nullopt;
  // The pointer comparison catches a stale slot number, so a wrong one costs a search instead of
  // yielding another child.
  if (child.slot_ < children_.size() && children_[child.slot_].get() == &child) return child.slot_;
  // Not where it was numbered: find it the slow way (never expected).
  auto it = std::find_if(children_.begin(), children_.end(),
                         [&child](const auto& owned) { return owned.get() == &child; });
  if (it == children_.end()) return std::nullopt;
  return static_cast<std::size_t>(it - children_.begin());
}

std::shared_ptr<UiObject> UiComponent::TakeSlot(std::size_t slot) {
  std::shared_ptr<UiObject> child = std::move(children_[slot]);
  child->parent_ = nullptr;
  // Gaps at the end are dropped along with the last child, so a list that is not empty ends in a
  // real child. Taking C out of [A, null, C] leaves [A] and no counted gaps.
  if (slot + 1 == children_.size()) {
    children_.pop_back();
    while (!children_.empty() && children_.back() == nullptr) {
      children_.pop_back();
      --empty_slots_;
    }
  } else {
    // With four slots, two gaps are left alone (4 > 4 is false), while a third closes the list up
    // to its one remaining child.
    ++empty_slots_;
    // Closing up costs the list's length once the gaps are half of it: constant per removal.
    if (empty_slots_ * 2 > children_.size()) CloseSlots();
  }
  return child;
}

void UiComponent::CloseSlots() const {
  if (empty_slots_ == 0) return;
  std::erase(children_, nullptr);
  empty_slots_ = 0;
  Renumber(0);
}

// Dereferences each slot it visits, so there must be no gaps from `from` on; callers close them
// first.
void UiComponent::Renumber(std::size_t from) const {
  for (std::size_t slot = from; slot < children_.size(); ++slot) children_[slot]->slot_ = slot;
}

std::shared_ptr<UiObject> UiComponent::RemoveChild(UiObject& child, bool dispose) {
  const std::optional<std::size_t> slot = SlotOf(child);
  if (!slot) return nullptr;
  // This pointer keeps the object alive through Dispose, which runs once the child is off the list
  // and has no parent.
  std::shared_ptr<UiObject> taken = TakeSlot(*slot);
  if (dispose) {
    taken->Dispose();
    return nullptr;
  }
  return taken;
}

std::shared_ptr<UiObject> UiComponent::RemoveChildAt(int index, bool dispose) {
  if (index < 0 || index >= child_count()) return nullptr;
  CloseSlots();
  std::shared_ptr<UiObject> child = TakeSlot(static_cast<std::size_t>(index));
  if (dispose) {
    child->Dispose();
    return nullptr;
  }
  return child;
}

// Going from the top makes each removal a pop of the last slot, so nothing shifts. The count is
// read again each round, so a child added meanwhile is removed too.
void UiComponent::RemoveChildren(bool dispose) {
  while (child_count() > 0) RemoveChildAt(child_count() - 1, dispose);
}

UiHandle<UiObject> UiComponent::GetChild(std::string_view name) const {
  // With duplicate names the first in child order wins.
  for (const auto& child : children_) {
    if (child != nullptr && child->name() == name) return UiHandle<UiObject>(child);
  }
  return {};
}

UiHandle<UiObject> UiComponent::GetChildAt(int index) const {
  if (index < 0 || index >= child_count()) return {};
  CloseSlots();
  return UiHandle<UiObject>(children_[static_cast<std::size_t>(index)]);
}

int UiComponent::GetChildIndex(const UiObject& child) const {
  if (child.parent_ != this) return -1;
  CloseSlots();
  return static_cast<int>(child.slot_);
}

bool UiComponent::SetChildIndex(const UiObject& child, int index) {
  const int from = GetChildIndex(child);
  if (from < 0) return false;
  index = std::clamp(index, 0, child_count() - 1);
  const auto begin = children_.begin();
  // Rotation shifts only the children between the two places. In [A, B, C, D], moving index 3 to 1
  // gives [A, D, B, C], and moving 0 to 2 gives [B, C, A, D]; only slots from the lower index on
  // need new numbers.
  if (index < from) {
    std::rotate(begin + index, begin + from, begin + from + 1);
  } else {
    std::rotate(begin + from, begin + from + 1, begin + index + 1);
  }
  Renumber(static_cast<std::size_t>(std::min(from, index)));
  return true;
}

std::vector<std::shared_ptr<UiObject>> UiComponent::DrawOrder() const {
  std::vector<std::shared_ptr<UiObject>> order;
  order.reserve(children_.size() - empty_slots_);
  for (const auto& child : children_) {
    if (child != nullptr) order.push_back(child);
  }
  std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
    return a->sorting_order() < b->sorting_order();
  });
  return order;
}

// The returned reference stays valid when more controllers are added, because the vector holds
// pointers to them. Duplicate names are accepted, and GetController then finds the first.
UiController& UiComponent::AddController(std::string name, std::vector<std::string> pages) {
  return *controllers_.emplace_back(
      std::make_shared<UiController>(std::move(name), std::move(pages)));
}

UiController* UiComponent::GetController(std::string_view name) {
  for (auto& controller : controllers_) {
    if (controller->name() == name) return controller.get();
  }
  return nullptr;
}

UiController* UiComponent::GetControllerAt(int index) {
  if (index < 0 || index >= controller_count()) return nullptr;
  return controllers_[static_cast<std::size_t>(index)].get();
}

UiTransition& UiComponent::AddTransition(std::string name, float duration) {
  return *transitions_.emplace_back(std::make_shared<UiTransition>(std::move(name), duration));
}

UiTransition* UiComponent::GetTransition(std::string_view name) {
  for (auto& transition : transitions_) {
    if (transition->name() == name) return transition.get();
  }
  return nullptr;
}

void UiComponent::AdvanceTransitions(float seconds) {
  // A copy: a completion callback may add transitions.
  auto transitions = transitions_;
  for (auto& transition : transitions) transition->Advance(seconds);
  // The snapshot is taken after the component's own transitions have run, so children added by
  // their callbacks advance in this same step.
  for (const auto& child : DrawOrder()) {
    if (auto component = std::dynamic_pointer_cast<UiComponent>(child)) {
      component->AdvanceTransitions(seconds);
    }
  }
}

std::shared_ptr<UiObject> UiComponent::HitTest(Point parent_point) {
  // A component that fails this check takes its whole subtree out of the test.
  if (!visible() || !touchable() || disposed()) return nullptr;
  Point local = ParentToLocal(parent_point);
  auto order = DrawOrder();
  // Front to back: the last drawn child is the first to catch the touch.
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    if (auto hit = (*it)->HitTest(local)) return hit;
  }
  if (opaque_ && ContainsLocal(local)) return weak_from_this().lock();
  return nullptr;
}

void UiComponent::AddNativeObject(std::shared_ptr<NativeObject> object) {
  if (object) native_objects_.push_back(std::move(object));
}

std::shared_ptr<NativeObject> UiComponent::RemoveNativeObjectAt(int index) {
  if (index < 0 || index >= static_cast<int>(native_objects_.size())) return nullptr;
  auto object = std::move(native_objects_[static_cast<std::size_t>(index)]);
  native_objects_.erase(native_objects_.begin() + index);
  return object;
}

// Transitions are stopped but stay in their list, whereas the children are both disposed and let
// go.
void UiComponent::OnDispose() {
  for (auto& transition : transitions_) transition->Stop(false);
  native_objects_.clear();
  RemoveChildren(true);
}

}  // namespace hearth::uikit
