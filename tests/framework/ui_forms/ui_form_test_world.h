#pragma once
// A world for UI-form manager tests: a real engine with the event bus, the resource manager in
// editor mode over a temporary source tree and the UI-form manager; form templates written as
// files into that tree; a form logic that writes every call into a journal; the manager's events
// as they are dispatched; frame loops bounded in wall-clock time.
#include <gtest/gtest.h>

#include <any>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/files.h"
#include "framework/core/component_types.h"
#include "framework/core/event_component.h"
#include "framework/framework_test_world.h"
#include "framework/resource/resource_component.h"
#include "framework/ui_forms/ui_component.h"
#include "framework/ui_forms/ui_form.h"
#include "framework/ui_forms/ui_form_events.h"
#include "framework/ui_forms/ui_form_logic.h"
#include "framework/ui_forms/ui_group.h"

namespace hearth::framework::testing {

// Lines "<object name>:<slot>(<arguments>)", in call order, for every RecordingLogic.
inline std::vector<std::string>& Journal() {
  static std::vector<std::string> lines;
  return lines;
}

// Lines of the journal that begin with `prefix` ("B:" for one form, "" for all).
inline std::vector<std::string> JournalOf(const std::string& prefix = "") {
  std::vector<std::string> lines;
  for (const std::string& line : Journal()) {
    if (line.rfind(prefix, 0) == 0) lines.push_back(line);
  }
  return lines;
}

class RecordingLogic : public UIFormLogic {
 public:
  explicit RecordingLogic(engine::SceneObject& owner) : UIFormLogic(owner) {}

  void OnInit(const std::any& userData) override {
    UIFormLogic::OnInit(userData);
    Write("Init(" + TextOf(userData) + ")");
  }
  void OnOpen(const std::any& userData) override {
    UIFormLogic::OnOpen(userData);
    Write("Open(" + TextOf(userData) + ")");
  }
  void OnClose(bool isShutdown, const std::any& userData) override {
    UIFormLogic::OnClose(isShutdown, userData);
    Write(std::string("Close(") + (isShutdown ? "shutdown" : "normal") + "," + TextOf(userData) +
          ")");
  }
  void OnPause() override {
    UIFormLogic::OnPause();
    Write("Pause");
  }
  void OnResume() override {
    UIFormLogic::OnResume();
    Write("Resume");
  }
  void OnCover() override {
    UIFormLogic::OnCover();
    Write("Cover");
  }
  void OnReveal() override {
    UIFormLogic::OnReveal();
    Write("Reveal");
  }
  void OnRefocus(const std::any& userData) override {
    UIFormLogic::OnRefocus(userData);
    Write("Refocus(" + TextOf(userData) + ")");
  }
  void OnUpdate(float elapseSeconds, float realElapseSeconds) override {
    UIFormLogic::OnUpdate(elapseSeconds, realElapseSeconds);
    ++updates;
  }
  void OnDepthChanged(int uiGroupDepth, int depthInUIGroup) override {
    UIFormLogic::OnDepthChanged(uiGroupDepth, depthInUIGroup);
    Write("Depth(" + std::to_string(uiGroupDepth) + "," + std::to_string(depthInUIGroup) + ")");
  }

  int updates = 0;

 private:
  void Write(const std::string& call) { Journal().push_back(Name() + ":" + call); }
};

// A logic whose OnOpen fails, to show that the manager keeps its books.
class ThrowingLogic : public RecordingLogic {
 public:
  using RecordingLogic::RecordingLogic;
  void OnOpen(const std::any& userData) override {
    RecordingLogic::OnOpen(userData);
    throw std::runtime_error("the window's open went wrong");
  }
};

class UIFormTestWorld {
 public:
  UIFormTestWorld() {
    Journal().clear();
    RegisterComponentTypes(engine().factories());
    engine().factories().Register<RecordingLogic>("RecordingLogic");
    engine().factories().Register<ThrowingLogic>("ThrowingLogic");
    bus_ = &world_.Add<EventComponent>();
    resources_ = &world_.Add<ResourceComponent>();
    resources_->m_ResourceMode = static_cast<int>(ResourceMode::Editor);
    resources_->m_EditorAssetRoot = tree().string();
    ui_ = &world_.Add<UIComponent>();
    Listen();
  }

