#pragma once
// The framework's base component: global switches (the editor-resource-mode flag) and shutdown.
#include "framework/core/framework_component.h"

namespace hearth::framework {

enum class ShutdownType { None = 0, Restart = 1, Quit = 2 };

class BaseComponent final : public FrameworkComponent {
 public:
  explicit BaseComponent(engine::SceneObject& owner) : FrameworkComponent(owner) {}
  std::string_view type_name() const override { return "BaseComponent"; }

  // Assets straight from the source tree instead of packs (set in the start scene).
  bool m_EditorResourceMode = false;
  bool EditorResourceMode() const { return m_EditorResourceMode; }
  void set_EditorResourceMode(bool on) { m_EditorResourceMode = on; }

  // Quit ends the application at the end of this frame; the others only log.
  void Shutdown(ShutdownType type);
};

}  // namespace hearth::framework
