/*
 * Keeps what one open of a form needs and relays the manager's and the group's notifications to
 * the attached logic. Attach links the two objects, then Prepare or PrepareReopen resets the state
 * for each open before the group starts stacking the form. Every notification goes through
 * Guarded, so a form whose logic is gone is passed over quietly.
 */
#include "framework/ui_forms/ui_form.h"

#include <fmt/format.h>

#include <exception>
#include <string>
#include <utility>

#include "engine/engine.h"
#include "framework/ui_forms/ui_form_logic.h"
#include "framework/ui_forms/ui_group.h"

namespace hearth::framework {

UIForm::UIForm(engine::SceneObject& owner) : Behaviour(owner) {}

UIGroup* UIForm::Group() const {
  return group_.lock().get();
}

UIFormLogic* UIForm::Logic() const {
  return logic_.Get();
}

void UIForm::Attach(UIFormLogic& logic) {
  logic_ = engine::Handle<UIFormLogic>(&logic);
  logic.form_ = engine::Handle<UIForm>(this);
}

void UIForm::Prepare(int serialId, const std::string& assetName,
                     const std::shared_ptr<UIGroup>& group, bool pauseCoveredUIForm) {
  asset_name_ = assetName;
  PrepareReopen(serialId, group, pauseCoveredUIForm);
}

void UIForm::PrepareReopen(int serialId, const std::shared_ptr<UIGroup>& group,
                           bool pauseCoveredUIForm) {
  serial_id_ = serialId;
  group_ = group;
  pause_covered_ = pauseCoveredUIForm;
  // The group only notifies when these flags differ from the stack. A flag left true from the last
  // open would bring an OnResume or OnReveal that the new open never earned.
  paused_ = false;
  covered_ = false;
  depth_in_group_ = 0;
  group_depth_ = 0;
  // Makes the first UpdateDepth of this open report, even if the depths equal the stored ones.
  depth_reported_ = false;
}

// An exception derived from std::exception ends here, so a caller looping over several forms
// reaches the next one. The slot name serves only the log line.
template <class F>
void UIForm::Guarded(const char* slot, F&& call) {
  UIFormLogic* logic = logic_.Get();
  if (logic == nullptr) return;
  try {
    call(*logic);
  } catch (const std::exception& e) {
    engine().log().Exception(
        fmt::format("UI form logic raised in {} ({}): {}", slot, asset_name_, e.what()));
  }
}

void UIForm::NotifyInit(const std::any& userData) {
  Guarded("OnInit", [&](UIFormLogic& logic) { logic.OnInit(userData); });
}

void UIForm::NotifyOpen(const std::any& userData) {
  Guarded("OnOpen", [&](UIFormLogic& logic) { logic.OnOpen(userData); });
}

void UIForm::NotifyClose(bool isShutdown, const std::any& userData) {
  Guarded("OnClose", [&](UIFormLogic& logic) { logic.OnClose(isShutdown, userData); });
}

void UIForm::NotifyPause() {
  Guarded("OnPause", [](UIFormLogic& logic) { logic.OnPause(); });
}

void UIForm::NotifyResume() {
  Guarded("OnResume", [](UIFormLogic& logic) { logic.OnResume(); });
}

void UIForm::NotifyCover() {
  Guarded("OnCover", [](UIFormLogic& logic) { logic.OnCover(); });
}

void UIForm::NotifyReveal() {
  Guarded("OnReveal", [](UIFormLogic& logic) { logic.OnReveal(); });
}

void UIForm::NotifyRefocus(const std::any& userData) {
  Guarded("OnRefocus", [&](UIFormLogic& logic) { logic.OnRefocus(userData); });
}

void UIForm::NotifyUpdate(float elapseSeconds, float realElapseSeconds) {
  Guarded("OnUpdate",
          [&](UIFormLogic& logic) { logic.OnUpdate(elapseSeconds, realElapseSeconds); });
}

void UIForm::UpdateDepth(int uiGroupDepth, int depthInUIGroup) {
  // Depth counts from the bottom, so with three forms in a group of depth 5 the top one has (5,
  // 3). A fourth form opened above leaves that pair unchanged and the old top hears nothing;
  // closing the bottom form makes it (5, 2) and is reported.
  if (depth_reported_ && uiGroupDepth == group_depth_ && depthInUIGroup == depth_in_group_) return;
  depth_reported_ = true;
  group_depth_ = uiGroupDepth;
  depth_in_group_ = depthInUIGroup;
  Guarded("OnDepthChanged",
          [&](UIFormLogic& logic) { logic.OnDepthChanged(uiGroupDepth, depthInUIGroup); });
}

}  // namespace hearth::framework
