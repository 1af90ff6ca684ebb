/*
 * Two helpers that look up a component on a holder's scene object and act on it, an entity to hide
 * or an animator to play a state on; the result tells whether there was one to act on.
 */
#include "host/ui/holder_target.h"

#include "engine/animation/animator.h"
#include "framework/entity/entity.h"
#include "host/entities/entity_extension.h"

namespace hearth {

bool ReleaseHolderEntity(engine::SceneObject& object) {
  const auto* entity = object.GetComponent<framework::Entity>();
  if (entity == nullptr) return false;
  // SafeHideEntity leaves alone what the manager neither has nor is loading.
  EntityExtension::SafeHideEntity(entity->Id());
  return true;
}

bool PlayHolderAnimation(engine::SceneObject& object, const std::string& name) {
  auto* animator = object.GetComponent<engine::Animator>();
  if (animator == nullptr || !animator->runtimeAnimatorController()) return false;
  animator->Play(name);
  return true;
}

}  // namespace hearth
