#include "host/ui/holder_target.h"

namespace hearth {

bool ReleaseHolderEntity(engine::SceneObject&) {
  // The host has no entity manager, so no scene object belongs to an entity.
  return false;
}

bool PlayHolderAnimation(engine::SceneObject&, const std::string&) {
  // The engine has no animator component, so no scene object has one to play.
  return false;
}

}  // namespace hearth
