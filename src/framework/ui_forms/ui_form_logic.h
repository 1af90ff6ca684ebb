#pragma once
// The logic of a UI form: a behaviour on the root object of a form instance that the UI-form
// manager drives through the virtual slots below. Derive from it for each kind of window; an
// override calls the base first. Owns nothing; knows its form through a handle.
#include <any>
#include <string>

#include "engine/component.h"
#include "engine/object.h"

namespace hearth::framework {

class UIForm;

class UIFormLogic : public engine::Behaviour {
 public:
  explicit UIFormLogic(engine::SceneObject& owner);

  // The form this logic belongs to, or nullptr before the manager has created it.
  UIForm* form() const;
  // True between OnOpen and OnClose.
  bool Available() const { return available_; }
  // Open and shown (not paused).
  bool Visible() const { return available_ && visible_; }
  // Shows or hides the form by activating or deactivating its scene object; ignored (with a
  // warning) while the form is not open.
  void SetVisible(bool visible);
  // The scene object's name.
  const std::string& Name() const;

  // Slots, in order. Each base behaviour is what the comment says; overrides call it first.
  virtual void OnInit(const std::any& userData);                    // nothing
  virtual void OnOpen(const std::any& userData);                    // Available and Visible true
  virtual void OnClose(bool isShutdown, const std::any& userData);  // Available, Visible false
  virtual void OnPause();                                           // Visible false
  virtual void OnResume();                                          // Visible true
  virtual void OnCover();                                           // nothing
  virtual void OnReveal();                                          // nothing
  virtual void OnRefocus(const std::any& userData);                 // nothing
  virtual void OnUpdate(float elapseSeconds, float realElapseSeconds);  // nothing
  virtual void OnDepthChanged(int uiGroupDepth, int depthInUIGroup);    // nothing

 private:
  friend class UIForm;
  void ApplyVisible(bool visible);

  engine::Handle<UIForm> form_;
  bool available_ = false;
  bool visible_ = false;
};

}  // namespace hearth::framework
