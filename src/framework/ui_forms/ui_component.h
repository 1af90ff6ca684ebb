#pragma once
// The UI-form manager as a framework component: UI groups by name, forms opened from object
// templates through the resource manager, the per-frame update of open forms, and a pool of
// closed form instances reused by later opens of the same asset. Owns the groups, the records of
// forms still loading and every form instance (under its "UI Form Instances" object).
// Rules and events: docs/ui-forms.md.
#include <any>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/core/framework_component.h"
#include "framework/core/game_event_args.h"
#include "framework/resource/asset.h"
#include "framework/ui_forms/ui_form_instance_pool.h"

namespace hearth::framework {

class UIForm;
class UIGroup;

class UIComponent final : public FrameworkComponent {
 public:
  explicit UIComponent(engine::SceneObject& owner);
  ~UIComponent() override;
  std::string_view type_name() const override { return "UIComponent"; }

  // Editor fields: seconds between two passes that release expired pooled instances; the number
  // of closed instances the pool keeps; seconds a closed instance may stay unused.
  float m_InstanceAutoReleaseInterval = 60;
  int m_InstanceCapacity = 16;
  float m_InstanceExpireTime = 60;

  // Groups ----------------------------------------------------------------------------------
  // False when a group of that name exists already.
  bool AddUIGroup(const std::string& name, int depth = 0);
  bool HasUIGroup(const std::string& name) const;
  UIGroup* GetUIGroup(const std::string& name) const;
  std::shared_ptr<UIGroup> SharedUIGroup(const std::string& name) const;
  // In creation order.
  std::vector<UIGroup*> GetAllUIGroups() const;
  int UIGroupCount() const { return static_cast<int>(groups_.size()); }

  // Opening and closing ---------------------------------------------------------------------
  // The serial id of the new form, or -1 when the group does not exist (logged, failure event).
  // A closed instance of the asset is reused and opened inside this call; otherwise the form
  // opens on a later frame, once its template has loaded. `priority` orders nothing here: every
  // load starts at once.
  int OpenUIForm(const std::string& uiFormAssetName, const std::string& uiGroupName,
                 int priority = 0, bool pauseCoveredUIForm = false, std::any userData = {});
  // An open form closes; a loading form is released when it arrives; any other id is logged.
  void CloseUIForm(int serialId, std::any userData = {});
  void CloseUIForm(UIForm& uiForm, std::any userData = {});
  void CloseAllLoadedUIForms(std::any userData = {});
  void CloseAllLoadingUIForms();
  // Puts an open form on top of its group.
  void RefocusUIForm(UIForm& uiForm, std::any userData = {});

  // Queries ---------------------------------------------------------------------------------
  bool HasUIForm(int serialId) const;
  bool HasUIForm(const std::string& assetName) const;
  UIForm* GetUIForm(int serialId) const;
  UIForm* GetUIForm(const std::string& assetName) const;
  std::vector<UIForm*> GetUIForms(const std::string& assetName) const;
  // Group by group in creation order, each top first.
  std::vector<UIForm*> GetAllLoadedUIForms() const;
  std::vector<int> GetAllLoadingUIFormSerialIds() const;
  bool IsLoadingUIForm(int serialId) const;
  bool IsLoadingUIForm(const std::string& assetName) const;
  // True for a form that is open in this manager.
  bool IsValidUIForm(const UIForm* uiForm) const;
  // Closed instances waiting in the pool (all assets, or one).
  int PooledInstanceCount() const { return static_cast<int>(pool_.size()); }
  int PooledInstanceCount(const std::string& assetName) const;

  void Update() override;
  void OnDestroy() override;

 private:
  // What an open waits for while its template loads.
  struct Loading {
    std::string asset_name;
    std::string group_name;
    bool pause_covered = false;
    std::any user_data;
  };

  void OnLoaded(int serialId, const AssetPtr& asset, float duration);
  void OnLoadFailed(int serialId, const std::string& errorMessage);
  // Instantiates the template and adds the UIForm; null (logged, failure event) when it cannot.
  UIForm* CreateInstance(int serialId, const Loading& loading, const AssetPtr& asset);
  // Into the group, OnOpen, refresh of the group, success event.
  void OpenInstance(UIForm& form, int serialId, const std::shared_ptr<UIGroup>& group,
                    const std::any& userData, float duration);
  void Fail(int serialId, const std::string& assetName, const std::string& groupName,
            bool pauseCovered, const std::string& errorMessage, std::any userData);
  // Queued on the event bus; dropped (back to the reference pool) when there is no bus.
  void Fire(std::unique_ptr<GameEventArgs> args);
  // OnClose, out of the group; unless shutting down: into the pool, refresh, close event.
  void CloseOpen(UIForm& form, bool isShutdown, std::any userData);
  void PutBack(const engine::Handle<UIForm>& form);
  void AddOpen(UIFormInstancePool::Entry entry);
  UIFormInstancePool::Entry RemoveOpen(std::list<UIFormInstancePool::Entry>::iterator at);
  // Forgets instances that someone else destroyed, giving back their assets.
  void ReapDestroyed();
  // Destroys the instances and gives back their assets.
  void ReleaseInstances(std::vector<UIFormInstancePool::Entry> entries);
  engine::Transform& InstanceRoot();

  std::vector<std::shared_ptr<UIGroup>> groups_;  // in creation order
  std::unordered_map<std::string, std::shared_ptr<UIGroup>> groups_by_name_;
  std::map<int, Loading> loading_;
  std::set<int> release_on_load_;
  std::list<UIFormInstancePool::Entry> open_;  // instances of open forms, oldest first
  std::unordered_map<engine::Handle<UIForm>, std::list<UIFormInstancePool::Entry>::iterator>
      open_index_;
  // The forms in a group by serial id; a handle that finds nothing is a destroyed form.
  std::unordered_map<int, engine::Handle<UIForm>> grouped_;
  std::vector<const UIForm*> closing_;  // forms inside their OnClose
  UIFormInstancePool pool_;
  engine::Handle<engine::SceneObject> instance_root_;
  int serial_ = 0;
  double clock_ = 0;         // unscaled seconds since the manager started
  double last_release_ = 0;  // clock_ at the last release pass
};

}  // namespace hearth::framework
