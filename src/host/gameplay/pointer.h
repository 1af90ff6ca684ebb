#pragma once
// The pointer the camera and model behaviours follow: the first touch, or the primary mouse
// button while no finger touches; and whether it is over the toolkit's UI (a hit test of the
// stage's root at its position finds an object other than the root).
#include "engine/engine.h"
#include "engine/types.h"

namespace hearth {

struct GameplayPointer {
  bool pressed = false;         // went down this frame
  bool held = false;            // is down (a touch that ended this frame is not)
  engine::Vector3 position{0};  // screen pixels, origin at the bottom left

  static GameplayPointer Read(engine::Engine& engine);
  static bool OverUi(engine::Engine& engine, engine::Vector3 position);
};

}  // namespace hearth
