#pragma once
// What a 3D-object holder's scene object carries beyond its model: the entity it may belong to
// and the animator it may have.
#include <string>

#include "engine/scene_object.h"

namespace hearth {

// Releases the entity that owns `object`: one the entity manager has or is loading is hidden,
// any other entity is left alone; both return true. False when no entity owns the object.
bool ReleaseHolderEntity(engine::SceneObject& object);

// Plays the state `name` on the object's animator when it has one with a controller; false when
// there is none.
bool PlayHolderAnimation(engine::SceneObject& object, const std::string& name);

}  // namespace hearth
