/*
 * Creates the store lazily, then writes changes out at the end of a frame and once more on
 * destruction.
 */
#include "framework/core/setting_component.h"

#include <filesystem>

namespace hearth::framework {

SettingComponent::SettingComponent(engine::SceneObject& owner) : FrameworkComponent(owner) {}

SettingsStore& SettingComponent::store() {
  // Opened on first use, after the template has set the file name.
  if (!store_) {
    const std::filesystem::path folder = engine().application().persistentDataPath();
    store_ = std::make_unique<SettingsStore>(folder / m_FileName, engine().log());
    store_->Load();
  }
  return *store_;
}

void SettingComponent::LateUpdate() {
  // An empty failed_revision_ equals no revision. If saving revision 7 fails, later frames stop
  // here until a change makes it 8.
  if (!store_ || !store_->dirty() || failed_revision_ == store_->revision()) return;
  if (store_->Save()) {
    failed_revision_.reset();
  } else {
    failed_revision_ = store_->revision();
  }
}

void SettingComponent::OnDestroy() {
  if (store_ && store_->dirty()) store_->Save();
}

}  // namespace hearth::framework
