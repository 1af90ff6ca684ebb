/*
 * Implements what toolkit objects share: listeners by event name, conversion of points between
 * coordinate systems, and disposal. An event is dispatched on one object and can bubble through
 * its parents, with each object held alive while its listeners run. Point conversion goes one
 * parent at a time, and the whole-tree versions chain those steps. Disposal marks the object first
 * and detaches it from its parent last, and dispatch and hit testing both check that mark.
 */
#include "uikit/ui_object.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "uikit/ui_component.h"
#include "uikit/ui_root.h"

namespace hearth::uikit {

void UiObject::set_pivot(Point pivot, bool as_anchor) {
  pivot_ = pivot;
  pivot_as_anchor_ = as_anchor;
}

void UiObject::set_alpha(float alpha) {
  alpha_ = std::clamp(alpha, 0.0f, 1.0f);
}

void UiObject::set_sorting_order(int order) {
  sorting_order_ = order;
  // The order decides this object's place among its siblings, so the parent has to be told;
  // without a parent the value is just stored.
  if (parent_ != nullptr) parent_->MarkOrderChanged();
}

UiObject::ListenerId UiObject::AddListener(std::string_view event, Listener listener) {
  auto it = listeners_.find(event);
  if (it == listeners_.end())
    it = listeners_.emplace(std::string(event), std::vector<Entry>{}).first;
  // Ids count up per object and are not reused after a removal, so an old id cannot remove a newer
  // listener.
  ListenerId id = next_listener_id_++;
  it->second.push_back({id, std::move(listener)});
  return id;
}

UiObject::ListenerId UiObject::SetListener(std::string_view event, Listener listener) {
  ClearListeners(event);
  return AddListener(event, std::move(listener));
}

bool UiObject::RemoveListener(std::string_view event, ListenerId id) {
  auto it = listeners_.find(event);
  if (it == listeners_.end()) return false;
  auto& entries = it->second;
  auto found = std::find_if(entries.begin(), entries.end(),
                            [id](const Entry& entry) { return entry.id == id; });
  if (found == entries.end()) return false;
  entries.erase(found);
  return true;
}

std::size_t UiObject::RemoveListeners(std::string_view event,
                                      const std::function<bool(const Listener&)>& match) {
  auto it = listeners_.find(event);
  if (it == listeners_.end()) return 0;
  return std::erase_if(it->second, [&match](const Entry& entry) { return match(entry.listener); });
}

void UiObject::ClearListeners(std::string_view event) {
  auto it = listeners_.find(event);
  if (it != listeners_.end()) listeners_.erase(it);
}

bool UiObject::HasListener(std::string_view event) const {
  // Counts entries instead of looking for the name, because removing the last listener by id
  // leaves an empty list behind.
  return ListenerCount(event) > 0;
}

std::size_t UiObject::ListenerCount(std::string_view event) const {
  auto it = listeners_.find(event);
  return it == listeners_.end() ? 0 : it->second.size();
}

void UiObject::Dispatch(UiEvent& event) {
  auto self = weak_from_this().lock();
  event.sender = self;
  // Runs before the lookup, so the hook also happens for events nobody listens to.
  BeforeListeners(event);
  auto it = listeners_.find(event.type);
  if (it == listeners_.end()) return;
  // A copy, because a listener may change this object's listeners or dispose the object;
  // the lock keeps the object alive meanwhile.
  std::vector<Entry> entries = it->second;
  // Working on the copy means a listener added now waits for the next dispatch, and one removed
  // now still runs this time. Stopping the event does not skip the rest of this loop; only Bubble
  // looks at that flag.
  for (auto& entry : entries) {
    if (disposed_) return;
    entry.listener(event);
  }
}

void UiObject::Bubble(UiEvent& event) {
  std::shared_ptr<UiObject> keep = weak_from_this().lock();
  UiObject* current = this;
  while (current != nullptr && !event.stopped) {
    current->Dispatch(event);
    if (current->disposed_) return;
    // Read after the listeners ran, so an object they moved bubbles to its new parent.
    current = current->parent_;
    keep = current != nullptr ? current->weak_from_this().lock() : nullptr;
  }
}

// The point that scaling and rotation leave fixed. With x 100, width 40 and pivot 0.5 it is at
// 120, or at 100 when the pivot is the anchor.
Point UiObject::PivotInParent() const {
  if (pivot_as_anchor_) return position_;
  return {position_.x + pivot_.x * size_.x, position_.y + pivot_.y * size_.y};
}

// Undoes LocalToParent in reverse order: move to the pivot, rotate back, divide by the scale. For
// position (100, 50), size (40, 20), pivot (0.5, 0.5), scale 2 and rotation 90, the parent point
// (120, 100) gives (40, 10).
Point UiObject::ParentToLocal(Point point) const {
  Point origin = PivotInParent();
  float dx = point.x - origin.x;
  float dy = point.y - origin.y;
  float radians = -rotation_ * std::numbers::pi_v<float> / 180.0f;
  float rx = dx * std::cos(radians) - dy * std::sin(radians);
  float ry = dx * std::sin(radians) + dy * std::cos(radians);
  // A zero scale has no inverse; the point falls on the pivot along that axis instead of dividing
  // by zero.
  float sx = scale_.x == 0 ? 0 : rx / scale_.x;
  float sy = scale_.y == 0 ? 0 : ry / scale_.y;
  return {sx + pivot_.x * size_.x, sy + pivot_.y * size_.y};
}

Point UiObject::LocalToParent(Point point) const {
  float dx = (point.x - pivot_.x * size_.x) * scale_.x;
  float dy = (point.y - pivot_.y * size_.y) * scale_.y;
  float radians = rotation_ * std::numbers::pi_v<float> / 180.0f;
  Point origin = PivotInParent();
  return {origin.x + dx * std::cos(radians) - dy * std::sin(radians),
          origin.y + dx * std::sin(radians) + dy * std::cos(radians)};
}

Point UiObject::TopToLocal(Point point) const {
  std::vector<const UiObject*> chain;
  // Collected upwards but applied from the top down. The top object is left out, since the point
  // is already in its coordinates.
  for (const UiObject* up = this; up->parent_ != nullptr; up = up->parent_) chain.push_back(up);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) point = (*it)->ParentToLocal(point);
  return point;
}

