/*
 * Binds the settings component for scripts: key management, saving and loading, and typed access
 * to bool, int, float and string values. RegisterSettingComponent creates one Class object and
 * passes it by reference to two helpers, which add their methods to it. The setters bind directly
 * to the component, while the getters go through lambdas that supply a default when the script
 * leaves it out.
 */
#include <optional>
#include <string>

#include "framework/core/setting_component.h"
#include "lua/class.h"
#include "lua/platform/platform_bindings.h"

namespace hearth::lua::platform {

namespace {
using framework::SettingComponent;

// The entries bind to the component itself except GetAllSettingNames, which asks the store behind
// it.
void RegisterKeys(Class<SettingComponent>& cls) {
  cls.Method("HasSetting", &SettingComponent::HasSetting, {"key"}, "whether the key is stored")
      .Method("RemoveSetting", &SettingComponent::RemoveSetting, {"key"},
              "false when there was none")
      .Method("RemoveAllSettings", &SettingComponent::RemoveAllSettings, "removes every setting")
      .Method("Count", &SettingComponent::Count, "the number of settings")
      .Method(
          "GetAllSettingNames", [](SettingComponent& s) { return s.store().GetAllSettingNames(); },
          "the keys, as an array")
      .Method("Save", &SettingComponent::Save, "writes the file now; false when it failed")
      .Method("Load", &SettingComponent::Load, "reads the file again; false when it was unusable");
}

// Each getter takes its default as an optional, so GetInt with a key that is not stored gives 0
// when called with the key alone and 5 when called with 5 as the second argument.
void RegisterValues(Class<SettingComponent>& cls) {
  using S = SettingComponent;
  cls.Method(
         "GetBool",
         [](S& s, const std::string& key, std::optional<bool> def) {
           return s.GetBool(key, def.value_or(false));
         },
         {"key", "default = false"}, "the stored value, or default")
      .Method("SetBool", &S::SetBool, {"key", "value"}, "stores value under key")
      .Method(
          "GetInt",
          [](S& s, const std::string& key, std::optional<int> def) {
            return s.GetInt(key, def.value_or(0));
          },
          {"key", "default = 0"}, "the stored value, or default")
      .Method("SetInt", &S::SetInt, {"key", "value"}, "stores value under key")
      .Method(
          "GetFloat",
          [](S& s, const std::string& key, std::optional<float> def) {
            return s.GetFloat(key, def.value_or(0));
          },
          {"key", "default = 0"}, "the stored value, or default")
      .Method("SetFloat", &S::SetFloat, {"key", "value"}, "stores value under key")
      .Method(
          "GetString",
          [](S& s, const std::string& key, std::optional<std::string> def) {
            return s.GetString(key, def.value_or(""));
          },
          {"key", "default = \"\""}, "the stored value, or default")
      .Method("SetString", &S::SetString, {"key", "value"}, "stores value under key");
}
}  // namespace

// The engine is not used: each method works on the component it is called on. The class object is
// a local, so the helpers may use it only while this function runs.
void RegisterSettingComponent(State& state, engine::Engine&) {
  Class<SettingComponent> cls(state, "SettingComponent",
                              "The settings store: typed values saved in the persistent folder");
  cls.Base<framework::FrameworkComponent>();
  RegisterKeys(cls);
  RegisterValues(cls);
}

}  // namespace hearth::lua::platform
