/*
 * Keeps an object's components, name and activity in step with each other and with its subtree.
 * Only the object's own active flag is stored; activity in the hierarchy is worked out by walking
 * up the parents. Attaching a component or changing the flag makes the affected behaviours sync,
 * and a change of flag spreads down through the children. Walks that run behaviour code collect
 * handles first, so callbacks may alter the lists being walked.
 */
#include "engine/scene_object.h"

#include <algorithm>
#include <array>

#include "engine/engine.h"
#include "engine/scene.h"

namespace hearth::engine {

SceneObject::SceneObject(Engine& engine, std::string name, Scene* scene)
    : Object(engine.objects(), std::move(name)), engine_(&engine), scene_(scene) {
  // The transform is always the first component; the destructor relies on that position to destroy
  // it last.
  auto transform = std::make_unique<Transform>(*this);
  transform_ = transform.get();
  components_.push_back(std::move(transform));
}

SceneObject::~SceneObject() {
  // Components go first (last added first), the transform last, so children still see a parent.
  while (components_.size() > 1) components_.pop_back();
  components_.clear();
}

void SceneObject::set_name(std::string name) {
  // The name is copied to each component and moved only afterwards; moving it first would leave
  // them with an unspecified name.
  for (const auto& c : components_) c->Object::set_name(name);
  Object::set_name(std::move(name));
}

bool SceneObject::activeInHierarchy() const {
  for (const SceneObject* o = this; o != nullptr;) {
    // One inactive or destroy-pending object anywhere on the way up is enough to make the answer
    // false.
    if (!o->active_self_ || o->destroy_pending()) return false;
    const Transform* parent = o->transform_->parent();
    o = parent != nullptr ? &parent->scene_object() : nullptr;
  }
  return true;
}

void SceneObject::SetActive(bool active) {
  if (active_self_ == active) return;
  // Set before the sync so that activeInHierarchy already gives the new answer while behaviours
  // react. Under an inactive parent, turning this on still leaves the object inactive in the
  // hierarchy.
  active_self_ = active;
  transform_->Touch();  // readers that cache world state (colliders) look at the stamps
  SyncSubtreeActivity();
}

Component& SceneObject::AddComponent(std::unique_ptr<Component> component) {
  Component& ref = *component;
  Attach(std::move(component));
  return ref;
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  // The component joins the list before its behaviour is synced, so code run by the sync can
  // already find it with GetComponent.
  components_.push_back(std::move(component));
  if (auto* behaviour = dynamic_cast<Behaviour*>(raw); behaviour != nullptr) {
    engine_->RegisterBehaviour(*behaviour);
    behaviour->SyncActivity();
  }
}

namespace {
// The handles a walk visits, copied first because a callback may add components or children.
// Most objects hold a few of each, so those stay on the stack: (re)activating a window's tree
// then allocates nothing.
template <class T>
class SceneWalkHandles {
 public:
  // With 11 objects, the first 8 fill the inline array and the other 3 go to the vector; ForEach
  // visits them in the order added.
  void Add(const T* object) {
    if (count_ < kInline) {
      inline_[count_++] = Handle<T>(object);
    } else {
      more_.emplace_back(object);
    }
  }
  template <class F>
  void ForEach(F visit) const {
    for (std::size_t i = 0; i < count_; ++i) {
      // An object destroyed by an earlier visit no longer resolves and is skipped.
      if (T* object = inline_[i].Get(); object != nullptr) visit(*object);
    }
    for (const Handle<T>& handle : more_) {
      if (T* object = handle.Get(); object != nullptr) visit(*object);
    }
  }

 private:
  static constexpr std::size_t kInline = 8;
  std::array<Handle<T>, kInline> inline_{};
  std::size_t count_ = 0;
  std::vector<Handle<T>> more_;
};
}  // namespace

void SceneObject::SyncSubtreeActivity() {
  SceneWalkHandles<Behaviour> behaviours;
  for (const auto& c : components_) {
    if (auto* b = dynamic_cast<Behaviour*>(c.get()); b != nullptr) behaviours.Add(b);
  }
  behaviours.ForEach([](Behaviour& b) { b.SyncActivity(); });
  // Looked at only after this object's own behaviours have synced, so children they add or remove
  // are taken into account.
  if (transform_->children().empty()) return;
  SceneWalkHandles<SceneObject> children;
  for (Transform* child : transform_->children()) children.Add(&child->scene_object());
  children.ForEach([](SceneObject& child) { child.SyncSubtreeActivity(); });
}

// Erasing the entry destroys the component. A pointer that is not in the list is ignored.
void SceneObject::RemoveComponent(Component* component) {
  auto it = std::find_if(components_.begin(), components_.end(),
                         [component](const auto& c) { return c.get() == component; });
  if (it != components_.end()) components_.erase(it);
}

bool SceneObject::SendMessage(const std::string& method, const std::string& argument) {
  std::vector<Handle<Behaviour>> behaviours;
  for (const auto& c : components_) {
    if (auto* b = dynamic_cast<Behaviour*>(c.get()); b != nullptr) behaviours.emplace_back(b);
  }
  bool received = false;
  for (const auto& handle : behaviours) {
    // Every behaviour still alive gets the message; the first receiver does not end the loop.
    if (Behaviour* b = handle.Get(); b != nullptr && b->ReceiveMessage(method, argument)) {
      received = true;
    }
  }
  return received;
}

}  // namespace hearth::engine