bool UiObject::ContainsLocal(Point local) const {
  // Right and bottom edges are excluded, so touching neighbours do not both claim a shared edge
  // and a zero-sized object is never hit.
  return local.x >= 0 && local.y >= 0 && local.x < size_.x && local.y < size_.y;
}

std::shared_ptr<UiObject> UiObject::HitTest(Point parent_point) {
  if (!visible_ || !touchable_ || disposed_) return nullptr;
  return ContainsLocal(ParentToLocal(parent_point)) ? weak_from_this().lock() : nullptr;
}

Point UiObject::LocalToTop(Point point) const {
  for (const UiObject* up = this; up->parent_ != nullptr; up = up->parent_) {
    point = up->LocalToParent(point);
  }
  return point;
}

UiRoot* UiObject::root() {
  UiObject* top = this;
  while (top->parent_ != nullptr) top = top->parent_;
  // Null when the topmost object is an ordinary one, as in a tree not yet placed under a root.
  return dynamic_cast<UiRoot*>(top);
}

void UiObject::RequestFocus() {
  if (UiRoot* top = root()) top->SetFocus(*this);
}

void UiObject::MakeFullScreen() {
  UiRoot* top = root();
  if (top == nullptr || top == this) return;
  set_position({0, 0});
  set_size(top->size());
}

void UiObject::Dispose() {
  if (disposed_) return;
  // Set before any cleanup, so a nested Dispose call returns at once and handles already report
  // null while OnDispose runs.
  disposed_ = true;
  // Keep this object alive until the method returns, although the parent lets it go.
  auto self = weak_from_this().lock();
  OnDispose();
  listeners_.clear();
  data_.reset();
  if (parent_ != nullptr) parent_->RemoveChild(*this, false);
}

}  // namespace hearth::uikit
