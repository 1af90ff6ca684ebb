#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/ui_forms/ui_component.h"
#include "framework/ui_forms/ui_form.h"
#include "framework/ui_forms/ui_group.h"
#include "lua/class.h"
#include "lua/platform/ui_forms_lua.h"
#include "lua/platform/ui_user_data_lua.h"

namespace hearth::lua::platform {

namespace {
using framework::UIComponent;
using framework::UIForm;
using framework::UIGroup;
using Text = const std::string&;

void RegisterGroups(Class<UIComponent>& ui) {
  ui.Property("UIGroupCount", &UIComponent::UIGroupCount, "the number of groups")
      .Method(
          "AddUIGroup", [](UIComponent& c, Text name) { return c.AddUIGroup(name); }, {"name"},
          "a new group at depth 0; false when the name is taken")
      .Method(
          "AddUIGroup",
          [](UIComponent& c, Text name, int depth) { return c.AddUIGroup(name, depth); },
          {"name", "depth"}, "a new group; false when the name is taken")
      .Method("HasUIGroup", &UIComponent::HasUIGroup, {"name"}, "a group of that name exists")
      .Method(
          "GetUIGroup", [](const UIComponent& c, Text name) { return c.SharedUIGroup(name); },
          {"name"}, "the group, or nil")
      .Method(
          "GetAllUIGroups",
          [](const UIComponent& c) {
            std::vector<std::shared_ptr<UIGroup>> groups;
            for (UIGroup* group : c.GetAllUIGroups())
              groups.push_back(c.SharedUIGroup(group->Name()));
            return groups;
          },
          "the groups in the order they were added");
}

void RegisterOpenAndClose(Class<UIComponent>& ui) {
  ui.Method(
        "OpenUIForm",
        [](UIComponent& c, Text asset, Text group) { return c.OpenUIForm(asset, group); },
        {"assetName", "groupName"}, "the serial id, or -1 for an unknown group")
      .Method(
          "OpenUIForm",
          [](UIComponent& c, Text asset, Text group, ScriptUserData userData) {
            return c.OpenUIForm(asset, group, 0, false, std::move(userData.value));
          },
          {"assetName", "groupName", "userData"}, "the same, with userData for the form")
      .Method(
          "OpenUIForm",
          [](UIComponent& c, Text asset, Text group, int priority, bool pauseCovered) {
            return c.OpenUIForm(asset, group, priority, pauseCovered);
          },
          {"assetName", "groupName", "priority", "pauseCoveredUIForm"},
          "the same, at that priority, pausing the forms it covers when asked")
      .Method(
          "OpenUIForm",
          [](UIComponent& c, Text asset, Text group, int priority, bool pauseCovered,
             ScriptUserData userData) {
            return c.OpenUIForm(asset, group, priority, pauseCovered, std::move(userData.value));
          },
          {"assetName", "groupName", "priority", "pauseCoveredUIForm", "userData"},
          "the same, with userData for the form")
      .Method(
          "CloseUIForm", [](UIComponent& c, int serialId) { c.CloseUIForm(serialId); },
          {"serialId"}, "closes an open form, drops a loading one")
      .Method(
          "CloseUIForm",
          [](UIComponent& c, int serialId, ScriptUserData userData) {
            c.CloseUIForm(serialId, std::move(userData.value));
          },
          {"serialId", "userData"}, "the same, with userData for the form")
      .Method(
          "CloseUIForm", [](UIComponent& c, UIForm& form) { c.CloseUIForm(form); }, {"uiForm"},
          "closes that form")
      .Method(
          "CloseUIForm",
          [](UIComponent& c, UIForm& form, ScriptUserData userData) {
            c.CloseUIForm(form, std::move(userData.value));
          },
          {"uiForm", "userData"}, "closes that form, with userData for it")
      .Method(
          "CloseAllLoadedUIForms", [](UIComponent& c) { c.CloseAllLoadedUIForms(); },
          "closes every open form")
      .Method(
          "CloseAllLoadedUIForms",
          [](UIComponent& c, ScriptUserData userData) {
            c.CloseAllLoadedUIForms(std::move(userData.value));
          },
          {"userData"}, "the same, with userData for each form")
      .Method("CloseAllLoadingUIForms", &UIComponent::CloseAllLoadingUIForms,
              "drops every form still loading")
      .Method(
          "RefocusUIForm", [](UIComponent& c, UIForm& form) { c.RefocusUIForm(form); }, {"uiForm"},
          "puts the form on top of its group")
      .Method(
          "RefocusUIForm",
          [](UIComponent& c, UIForm& form, ScriptUserData userData) {
            c.RefocusUIForm(form, std::move(userData.value));
          },
          {"uiForm", "userData"}, "the same, with userData for the form");
}

void RegisterQueries(Class<UIComponent>& ui) {
  ui.Method("HasUIForm", Resolve<bool(int) const>(&UIComponent::HasUIForm), {"serialId"},
            "the form is open")
      .Method("HasUIForm", Resolve<bool(Text) const>(&UIComponent::HasUIForm), {"assetName"},
              "a form of that asset is open")
      .Method("GetUIForm", Resolve<UIForm*(int) const>(&UIComponent::GetUIForm), {"serialId"},
              "the open form, or nil")
      .Method("GetUIForm", Resolve<UIForm*(Text) const>(&UIComponent::GetUIForm), {"assetName"},
              "an open form of that asset, or nil")
      .Method("GetUIForms", &UIComponent::GetUIForms, {"assetName"}, "the open forms of that asset")
      .Method("GetAllLoadedUIForms", &UIComponent::GetAllLoadedUIForms,
              "every open form, group by group, top first")
      .Method("GetAllLoadingUIFormSerialIds", &UIComponent::GetAllLoadingUIFormSerialIds,
              "the serial ids of the forms still loading")
      .Method("IsLoadingUIForm", Resolve<bool(int) const>(&UIComponent::IsLoadingUIForm),
              {"serialId"}, "the form is still loading")
      .Method("IsLoadingUIForm", Resolve<bool(Text) const>(&UIComponent::IsLoadingUIForm),
              {"assetName"}, "a form of that asset is still loading")
      .Method(
          "IsValidUIForm",
          [](const UIComponent& c, const engine::Handle<UIForm>& form) {
            return c.IsValidUIForm(form.Get());
          },
          {"uiForm"}, "the form is open in this manager");
}

void RegisterInstancePool(Class<UIComponent>& ui) {
  ui.Property(
        "InstanceAutoReleaseInterval",
        [](const UIComponent& c) { return c.m_InstanceAutoReleaseInterval; },
        [](UIComponent& c, float seconds) { c.m_InstanceAutoReleaseInterval = seconds; },
        "seconds between two passes that release expired pooled instances")
      .Property(
          "InstanceCapacity", [](const UIComponent& c) { return c.m_InstanceCapacity; },
          [](UIComponent& c, int capacity) { c.m_InstanceCapacity = capacity; },
          "the number of closed instances the pool keeps")
      .Property(
          "InstanceExpireTime", [](const UIComponent& c) { return c.m_InstanceExpireTime; },
          [](UIComponent& c, float seconds) { c.m_InstanceExpireTime = seconds; },
          "seconds a closed instance may stay unused before it is released")
      .Property(
          "PooledInstanceCount", [](const UIComponent& c) { return c.PooledInstanceCount(); },
          "closed instances waiting in the pool");
}
}  // namespace

void RegisterUIComponent(State& state, engine::Engine&) {
  Class<UIComponent> ui(state, "UIComponent",
                        "The UI-form manager: groups, forms opened from templates, and a pool of "
                        "closed instances");
  ui.Base<framework::FrameworkComponent>();
  RegisterGroups(ui);
  RegisterOpenAndClose(ui);
  RegisterQueries(ui);
  RegisterInstancePool(ui);
}

}  // namespace hearth::lua::platform
