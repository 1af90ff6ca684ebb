#pragma once
// A UI group: a named stack of open UI forms at one depth, the most recently opened or refocused
// on top. Created and kept by the UI-form manager (scripts may share it); holds its forms by
// handle, so a form destroyed behind its back is simply skipped. The stacking rules (cover,
// pause, depth) are in docs/ui-forms.md.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/object.h"

namespace hearth::framework {

class UIForm;

class UIGroup final : public std::enable_shared_from_this<UIGroup> {
 public:
  UIGroup(std::string name, int depth);
  UIGroup(const UIGroup&) = delete;
  UIGroup& operator=(const UIGroup&) = delete;

  const std::string& Name() const { return name_; }
  int Depth() const { return depth_; }
  // Every form hears the new depth (OnDepthChanged).
  void SetDepth(int depth);
  // A paused group pauses and covers all its forms, the top one included.
  bool Pause() const { return pause_; }
  void SetPause(bool pause);

  int UIFormCount() const;
  // The top form, or nullptr when the group is empty.
  UIForm* CurrentUIForm() const;
  bool HasUIForm(int serialId) const;
  bool HasUIForm(const std::string& assetName) const;
  // The form with that serial id, or the topmost one of that asset; nullptr when none.
  UIForm* GetUIForm(int serialId) const;
  UIForm* GetUIForm(const std::string& assetName) const;
  std::vector<UIForm*> GetUIForms(const std::string& assetName) const;
  // Top first.
  std::vector<UIForm*> GetAllUIForms() const;

 private:
  friend class UIComponent;

  // The manager's operations; each is followed by Refresh.
  void AddUIForm(UIForm& form);
  void RemoveUIForm(const UIForm& form);
  // Moves the form to the top; false when it is not in this group.
  bool RefocusUIForm(const UIForm& form);
  // Brings cover, pause and depth of every form in line with the stack (see docs/ui-forms.md).
  // A refresh asked for by a form's own notification runs after the current one.
  void Refresh();
  // OnUpdate for every form that is not paused, top first.
  void Update(float elapseSeconds, float realElapseSeconds);

  bool Contains(const UIForm* form) const;
  void RefreshOnce();
  void DropDestroyed();
  std::vector<engine::Handle<UIForm>> Snapshot() const;

  std::string name_;
  int depth_;
  bool pause_ = false;
  std::vector<engine::Handle<UIForm>> forms_;  // top first
  // The same forms by address, for membership in constant time. A handle that no longer finds
  // its form marks an address that may already belong to another object.
  std::unordered_map<const UIForm*, engine::Handle<UIForm>> members_;
  bool refreshing_ = false;
  bool refresh_again_ = false;
};

}  // namespace hearth::framework
