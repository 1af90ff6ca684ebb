/*
 * Opens and closes windows and decides which one receives the escape key. Serial ids of listed
 * windows sit in one static list per known group, newest last, and EscapeUI takes the last id of
 * the first non-empty list in priority order. Opening a window does not list it here: AddUIToList
 * and DelUIFromList must be called for that. The close functions likewise leave the lists alone
 * and work on the forms of the UI component.
 */
#include "host/ui/ui_extension.h"

#include <algorithm>
#include <any>
#include <utility>

#include "framework/core/event_component.h"
#include "framework/core/reference_pool.h"
#include "framework/ui_forms/ui_component.h"
#include "framework/ui_forms/ui_form.h"
#include "framework/ui_forms/ui_group.h"
#include "host/app/asset_utility.h"
#include "host/app/client_app.h"
#include "host/ui/script_value.h"
#include "host/ui/ui_logic.h"
#include "host/ui/ui_lua_data.h"
#include "host/ui/window_events.h"
#include "host/ui/window_file_name.h"

namespace hearth {

// Static, so the ids outlive any one UI component until ResetLists empties the lists.
std::vector<int> UIExtension::s_GuideGroupList;
std::vector<int> UIExtension::s_CardGroupList;
std::vector<int> UIExtension::s_EffectGroupList;
std::vector<int> UIExtension::s_BoxGroupList;
std::vector<int> UIExtension::s_MainUIGroupList;
std::vector<int> UIExtension::s_UIGroupList;

namespace {
// Forms of this group survive CloseAllUI.
constexpr const char* kPackageGroup = "Package";

bool RemoveFirst(std::vector<int>& list, int id) {
  auto it = std::find(list.begin(), list.end(), id);
  if (it == list.end()) return false;
  list.erase(it);
  return true;
}
}  // namespace

// The match is exact. An unknown group gives nullptr, so AddUIToList ignores its windows and they
// never compete for the escape key.
std::vector<int>* UIExtension::ListOf(const std::string& groupName) {
  static const std::pair<const char*, std::vector<int>*> kGroups[] = {
      {"Guide", &s_GuideGroupList},     {"Card", &s_CardGroupList},
      {"EffectUI", &s_EffectGroupList}, {"Box", &s_BoxGroupList},
      {"MainUI", &s_MainUIGroupList},   {"UI", &s_UIGroupList},
  };
  for (const auto& [name, list] : kGroups) {
    if (groupName == name) return list;
  }
  return nullptr;
}

const std::vector<int>* UIExtension::GroupList(const std::string& groupName) {
  return ListOf(groupName);
}

void UIExtension::ResetLists() {
  for (std::vector<int>* list : {&s_GuideGroupList, &s_CardGroupList, &s_EffectGroupList,
                                 &s_BoxGroupList, &s_MainUIGroupList, &s_UIGroupList}) {
    list->clear();
  }
}

void UIExtension::AddUIToList(int id, const std::string& groupName) {
  std::vector<int>* list = ListOf(groupName);
  if (list == nullptr) return;
  // Removing first keeps an id unique within its list and makes it the newest: adding 5 to 3, 5, 7
  // gives 3, 7, 5.
  RemoveFirst(*list, id);
  list->push_back(id);
}

void UIExtension::DelUIFromList(int id) {
  // Removal order, which differs from the escape priority.
  for (std::vector<int>* list : {&s_GuideGroupList, &s_BoxGroupList, &s_MainUIGroupList,
                                 &s_UIGroupList, &s_CardGroupList, &s_EffectGroupList}) {
    // Stops at the first hit, so one call removes one entry. An id listed under two groups needs
    // two calls.
    if (RemoveFirst(*list, id)) return;
  }
}

// Group priority beats age: with 6 in the Box list and 4, 9 in the UI list the answer is 6, and 9
// follows once 6 is removed. The result is -1 when all the lists are empty.
int UIExtension::GetTopUIFromList() {
  for (const std::vector<int>* list : {&s_GuideGroupList, &s_CardGroupList, &s_EffectGroupList,
                                       &s_BoxGroupList, &s_MainUIGroupList, &s_UIGroupList}) {
    if (!list->empty()) return list->back();
  }
  return -1;
}

void UIExtension::EscapeUI(framework::UIComponent& ui) {
  const int top = GetTopUIFromList();
  if (top < 0) return;
  framework::UIForm* form = ui.GetUIForm(top);
  // Only script-bound windows list themselves; an entry that leads to anything else is stale
  // and would block the key for good.
  auto* logic = form != nullptr ? dynamic_cast<UILogic*>(form->Logic()) : nullptr;
  if (logic == nullptr) {
    // One stale entry is dropped per call and nothing else happens, so the window below it gets
    // the key on the next call.
    DelUIFromList(top);
    return;
  }
  // The entry stays listed here; whether the window closes or leaves the list is up to its own
  // handler.
  logic->OnEscape();
}

int UIExtension::OpenUI(framework::UIComponent& ui, const std::string& assetName,
                        const std::string& groupName, std::shared_ptr<UILuaData> luaData) {
  const std::string path = AssetUtility::GetUIPath(assetName);
  std::any userData;
  // Assigned only when set, so a missing record arrives as an empty any and not as one holding a
  // null pointer.
  if (luaData) userData = luaData;
  const int serialId = ui.OpenUIForm(path, groupName, 0, false, std::move(userData));
  // Fired after the open request because the event carries the serial id it returned. Without an
  // event component the window is still requested and the id still returned.
  if (framework::EventComponent* bus = ClientApp::Get<framework::EventComponent>();
      bus != nullptr) {
    auto args = framework::ReferencePool::Acquire<OpenUIFormStartEventArgs>();
    args->Fill(serialId, path, ScriptAny(luaData));
    bus->Fire(&ui, std::move(args));
  }
  return serialId;
}

void UIExtension::SafeCloseUIForm(framework::UIComponent& ui, int id) {
  // Covers forms that are still loading as well as open ones; an id that is neither is ignored.
  if (ui.HasUIForm(id) || ui.IsLoadingUIForm(id)) ui.CloseUIForm(id);
}

void UIExtension::CloseAllUI(framework::UIComponent& ui) {
  std::vector<int> ids;
  // Ids are copied before anything closes, so no form pointer is held across a CloseUIForm call.
  // Forms still loading are not in this list and stay untouched.
  for (framework::UIForm* form : ui.GetAllLoadedUIForms()) ids.push_back(form->SerialId());
  for (int id : ids) {
    // The group is fetched anew for each id, so its pointer is not carried over from before the
    // previous close.
    const framework::UIGroup* package = ui.GetUIGroup(kPackageGroup);
    if (package != nullptr && package->HasUIForm(id)) continue;
    ui.CloseUIForm(id);
  }
}

void UIExtension::CloseGroupUI(framework::UIComponent& ui, const std::string& groupName) {
  framework::UIGroup* group = ui.GetUIGroup(groupName);
  if (group == nullptr) return;
  std::vector<int> ids;
  for (framework::UIForm* form : group->GetAllUIForms()) ids.push_back(form->SerialId());
  for (int id : ids) ui.CloseUIForm(id);
}

void UIExtension::CloseGroupUIEx(framework::UIComponent& ui, const std::string& groupName,
                                 const std::vector<std::string>& keep) {
  framework::UIGroup* group = ui.GetUIGroup(groupName);
  if (group == nullptr) return;
  std::vector<std::pair<int, std::string>> forms;
  for (framework::UIForm* form : group->GetAllUIForms()) {
    // The name is copied along with the id, because the form may be gone by the time the second
    // loop compares it.
    forms.emplace_back(form->SerialId(), WindowFileName(form->UIFormAssetName()));
  }
  for (const auto& [id, name] : forms) {
    // Names in keep must equal what WindowFileName returns, not the full asset path. An empty keep
    // closes the whole group. The checked close skips a form that an earlier close in this loop
    // already took down.
    if (std::find(keep.begin(), keep.end(), name) == keep.end()) SafeCloseUIForm(ui, id);
  }
}

}  // namespace hearth
