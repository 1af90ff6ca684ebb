/*
 * Keeps a behaviour's life-cycle callbacks in step with its own flag and its object's activity.
 * Changes lead to SyncActivity, which compares the wanted state with live_ and runs Awake,
 * OnEnable or OnDisable as needed. The two teardown steps finish the cycle, guarded by the same
 * flags. Callbacks go through RunCallback, so a standard exception is logged and does not stop the
 * caller.
 */
#include "engine/component.h"

#include "engine/engine.h"
#include "engine/scene_object.h"

namespace hearth::engine {

Component::Component(SceneObject& owner)
    : Object(owner.table(), owner.name()), owner_(&owner), engine_(&owner.engine()) {}

Transform& Component::transform() const {
  return owner_->transform();
}

bool Component::is_active_and_enabled() const {
  return !destroy_pending() && owner_->activeInHierarchy();
}

Behaviour::Behaviour(SceneObject& owner) : Component(owner) {}

Behaviour::~Behaviour() = default;

bool Behaviour::is_active_and_enabled() const {
  return enabled_ && Component::is_active_and_enabled();
}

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
  const bool object_active = !destroy_pending() && scene_object().activeInHierarchy();
  // Routines end with their object's activity; reactivating does not bring them back.
  if (!object_active) engine().routines().StopAll(*this);
  // While waking is suspended no callback runs, but the routines of an inactive object have
  // already been stopped above.
  if (engine().waking_suspended()) return;
  const Handle<Behaviour> self(this);
  if (object_active && !awoken_) {
    awoken_ = true;
    RunCallback(&Behaviour::Awake);
    // Awake may have changed the object's activity, or destroyed it and this behaviour outright.
    if (!self) return;
  }
  const bool should_live = !destroy_pending() && scene_object().activeInHierarchy() && enabled_;
  if (should_live && !live_) {
    // Set before the callback: if OnEnable disables the behaviour, the nested call sees it as live
    // and runs OnDisable.
    live_ = true;
    RunCallback(&Behaviour::OnEnable);
  } else if (!should_live && live_) {
    live_ = false;
    RunCallback(&Behaviour::OnDisable);
  }
}

void Behaviour::TearDownDisable() {
  if (!live_) return;
  live_ = false;
  RunCallback(&Behaviour::OnDisable);
}

void Behaviour::TearDownDestroy() {
  // A behaviour that never awoke gets no OnDestroy.
  if (!awoken_ || destroyed_) return;
  destroyed_ = true;
  RunCallback(&Behaviour::OnDestroy);
}

void Behaviour::RunCallback(void (Behaviour::*callback)()) {
  Logger& log = engine().log();  // the callback may destroy this behaviour
  try {
    (this->*callback)();
  } catch (const std::exception& e) {
    log.Exception(e.what());
  }
}

}  // namespace hearth::engine
