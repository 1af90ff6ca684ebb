/*
 * Opens, updates, closes and recycles UI forms. An open either takes a pooled instance and
 * finishes at once, or leaves a record in loading_ until the resource callback creates the
 * instance; both paths end in OpenInstance. A close takes the form out of its group and moves its
 * entry from open_ to the pool, from which expired or surplus instances are destroyed and their
 * assets given back. Form callbacks run in the middle of these steps and may close or destroy
 * forms, so handles are looked up again after them, and open_, open_index_ and grouped_ must be
 * kept in step.
 */
#include "framework/ui_forms/ui_component.h"

#include <fmt/format.h>

#include <algorithm>
#include <exception>
#include <iterator>
#include <utility>

#include "engine/engine.h"
#include "engine/object_template.h"
#include "engine/profiler.h"
#include "framework/core/event_component.h"
#include "framework/core/reference_pool.h"
#include "framework/resource/resource_component.h"
#include "framework/ui_forms/ui_form.h"
#include "framework/ui_forms/ui_form_events.h"
#include "framework/ui_forms/ui_form_logic.h"
#include "framework/ui_forms/ui_group.h"

namespace hearth::framework {

namespace {
constexpr const char* kInstanceRootName = "UI Form Instances";

std::string Quoted(const std::string& name) {
  return "'" + name + "'";
}

std::string Describe(const UIForm& form) {
  return Quoted(form.UIFormAssetName()) + " (serial id " + std::to_string(form.SerialId()) + ")";
}
}  // namespace

UIComponent::UIComponent(engine::SceneObject& owner) : FrameworkComponent(owner) {}

UIComponent::~UIComponent() = default;

// Groups ------------------------------------------------------------------------------------

bool UIComponent::AddUIGroup(const std::string& name, int depth) {
  // A repeated name leaves the existing group and its depth as they were.
  if (groups_by_name_.contains(name)) return false;
  groups_.push_back(std::make_shared<UIGroup>(name, depth));
  groups_by_name_.emplace(name, groups_.back());
  return true;
}

bool UIComponent::HasUIGroup(const std::string& name) const {
  return GetUIGroup(name) != nullptr;
}

UIGroup* UIComponent::GetUIGroup(const std::string& name) const {
  return SharedUIGroup(name).get();
}

// Returns shared ownership, so an operation that runs form callbacks can keep the group alive
// until it ends. An unknown name gives null.
std::shared_ptr<UIGroup> UIComponent::SharedUIGroup(const std::string& name) const {
  const auto it = groups_by_name_.find(name);
  return it != groups_by_name_.end() ? it->second : nullptr;
}

std::vector<UIGroup*> UIComponent::GetAllUIGroups() const {
  std::vector<UIGroup*> all;
  all.reserve(groups_.size());
  for (const auto& group : groups_) all.push_back(group.get());
  return all;
}

// Opening -----------------------------------------------------------------------------------

int UIComponent::OpenUIForm(const std::string& uiFormAssetName, const std::string& uiGroupName,
                            int /*priority*/, bool pauseCoveredUIForm, std::any userData) {
  if (uiFormAssetName.empty()) {
    Fail(-1, uiFormAssetName, uiGroupName, pauseCoveredUIForm,
         "OpenUIForm: the UI form asset name is empty", std::move(userData));
    return -1;
  }
  // The group is looked up before a serial id is taken, so a refused open uses up no id.
  const std::shared_ptr<UIGroup> group = SharedUIGroup(uiGroupName);
  if (!group) {
    Fail(-1, uiFormAssetName, uiGroupName, pauseCoveredUIForm,
         fmt::format("OpenUIForm: no UI group named '{}' for {}", uiGroupName,
                     Quoted(uiFormAssetName)),
         std::move(userData));
    return -1;
  }
  // Ids start at 1 and are not reused when a pooled instance reopens: each open gets its own, even
  // for the same instance.
  const int serialId = ++serial_;
  if (pool_.TakeInto(uiFormAssetName, open_)) {
    // The pooled entry's node moves over as it is: nothing is copied or allocated for it.
    const auto at = std::prev(open_.end());
    // The index must point at the node just taken over, which is expected at the end of open_.
    // Without this entry PutBack would not find the form when it closes.
    open_index_.insert_or_assign(at->form, at);
    UIForm& form = *at->form.Get();
    form.PrepareReopen(serialId, group, pauseCoveredUIForm);
    OpenInstance(form, serialId, group, userData, 0);
    return serialId;
  }
  Loading loading{uiFormAssetName, uiGroupName, pauseCoveredUIForm, std::move(userData)};
  auto* resources = GetComponent<ResourceComponent>(engine());
  if (resources == nullptr) {
    // The id has been taken by now, so the failure event carries it and the caller gets it too. A
    // positive result therefore does not prove that the form will open.
    Fail(serialId, uiFormAssetName, uiGroupName, pauseCoveredUIForm,
         fmt::format("OpenUIForm: no resource component to load the UI form {}",
                     Quoted(uiFormAssetName)),
         std::move(loading.user_data));
    return serialId;
  }
  // The record must exist before LoadAsset is called: the callbacks treat an id without a record
  // as closed, so one that ran inside the call would drop the form.
  loading_.emplace(serialId, std::move(loading));
  // The load may end after this component is gone, so the callbacks hold handles instead of this.
  // The loader has its own handle because an asset that arrives then still has to be given back.
  const engine::Handle<UIComponent> self(this);
  const engine::Handle<ResourceComponent> loader(resources);
  resources->LoadAsset(
      uiFormAssetName,
      [self, loader, serialId](const std::string&, const AssetPtr& asset, float duration,
                               const std::any&) {
        if (UIComponent* manager = self.Get(); manager != nullptr) {
          manager->OnLoaded(serialId, asset, duration);
        } else if (ResourceComponent* resources = loader.Get(); resources != nullptr) {
          resources->UnloadAsset(asset);  // nobody is left to open it
        }
      },
      [self, serialId](const std::string&, LoadAssetStatus, const std::string& errorMessage,
                       const std::any&) {
        if (UIComponent* manager = self.Get(); manager != nullptr) {
          manager->OnLoadFailed(serialId, errorMessage);
        }
      });
  return serialId;
}

void UIComponent::OnLoaded(int serialId, const AssetPtr& asset, float duration) {
  const auto it = loading_.find(serialId);
  // The erase stands first so that it runs in every case and uses up the mark left by a close.
  if (release_on_load_.erase(serialId) > 0 || it == loading_.end()) {
    // Closed while loading: released as it arrives, never opened.
    if (auto* resources = GetComponent<ResourceComponent>(engine())) resources->UnloadAsset(asset);
    return;
  }
  // The record leaves loading_ before any form code runs, so the id no longer counts as loading
  // during OnInit.
  Loading loading = std::move(it->second);
  loading_.erase(it);
  UIForm* form = CreateInstance(serialId, loading, asset);
  // CreateInstance has already given the asset back and reported the failure.
  if (form == nullptr) return;
  const engine::Handle<UIForm> handle(form);
  form->NotifyInit(loading.user_data);
  // The entry is added even if OnInit destroyed the form, because it carries the asset;
  // ReapDestroyed finds the null handle and gives the asset back.
  AddOpen({handle, asset, loading.asset_name, clock_});
  // OnInit may have destroyed its own instance; the next update reaps it.
  if (UIForm* alive = handle.Get(); alive != nullptr) {
    OpenInstance(*alive, serialId, SharedUIGroup(loading.group_name), loading.user_data, duration);
  }
}

void UIComponent::OnLoadFailed(int serialId, const std::string& errorMessage) {
  const auto it = loading_.find(serialId);
  // A form closed while loading fails silently: its close already settled the request, so no
  // failure event follows.
  if (release_on_load_.erase(serialId) > 0 || it == loading_.end()) return;
  Loading loading = std::move(it->second);
  loading_.erase(it);
  Fail(serialId, loading.asset_name, loading.group_name, loading.pause_covered,
       fmt::format("OpenUIForm: cannot load the UI form {}: {}", Quoted(loading.asset_name),
                   errorMessage),
       std::move(loading.user_data));
}

UIForm* UIComponent::CreateInstance(int serialId, const Loading& loading, const AssetPtr& asset) {
  // Every failure below leaves through here: the asset goes back once, the failure is logged and
  // fired, and the caller gets null.
  auto fail = [&](const std::string& message) {
    if (auto* resources = GetComponent<ResourceComponent>(engine())) resources->UnloadAsset(asset);
    Fail(serialId, loading.asset_name, loading.group_name, loading.pause_covered, message,
         loading.user_data);
    return nullptr;
  };
  const engine::ObjectTemplate* prefab = asset ? asset->object_template() : nullptr;
  if (prefab == nullptr)
    return fail(fmt::format("OpenUIForm: the UI form asset is not an object template: {}",
                            Quoted(loading.asset_name)));
  engine::SceneObject* instance = nullptr;
  try {
    instance = &prefab->Instantiate(engine(), &InstanceRoot());
  } catch (const std::exception& e) {
    return fail(fmt::format("OpenUIForm: cannot create the UI form {}: {}",
                            Quoted(loading.asset_name), e.what()));
  }
  auto* logic = instance->GetComponent<UIFormLogic>();
  if (logic == nullptr) {
    // This instance is not in open_ yet, so no later pass would clean it up; it has to be
    // destroyed here.
    engine().Destroy(*instance, true);
    return fail(fmt::format("OpenUIForm: the UI form has no UIFormLogic on its root: {}",
                            Quoted(loading.asset_name)));
  }
  // The template only has to bring a UIFormLogic on its root. The UIForm is added once per
  // instance; later reuse goes through PrepareReopen instead.
  UIForm& form = instance->AddComponent<UIForm>();
  form.Attach(*logic);
  form.Prepare(serialId, loading.asset_name, SharedUIGroup(loading.group_name),
               loading.pause_covered);
  return &form;
}

void UIComponent::OpenInstance(UIForm& form, int serialId, const std::shared_ptr<UIGroup>& group,
                               const std::any& userData, float duration) {
  const engine::Handle<UIForm> handle(&form);
  // The form joins its group and grouped_ before OnOpen, so code in OnOpen can already find or
  // close it by its serial id.
  group->AddUIForm(form);
  grouped_.insert_or_assign(serialId, handle);
  form.NotifyOpen(userData);
  group->Refresh();
  // OnOpen or the refresh may have destroyed the form; then no success event is fired.
  if (UIForm* opened = handle.Get(); opened != nullptr) {
    auto args = ReferencePool::Acquire<OpenUIFormSuccessEventArgs>();
    args->Fill(handle, duration, userData);
    Fire(std::move(args));
  }
}

void UIComponent::Fail(int serialId, const std::string& assetName, const std::string& groupName,
                       bool pauseCovered, const std::string& errorMessage, std::any userData) {
  engine().log().Error(errorMessage);
  auto args = ReferencePool::Acquire<OpenUIFormFailureEventArgs>();
  args->Fill(serialId, assetName, groupName, pauseCovered, errorMessage, std::move(userData));
  Fire(std::move(args));
}

// Takes ownership of the event, so the caller must not touch it afterwards, whichever branch runs.
void UIComponent::Fire(std::unique_ptr<GameEventArgs> args) {
  if (auto* bus = GetComponent<EventComponent>(engine()); bus != nullptr) {
    bus->Fire(this, std::move(args));
  } else {
    ReferencePool::Release(std::move(args));
  }
}

// Closing -----------------------------------------------------------------------------------

void UIComponent::CloseUIForm(int serialId, std::any userData) {
  if (UIForm* form = GetUIForm(serialId); form != nullptr) {
    CloseOpen(*form, false, std::move(userData));
    return;
  }
  // The load itself is not cancelled. If id 7 is loading, its record goes and 7 enters
  // release_on_load_; OnLoaded then unloads the asset. A second close of 7 finds neither a form
  // nor a record and is logged.
  if (loading_.erase(serialId) > 0) {
    release_on_load_.insert(serialId);
    return;
  }
  engine().log().Error("CloseUIForm: no open or loading UI form has serial id {}", serialId);
}

void UIComponent::CloseUIForm(UIForm& uiForm, std::any userData) {
  // Validity is asked of the groups, so a form that is already back in the pool is refused.
  if (!IsValidUIForm(&uiForm)) {
    engine().log().Error("CloseUIForm: the UI form is not open in this manager: {}",
                         Describe(uiForm));
    return;
  }
  CloseOpen(uiForm, false, std::move(userData));
}

void UIComponent::CloseOpen(UIForm& form, bool isShutdown, std::any userData) {
  // A logic that closes itself again from OnClose is already on its way out.
  if (std::find(closing_.begin(), closing_.end(), &form) != closing_.end()) return;
  // Handle, group, id and name are taken before OnClose, which may destroy the form; the later
  // steps and the close event still need them.
  const engine::Handle<UIForm> handle(&form);
  const std::shared_ptr<UIGroup> group = form.group_.lock();
  const int serialId = form.SerialId();
  const std::string assetName = form.UIFormAssetName();
  // A list rather than a flag, because the OnClose of one form may close another, and both are
  // then on their way out.
  closing_.push_back(&form);
  form.NotifyClose(isShutdown, userData);
  std::erase(closing_, &form);
  // Removal comes after OnClose, so the form is still in its group while its own closing code
  // runs.
  if (group) group->RemoveUIForm(form);
  grouped_.erase(serialId);
  // At shutdown the entry stays in open_, where OnDestroy collects it; there is no pooling,
  // refresh or event.
  if (isShutdown) return;
  PutBack(handle);
  if (group) group->Refresh();
  auto args = ReferencePool::Acquire<CloseUIFormCompleteEventArgs>();
  args->Fill(serialId, assetName, group ? group->Name() : std::string(), std::move(userData));
  Fire(std::move(args));
}

void UIComponent::AddOpen(UIFormInstancePool::Entry entry) {
  // The handle is copied first because the entry is moved from on the next line and the index
  // needs it as key.
  const engine::Handle<UIForm> form = entry.form;
  open_.push_back(std::move(entry));
  open_index_.insert_or_assign(form, std::prev(open_.end()));
}

UIFormInstancePool::Entry UIComponent::RemoveOpen(
    std::list<UIFormInstancePool::Entry>::iterator at) {
  // The index goes first: its key is read from the node, which is emptied and erased below.
  open_index_.erase(at->form);
  UIFormInstancePool::Entry entry = std::move(*at);
  open_.erase(at);
  return entry;
}

void UIComponent::PutBack(const engine::Handle<UIForm>& form) {
  const auto it = open_index_.find(form);
  if (it == open_index_.end()) return;
  const auto at = it->second;
  UIForm* instance = at->form.Get();
  // Destroyed during its OnClose: there is nothing to pool, but the asset still has to be given
  // back.
  if (instance == nullptr) {
    ReleaseInstances({RemoveOpen(at)});
    return;
  }
  open_index_.erase(it);
  // Out of the open forms before the deactivation's callbacks run; the node itself moves on to
  // the pool, as a reopen moves it back.
  std::list<UIFormInstancePool::Entry> closed;
  // Splicing relinks the node without invalidating `at`, which from here on points into the local
  // list. Code run by the deactivation can find the instance neither among the open forms nor in
  // the pool.
  closed.splice(closed.end(), open_, at);
  instance->scene_object().SetActive(false);
  at->last_use = clock_;
  pool_.Put(closed, at);
  // The limit holds after each close and does not wait for the timed pass in Update.
  ReleaseInstances(pool_.TakeOverCapacity(m_InstanceCapacity));
}

void UIComponent::CloseAllLoadedUIForms(std::any userData) {
  // Closing changes the groups and may close or destroy further forms, so the list is fixed as
  // handles first and each form is checked again. Forms opened meanwhile are not in it and stay
  // open.
  std::vector<engine::Handle<UIForm>> forms;
  for (UIForm* form : GetAllLoadedUIForms()) forms.emplace_back(form);
  for (const auto& handle : forms) {
    if (UIForm* form = handle.Get(); form != nullptr && IsValidUIForm(form)) {
      CloseOpen(*form, false, userData);
    }
  }
}

void UIComponent::CloseAllLoadingUIForms() {
  // Every id has to be marked before the records are cleared, so that its asset is released on
  // arrival.
  for (const auto& [serialId, loading] : loading_) release_on_load_.insert(serialId);
  loading_.clear();
}

void UIComponent::RefocusUIForm(UIForm& uiForm, std::any userData) {
  const std::shared_ptr<UIGroup> group = uiForm.group_.lock();
  if (!IsValidUIForm(&uiForm) || !group) {
    engine().log().Error("RefocusUIForm: the UI form is not open in this manager: {}",
                         Describe(uiForm));
    return;
  }
  // The refresh can run form code that destroys the form, so it is looked up again before
  // OnRefocus.
  const engine::Handle<UIForm> handle(&uiForm);
  group->RefocusUIForm(uiForm);
  group->Refresh();
  if (UIForm* form = handle.Get(); form != nullptr) form->NotifyRefocus(userData);
}

// Queries -----------------------------------------------------------------------------------

bool UIComponent::HasUIForm(int serialId) const {
  return GetUIForm(serialId) != nullptr;
}

bool UIComponent::HasUIForm(const std::string& assetName) const {
  return GetUIForm(assetName) != nullptr;
}

UIForm* UIComponent::GetUIForm(int serialId) const {
  const auto it = grouped_.find(serialId);
  // A destroyed form gives null here even before ReapDestroyed has dropped its id.
  return it != grouped_.end() ? it->second.Get() : nullptr;
}

UIForm* UIComponent::GetUIForm(const std::string& assetName) const {
  // Groups are asked in creation order, so with the same asset open in two groups the earlier
  // group's form is returned.
  for (const auto& group : groups_) {
    if (UIForm* form = group->GetUIForm(assetName); form != nullptr) return form;
  }
  return nullptr;
}

std::vector<UIForm*> UIComponent::GetUIForms(const std::string& assetName) const {
  std::vector<UIForm*> found;
  for (const auto& group : groups_) {
    for (UIForm* form : group->GetUIForms(assetName)) found.push_back(form);
  }
  return found;
}

std::vector<UIForm*> UIComponent::GetAllLoadedUIForms() const {
  std::vector<UIForm*> all;
  for (const auto& group : groups_) {
    for (UIForm* form : group->GetAllUIForms()) all.push_back(form);
  }
  return all;
}

std::vector<int> UIComponent::GetAllLoadingUIFormSerialIds() const {
  std::vector<int> ids;
  ids.reserve(loading_.size());
  for (const auto& [serialId, loading] : loading_) ids.push_back(serialId);
  return ids;
}

bool UIComponent::IsLoadingUIForm(int serialId) const {
  return loading_.contains(serialId);
}

bool UIComponent::IsLoadingUIForm(const std::string& assetName) const {
  return std::any_of(loading_.begin(), loading_.end(),
                     [&](const auto& entry) { return entry.second.asset_name == assetName; });
}

bool UIComponent::IsValidUIForm(const UIForm* uiForm) const {
  return std::any_of(groups_.begin(), groups_.end(),
                     [&](const auto& group) { return group->Contains(uiForm); });
}

int UIComponent::PooledInstanceCount(const std::string& assetName) const {
  return static_cast<int>(pool_.Count(assetName));
}

// Frame and teardown ------------------------------------------------------------------------

void UIComponent::Update() {
  engine::ProfileScope profile_scope(engine().profiler(), "UIForm.OnUpdate", "script");
  const float elapseSeconds = engine().time().deltaTime();
  const float realElapseSeconds = engine().time().unscaledDeltaTime();
  // Unscaled time keeps pooled instances ageing while the game's time scale is 0.
  clock_ += realElapseSeconds;
  // Runs before the groups update, so forms destroyed since the last frame have left the records
  // by then.
  ReapDestroyed();
  // Copied: a form's update may add groups.
  const std::vector<std::shared_ptr<UIGroup>> groups = groups_;
  for (const auto& group : groups) group->Update(elapseSeconds, realElapseSeconds);
  // With both times at 60, an instance closed at second 10 has been unused for 50 at the pass of
  // second 60 and stays; the pass at about 120 releases it.
  if (clock_ - last_release_ >= m_InstanceAutoReleaseInterval) {
    last_release_ = clock_;
    ReleaseInstances(pool_.TakeExpired(clock_, m_InstanceExpireTime));
    // Applies a capacity that was lowered since the last close.
    ReleaseInstances(pool_.TakeOverCapacity(m_InstanceCapacity));
  }
}

void UIComponent::OnDestroy() {
  // Marks the pending loads first, so the OnClose code run below finds no form still loading.
  CloseAllLoadingUIForms();
  std::vector<engine::Handle<UIForm>> forms;
  for (UIForm* form : GetAllLoadedUIForms()) forms.emplace_back(form);
  for (const auto& handle : forms) {
    if (UIForm* form = handle.Get(); form != nullptr) CloseOpen(*form, true, {});
  }
  // All entries leave open_ and its index before the first instance is destroyed, so code run by
  // the destruction sees no open entries.
  std::vector<UIFormInstancePool::Entry> open;
  while (!open_.empty()) open.push_back(RemoveOpen(open_.begin()));
  ReleaseInstances(std::move(open));
  ReleaseInstances(pool_.TakeAll());
  // The root goes last, after the instances created under it have been released one by one.
  if (engine::SceneObject* root = instance_root_.Get(); root != nullptr) {
    engine().Destroy(*root, true);
  }
}

void UIComponent::ReapDestroyed() {
  std::vector<UIFormInstancePool::Entry> gone = pool_.TakeDestroyed();
  for (auto it = open_.begin(); it != open_.end();) {
    // Steps on before the removal, since RemoveOpen erases the node and would invalidate the
    // loop's iterator.
    const auto at = it++;
    if (at->form.IsNull()) gone.push_back(RemoveOpen(at));
  }
  if (gone.empty()) return;
  // Only reached when an instance is gone, so the usual frame skips this scan and the refresh of
  // all groups.
  std::erase_if(grouped_, [](const auto& entry) { return entry.second.IsNull(); });
  ReleaseInstances(std::move(gone));
  for (const auto& group : groups_) group->Refresh();
}

void UIComponent::ReleaseInstances(std::vector<UIFormInstancePool::Entry> entries) {
  auto* resources = GetComponent<ResourceComponent>(engine());
  for (UIFormInstancePool::Entry& entry : entries) {
    if (UIForm* form = entry.form.Get(); form != nullptr) {
      // The instance is destroyed before its asset is given back, so the template is not released
      // while a copy of it still exists. A null handle skips this step but not the unload.
      engine().Destroy(form->scene_object(), true);
    }
    if (resources != nullptr && entry.asset) resources->UnloadAsset(entry.asset);
  }
}

engine::Transform& UIComponent::InstanceRoot() {
  // Created on first use and again if something destroyed it; as a child of this component's
  // object it follows that object in the scene.
  if (engine::SceneObject* root = instance_root_.Get(); root != nullptr) return root->transform();
  engine::SceneObject& root = engine().CreateObject(kInstanceRootName, &transform());
  instance_root_ = engine::Handle<engine::SceneObject>(&root);
  return root.transform();
}

}  // namespace hearth::framework
