#pragma once
// DebugUILogic: a native window whose "Main" object is built, hidden, and never shown.
#include "host/ui/ui_native_logic.h"

namespace hearth {

class DebugUILogic final : public UINativeLogic {
 public:
  explicit DebugUILogic(engine::SceneObject& owner) : UINativeLogic(owner) {}

  // The base would show the main object; this window keeps it hidden.
  void Start() override {}
  void Update() override {}
};

}  // namespace hearth
