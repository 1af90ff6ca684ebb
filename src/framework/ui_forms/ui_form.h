#pragma once
// One UI form: the behaviour the UI-form manager adds to the root object of every form instance.
// Holds what the manager knows about the instance (serial id, asset, group, depth, pause rule,
// its stacking state) and passes the manager's notifications on to the form's logic, so that a
// logic that throws is logged and the manager's bookkeeping goes on.
#include <any>
#include <memory>
#include <string>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/scene_object.h"

namespace hearth::framework {

class UIFormLogic;
class UIGroup;

class UIForm final : public engine::Behaviour {
 public:
  explicit UIForm(engine::SceneObject& owner);

  // Serial id of the current (or last) open.
  int SerialId() const { return serial_id_; }
  const std::string& UIFormAssetName() const { return asset_name_; }
  // The group of the current (or last) open; nullptr once the group is gone.
  UIGroup* Group() const;
  // 1 for the bottom form of the group, the form count for the top one.
  int DepthInUIGroup() const { return depth_in_group_; }
  bool PauseCoveredUIForm() const { return pause_covered_; }
  UIFormLogic* Logic() const;
  // The form instance.
  engine::SceneObject& Handle() const { return scene_object(); }

 private:
  friend class UIComponent;
  friend class UIGroup;

  // Set by the manager when it creates the form; the reopen of a pooled instance keeps the asset
  // name (the pool is by asset name) and sets the rest again.
  void Attach(UIFormLogic& logic);
  void Prepare(int serialId, const std::string& assetName, const std::shared_ptr<UIGroup>& group,
               bool pauseCoveredUIForm);
  void PrepareReopen(int serialId, const std::shared_ptr<UIGroup>& group, bool pauseCoveredUIForm);

  // The logic's slots, guarded: an exception is logged and swallowed.
  void NotifyInit(const std::any& userData);
  void NotifyOpen(const std::any& userData);
  void NotifyClose(bool isShutdown, const std::any& userData);
  void NotifyPause();
  void NotifyResume();
  void NotifyCover();
  void NotifyReveal();
  void NotifyRefocus(const std::any& userData);
  void NotifyUpdate(float elapseSeconds, float realElapseSeconds);
  // Calls OnDepthChanged when the group depth or the depth in group differs from the last call.
  void UpdateDepth(int uiGroupDepth, int depthInUIGroup);
  template <class F>
  void Guarded(const char* slot, F&& call);

  int serial_id_ = 0;
  std::string asset_name_;
  std::weak_ptr<UIGroup> group_;
  bool pause_covered_ = false;
  engine::Handle<UIFormLogic> logic_;
  // Stacking state inside the group, kept by UIGroup::Refresh.
  bool paused_ = false;
  bool covered_ = false;
  int depth_in_group_ = 0;
  int group_depth_ = 0;
  bool depth_reported_ = false;
};

}  // namespace hearth::framework
