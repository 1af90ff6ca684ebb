#pragma once
// UIPackageLogic: the logic of a form that only holds a UI package (through the UIAssets on its
// template); every slot does what the base does.
#include <any>

#include "framework/ui_forms/ui_form_logic.h"

namespace hearth {

class UIPackageLogic final : public framework::UIFormLogic {
 public:
  explicit UIPackageLogic(engine::SceneObject& owner) : UIFormLogic(owner) {}

  void OnInit(const std::any& userData) override { UIFormLogic::OnInit(userData); }
  void OnOpen(const std::any& userData) override { UIFormLogic::OnOpen(userData); }
  void OnClose(bool isShutdown, const std::any& userData) override {
    UIFormLogic::OnClose(isShutdown, userData);
  }
  void OnPause() override { UIFormLogic::OnPause(); }
  void OnResume() override { UIFormLogic::OnResume(); }
  void OnCover() override { UIFormLogic::OnCover(); }
  void OnReveal() override { UIFormLogic::OnReveal(); }
  void OnRefocus(const std::any& userData) override { UIFormLogic::OnRefocus(userData); }
  void OnUpdate(float elapseSeconds, float realElapseSeconds) override {
    UIFormLogic::OnUpdate(elapseSeconds, realElapseSeconds);
  }
  void OnDepthChanged(int uiGroupDepth, int depthInUIGroup) override {
    UIFormLogic::OnDepthChanged(uiGroupDepth, depthInUIGroup);
  }
};

}  // namespace hearth
