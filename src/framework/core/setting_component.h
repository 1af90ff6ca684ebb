#pragma once
// The settings store as a framework component: loads on creation, saves at the end of any frame
// that changed a setting, and when destroyed, so nothing set is lost to a crash between saves.
// A save that failed is tried again after the next change, not every frame.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "framework/core/framework_component.h"
#include "framework/core/settings_store.h"

namespace hearth::framework {

class SettingComponent final : public FrameworkComponent {
 public:
  explicit SettingComponent(engine::SceneObject& owner);
  std::string_view type_name() const override { return "SettingComponent"; }

  // File name inside the persistent data folder.
  std::string m_FileName = "settings.json";

  SettingsStore& store();
  bool HasSetting(const std::string& key) { return store().HasSetting(key); }
  bool RemoveSetting(const std::string& key) { return store().RemoveSetting(key); }
  void RemoveAllSettings() { store().RemoveAllSettings(); }
  int Count() { return static_cast<int>(store().Count()); }
  bool GetBool(const std::string& key, bool def = false) { return store().GetBool(key, def); }
  void SetBool(const std::string& key, bool value) { store().SetBool(key, value); }
  int GetInt(const std::string& key, int def = 0) { return store().GetInt(key, def); }
  void SetInt(const std::string& key, int value) { store().SetInt(key, value); }
  float GetFloat(const std::string& key, float def = 0) { return store().GetFloat(key, def); }
  void SetFloat(const std::string& key, float value) { store().SetFloat(key, value); }
  std::string GetString(const std::string& key, const std::string& def = {}) {
    return store().GetString(key, def);
  }
  void SetString(const std::string& key, const std::string& value) { store().SetString(key, value); }
  bool Save() { return store().Save(); }
  bool Load() { return store().Load(); }

  void LateUpdate() override;
  void OnDestroy() override;

 private:
  std::unique_ptr<SettingsStore> store_;
  // The revision whose save failed: not retried every frame, only after the next change.
  std::optional<std::uint64_t> failed_revision_;
};

}  // namespace hearth::framework
