#include <string>

#include "framework/ui_forms/ui_form.h"
#include "framework/ui_forms/ui_group.h"
#include "lua/class.h"
#include "lua/platform/ui_forms_lua.h"

namespace hearth::lua::platform {

void RegisterUIGroup(State& state, engine::Engine&) {
  using framework::UIGroup;
  Class<UIGroup>(state, "UIGroup",
                 "A named stack of open UI forms at one depth, the most recent on top")
      .Property("Name", &UIGroup::Name, "the group's name")
      .Property("Depth", &UIGroup::Depth, &UIGroup::SetDepth,
                "the group's depth (its forms hear every change through OnDepthChanged)")
      .Property("Pause", &UIGroup::Pause, &UIGroup::SetPause,
                "a paused group pauses and covers all its forms")
      .Property("UIFormCount", &UIGroup::UIFormCount, "the number of open forms")
      .Property("CurrentUIForm", &UIGroup::CurrentUIForm, "the top form, or nil")
      .Method("HasUIForm", Resolve<bool(int) const>(&UIGroup::HasUIForm), {"serialId"},
              "the form is open in this group")
      .Method("HasUIForm", Resolve<bool(const std::string&) const>(&UIGroup::HasUIForm),
              {"assetName"}, "a form of that asset is open in this group")
      .Method("GetUIForm", Resolve<framework::UIForm*(int) const>(&UIGroup::GetUIForm),
              {"serialId"}, "the form, or nil")
      .Method("GetUIForm",
              Resolve<framework::UIForm*(const std::string&) const>(&UIGroup::GetUIForm),
              {"assetName"}, "the topmost form of that asset, or nil")
      .Method("GetUIForms", &UIGroup::GetUIForms, {"assetName"},
              "the forms of that asset, top first")
      .Method("GetAllUIForms", &UIGroup::GetAllUIForms, "the forms, top first");
}

}  // namespace hearth::lua::platform
