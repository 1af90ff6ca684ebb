#include "uikit/ui_component.h"

#include <algorithm>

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
  if (child->parent_ != nullptr) child->parent_->Detach(*child);
  index = std::clamp(index, 0, child_count());
  child->parent_ = this;
  children_.insert(children_.begin() + index, child);
  return UiHandle<UiObject>(child);
}

void UiComponent::Detach(UiObject& child) {
  auto it = std::find_if(children_.begin(), children_.end(),
                         [&child](const auto& owned) { return owned.get() == &child; });
  if (it == children_.end()) return;
  child.parent_ = nullptr;
  children_.erase(it);
}

std::shared_ptr<UiObject> UiComponent::RemoveChild(UiObject& child, bool dispose) {
  int index = GetChildIndex(child);
  if (index < 0) return nullptr;
  return RemoveChildAt(index, dispose);
}

std::shared_ptr<UiObject> UiComponent::RemoveChildAt(int index, bool dispose) {
  if (index < 0 || index >= child_count()) return nullptr;
  std::shared_ptr<UiObject> child = children_[static_cast<std::size_t>(index)];
  children_.erase(children_.begin() + index);
  child->parent_ = nullptr;
  if (dispose) {
    child->Dispose();
    return nullptr;
  }
  return child;
}

void UiComponent::RemoveChildren(bool dispose) {
  while (!children_.empty()) RemoveChildAt(child_count() - 1, dispose);
}

UiHandle<UiObject> UiComponent::GetChild(std::string_view name) const {
  for (const auto& child : children_) {
    if (child->name() == name) return UiHandle<UiObject>(child);
  }
  return {};
}

UiHandle<UiObject> UiComponent::GetChildAt(int index) const {
  if (index < 0 || index >= child_count()) return {};
  return UiHandle<UiObject>(children_[static_cast<std::size_t>(index)]);
}

int UiComponent::GetChildIndex(const UiObject& child) const {
  for (std::size_t i = 0; i < children_.size(); ++i) {
    if (children_[i].get() == &child) return static_cast<int>(i);
  }
  return -1;
}

bool UiComponent::SetChildIndex(const UiObject& child, int index) {
  int from = GetChildIndex(child);
  if (from < 0) return false;
  auto owned = children_[static_cast<std::size_t>(from)];
  children_.erase(children_.begin() + from);
  index = std::clamp(index, 0, child_count());
  children_.insert(children_.begin() + index, std::move(owned));
  return true;
}

std::vector<std::shared_ptr<UiObject>> UiComponent::DrawOrder() const {
  auto order = children_;
  std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
    return a->sorting_order() < b->sorting_order();
  });
  return order;
}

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
  for (const auto& child : DrawOrder()) {
    if (auto component = std::dynamic_pointer_cast<UiComponent>(child)) {
      component->AdvanceTransitions(seconds);
    }
  }
}

std::shared_ptr<UiObject> UiComponent::HitTest(Point parent_point) {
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

void UiComponent::OnDispose() {
  for (auto& transition : transitions_) transition->Stop(false);
  native_objects_.clear();
  RemoveChildren(true);
}

}  // namespace hearth::uikit
