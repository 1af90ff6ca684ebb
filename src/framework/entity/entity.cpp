/*
 * Turns the entity's handle and weak group reference into plain pointers, null once the target is
 * gone, and reports outside destruction to the manager, whose own releases are skipped.
 */
#include "framework/entity/entity.h"

#include "framework/entity/entity_component.h"
#include "framework/entity/entity_group.h"
#include "framework/entity/entity_logic.h"

namespace hearth::framework {

Entity::Entity(engine::SceneObject& owner) : Behaviour(owner) {}

EntityLogic* Entity::Logic() const {
  return logic_.Get();
}

EntityGroup* Entity::EntityGroup() const {
  return group_.lock().get();
}

void Entity::OnDestroy() {
  if (released_) return;
  if (EntityComponent* manager = manager_.Get(); manager != nullptr) manager->Forget(*this);
}

}  // namespace hearth::framework
