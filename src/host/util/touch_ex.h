#pragma once
// A marker behaviour that object templates carry; it has no members and does nothing.
#include "engine/component.h"

namespace hearth {

class TouchEx : public engine::Behaviour {
 public:
  explicit TouchEx(engine::SceneObject& owner) : Behaviour(owner) {}
};

}  // namespace hearth
