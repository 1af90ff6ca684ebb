/*
 * Gives the slots their base behaviour: tracking whether the form is open and showing or hiding it
 * by switching its scene object. Open and close set visibility directly, while pause and resume go
 * through SetVisible and so only warn when the form is not open.
 */
#include "framework/ui_forms/ui_form_logic.h"

#include "engine/engine.h"
#include "engine/scene_object.h"
#include "framework/ui_forms/ui_form.h"

namespace hearth::framework {

UIFormLogic::UIFormLogic(engine::SceneObject& owner) : Behaviour(owner) {}

UIForm* UIFormLogic::form() const {
  return form_.Get();
}

const std::string& UIFormLogic::Name() const {
  return scene_object().name();
}

void UIFormLogic::SetVisible(bool visible) {
  if (!available_) {
    engine().log().Warning("SetVisible ignored: the UI form is not open: {}", Name());
    return;
  }
  ApplyVisible(visible);
}

void UIFormLogic::ApplyVisible(bool visible) {
  visible_ = visible;
  scene_object().SetActive(visible);
}

void UIFormLogic::OnInit(const std::any&) {}

void UIFormLogic::OnOpen(const std::any&) {
  available_ = true;
  ApplyVisible(true);
}

void UIFormLogic::OnClose(bool, const std::any&) {
  // Also resets visible_, so a pooled instance waits inactive until OnOpen shows it again.
  ApplyVisible(false);
  available_ = false;
}

void UIFormLogic::OnPause() {
  SetVisible(false);
}

void UIFormLogic::OnResume() {
  SetVisible(true);
}

void UIFormLogic::OnCover() {}

void UIFormLogic::OnReveal() {}

void UIFormLogic::OnRefocus(const std::any&) {}

void UIFormLogic::OnUpdate(float, float) {}

void UIFormLogic::OnDepthChanged(int, int) {}

}  // namespace hearth::framework
