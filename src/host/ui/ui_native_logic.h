#pragma once
// UINativeLogic: the base of a native window. When created it builds the window's "Main" object
// from the package of the UIAssets beside it, hidden, under the UI root; it shows it before the
// first frame and disposes it when destroyed. The root owns the object; this holds a handle.
// Behaviours wake in the order the template lists them: UIAssets comes before the logic.
#include <string>

#include "engine/component.h"
#include "engine/object.h"
#include "uikit/ui_handle.h"
#include "uikit/ui_object.h"

namespace hearth {

class UIAssets;

class UINativeLogic : public engine::Behaviour {
 public:
  static constexpr const char* kMainName = "Main";

  explicit UINativeLogic(engine::SceneObject& owner) : Behaviour(owner) {}

  // Given by UINativeComponent::OpenUIForm.
  int Id = 0;
  engine::Handle<UIAssets> m_Assets;
  // A name slot for the scripts; the host does not use it.
  std::string UIName;

  // The window's "Main" object, or null when it could not be built or is disposed.
  uikit::UiHandle<uikit::UiObject> MainWin() const { return main_win_; }

  // Created, first frame, every frame, destroyed; overrides call the base first.
  void Awake() override;
  void Start() override;
  void Update() override {}
  void OnDestroy() override;

 protected:
  uikit::UiHandle<uikit::UiObject> main_win_;
};

}  // namespace hearth