  TestWorld& world() { return world_; }
  engine::Engine& engine() { return world_.engine(); }
  UIComponent& ui() { return *ui_; }
  ResourceComponent& resources() { return *resources_; }
  const std::vector<std::string>& events() const { return events_; }
  std::filesystem::path tree() const { return world_.root() / "tree"; }

  // The asset name of a form file.
  static std::string Asset(const std::string& form) { return "Assets/UI/" + form + ".template"; }
  // Writes the template of `form`: a root object named `form` with that logic ("" for none).
  std::string WriteForm(const std::string& form, const std::string& logic = "RecordingLogic") {
    const std::string components =
        logic.empty() ? "" : R"(, "components": [{"type": ")" + logic + R"("}])";
    return WriteAsset(Asset(form), R"({"name": ")" + form + "\"" + components + "}");
  }
  std::string WriteAsset(const std::string& asset, const std::string& text) {
    engine::WriteFileAtomic(tree() / asset, text);
    return asset;
  }

  bool RunUntil(const std::function<bool()>& done) { return world_.RunUntil(done); }
  // Until no load is in flight and the bus has dispatched the outcome.
  bool Settle() {
    return RunUntil([&] { return resources_->pending_load_count() == 0; });
  }
  // Opens a form and waits for it; the form, or null when it did not open.
  UIForm* Open(const std::string& form, const std::string& group, bool pauseCovered = false,
               const std::string& userData = "ud") {
    const int serialId = ui_->OpenUIForm(Asset(form), group, 0, pauseCovered, userData);
    Settle();
    return ui_->GetUIForm(serialId);
  }
  RecordingLogic& LogicOf(UIForm& form) { return dynamic_cast<RecordingLogic&>(*form.Logic()); }
  // Objects under the manager's instance root (open and pooled instances).
  int InstanceCount() {
    engine::SceneObject* root = engine().Find("Framework/UI Form Instances");
    if (root == nullptr) return 0;
    return static_cast<int>(root->transform().children().size());
  }

 private:
  void Listen() {
    bus_->Subscribe(
        OpenUIFormSuccessEventArgs::EventId(),
        EventHandler([this](engine::Object*, GameEventArgs& a) {
          auto& e = static_cast<OpenUIFormSuccessEventArgs&>(a);
          UIForm* form = e.UIForm.Get();
          events_.push_back("success:" + (form ? std::to_string(form->SerialId()) : "gone") + ":" +
                            TextOf(e.UserData));
        }));
    bus_->Subscribe(OpenUIFormFailureEventArgs::EventId(),
                    EventHandler([this](engine::Object*, GameEventArgs& a) {
                      auto& e = static_cast<OpenUIFormFailureEventArgs&>(a);
                      events_.push_back("failure:" + std::to_string(e.SerialId) + ":" +
                                        e.UIFormAssetName + ":" + e.UIGroupName + ":" +
                                        TextOf(e.UserData));
                      failure_messages.push_back(e.ErrorMessage);
                    }));
    bus_->Subscribe(CloseUIFormCompleteEventArgs::EventId(),
                    EventHandler([this](engine::Object*, GameEventArgs& a) {
                      auto& e = static_cast<CloseUIFormCompleteEventArgs&>(a);
                      events_.push_back("closed:" + std::to_string(e.SerialId) + ":" +
                                        e.UIFormAssetName + ":" + e.UIGroup + ":" +
                                        TextOf(e.UserData));
                    }));
  }

  TestWorld world_;
  EventComponent* bus_ = nullptr;
  ResourceComponent* resources_ = nullptr;
  UIComponent* ui_ = nullptr;
  std::vector<std::string> events_;

 public:
  std::vector<std::string> failure_messages;
};

}  // namespace hearth::framework::testing
