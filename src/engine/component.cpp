#include "engine/component.h"

#include "engine/engine.h"
#include "engine/scene_object.h"

namespace hearth::engine {

Component::Component(SceneObject& owner)
    : Object(owner.table(), owner.name()), owner_(&owner), engine_(&owner.engine()) {}

Transform& Component::transform() const { return owner_->transform(); }

bool Component::is_active_and_enabled() const {
  return !destroy_pending() && owner_->activeInHierarchy();
}

Behaviour::Behaviour(SceneObject& owner) : Component(owner) {}

Behaviour::~Behaviour() = default;

bool Behaviour::is_active_and_enabled() const { return enabled_ && Component::is_active_and_enabled(); }

void Behaviour::set_enabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  SyncActivity();
}

void Behaviour::RegisterMessage(const std::string& method, MessageReceiver receiver) {
  receivers_[method] = std::move(receiver);
}

bool Behaviour::ReceiveMessage(const std::string& method, const std::string& argument) {
  auto it = receivers_.find(method);
  if (it == receivers_.end()) return false;
  MessageReceiver receiver = it->second;  // the receiver may re-register itself
  receiver(argument);
  return true;
}

void Behaviour::SyncActivity() {
  if (engine().waking_suspended()) return;
  const bool object_active = !destroy_pending() && scene_object().activeInHierarchy();
  if (object_active && !awoken_) {
    awoken_ = true;
    Awake();
  }
  const bool should_live = object_active && enabled_ && !destroy_pending();
  if (should_live && !live_) {
    live_ = true;
    OnEnable();
  } else if (!should_live && live_) {
    live_ = false;
    OnDisable();
  }
}

}  // namespace hearth::engine
