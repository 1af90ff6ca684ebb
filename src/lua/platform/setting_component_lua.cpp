#include <optional>
#include <string>

#include "framework/core/setting_component.h"
#include "lua/class.h"
#include "lua/platform/platform_bindings.h"

namespace hearth::lua::platform {

namespace {
using framework::SettingComponent;

void RegisterKeys(Class<SettingComponent>& cls) {
  cls.Method("HasSetting", &SettingComponent::HasSetting, "HasSetting(key)")
      .Method("RemoveSetting", &SettingComponent::RemoveSetting,
              "RemoveSetting(key): false when there was none")
      .Method("RemoveAllSettings", &SettingComponent::RemoveAllSettings, "removes every setting")
      .Method("Count", &SettingComponent::Count, "the number of settings")
      .Method(
          "GetAllSettingNames", [](SettingComponent& s) { return s.store().GetAllSettingNames(); },
          "the keys, as an array")
      .Method("Save", &SettingComponent::Save, "writes the file now; false when it failed")
      .Method("Load", &SettingComponent::Load, "reads the file again; false when it was unusable");
}

void RegisterValues(Class<SettingComponent>& cls) {
  using S = SettingComponent;
  cls.Method(
         "GetBool",
         [](S& s, const std::string& key, std::optional<bool> def) {
           return s.GetBool(key, def.value_or(false));
         },
         "GetBool(key[, default = false])")
      .Method("SetBool", &S::SetBool, "SetBool(key, value)")
      .Method(
          "GetInt",
          [](S& s, const std::string& key, std::optional<int> def) {
            return s.GetInt(key, def.value_or(0));
          },
          "GetInt(key[, default = 0])")
      .Method("SetInt", &S::SetInt, "SetInt(key, value)")
      .Method(
          "GetFloat",
          [](S& s, const std::string& key, std::optional<float> def) {
            return s.GetFloat(key, def.value_or(0));
          },
          "GetFloat(key[, default = 0])")
      .Method("SetFloat", &S::SetFloat, "SetFloat(key, value)")
      .Method(
          "GetString",
          [](S& s, const std::string& key, std::optional<std::string> def) {
            return s.GetString(key, def.value_or(""));
          },
          "GetString(key[, default = \"\"])")
      .Method("SetString", &S::SetString, "SetString(key, value)");
}
}  // namespace

void RegisterSettingComponent(State& state, engine::Engine&) {
  Class<SettingComponent> cls(state, "SettingComponent",
                              "The settings store: typed values saved in the persistent folder");
  cls.Base<framework::FrameworkComponent>();
  RegisterKeys(cls);
  RegisterValues(cls);
}

}  // namespace hearth::lua::platform
