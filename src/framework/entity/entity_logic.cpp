/*
 * Keeps two flags and a remembered layer that the base slots pass from one to the next. OnInit has
 * to run before the first OnHide, because OnHide writes back the layer that OnInit read.
 * SetVisible takes effect only between OnShow and OnHide, and the attach, recycle and update slots
 * are empty so that a derived logic overrides just those it needs.
 */
#include "framework/entity/entity_logic.h"

#include "engine/engine.h"
#include "engine/scene_object.h"
#include "engine/transform.h"
#include "framework/entity/entity.h"

namespace hearth::framework {

EntityLogic::EntityLogic(engine::SceneObject& owner) : Behaviour(owner) {}

Entity& EntityLogic::entity() const {
  return *entity_;
}

const std::string& EntityLogic::Name() const {
  return scene_object().name();
}

engine::Transform& EntityLogic::CachedTransform() const {
  return transform();
}

void EntityLogic::SetVisible(bool visible) {
  if (!available_) {
    engine().log().Warning("SetVisible ignored: the entity is not shown: {}", Name());
    return;
  }
  visible_ = visible;
  scene_object().SetActive(visible);
}

void EntityLogic::OnInit(const std::any&) {
  original_layer_ = scene_object().layer();
}

void EntityLogic::OnRecycle() {}

// Only the flags change here; this slot does not activate the object itself.
void EntityLogic::OnShow(const std::any&) {
  available_ = true;
  visible_ = true;
}

void EntityLogic::OnHide(bool, const std::any&) {
  scene_object().set_layer(original_layer_);
  visible_ = false;
  available_ = false;
}

void EntityLogic::OnAttached(EntityLogic&, engine::Transform&, const std::any&) {}

void EntityLogic::OnDetached(EntityLogic&, const std::any&) {}

void EntityLogic::OnAttachTo(EntityLogic&, engine::Transform&, const std::any&) {}

void EntityLogic::OnDetachFrom(EntityLogic&, const std::any&) {}

void EntityLogic::OnUpdate(float, float) {}

}  // namespace hearth::framework
