/*
 * Holds a group's agents and decides which one a new sound gets. Group volume and mute are
 * combined with each agent's own values in Apply, which runs again whenever a group setting
 * changes.
 */
#include "framework/sound/sound_group.h"

#include <algorithm>
#include <cmath>

namespace hearth::framework {

SoundGroup::SoundGroup(std::string name, engine::SceneObject& root)
    : name_(std::move(name)), root_(&root) {}

void SoundGroup::SetMute(bool mute) {
  mute_ = mute;
  for (auto& agent : agents_) Apply(agent);
}

void SoundGroup::SetVolume(float volume) {
  // NaN would pass through clamp, so anything not finite becomes 0; 1.5 becomes 1.
  volume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
  for (auto& agent : agents_) Apply(agent);
}

int SoundGroup::PlayingCount() const {
  return static_cast<int>(std::count_if(agents_.begin(), agents_.end(),
                                        [](const auto& a) { return a.serial_id != 0; }));
}

void SoundGroup::AddAgent(engine::SceneObject& object) {
  auto& source = object.AddComponent<engine::AudioSource>();
  source.playOnAwake = false;
  SoundAgent agent;
  agent.source = engine::Handle<engine::AudioSource>(&source);
  agents_.push_back(std::move(agent));
}

// A free agent wins at once. Otherwise, with priorities 3, 1 and 1, a new sound of 1 replaces the
// older 1, and a new sound of 0 gets null.
SoundAgent* SoundGroup::Choose(int priority) {
  SoundAgent* lowest = nullptr;
  for (auto& agent : agents_) {
    if (agent.serial_id == 0) return &agent;
    if (lowest == nullptr || agent.priority < lowest->priority ||
        (agent.priority == lowest->priority && agent.started < lowest->started)) {
      lowest = &agent;
    }
  }
  if (lowest == nullptr || lowest->priority > priority) return nullptr;
  if (lowest->priority == priority && AvoidBeingReplacedBySamePriority) return nullptr;
  return lowest;
}

void SoundGroup::Apply(SoundAgent& agent) const {
  engine::AudioSource* source = agent.source.Get();
  if (source == nullptr) return;
  // Group volume 0.5 and sound volume 0.8 give 0.4.
  source->set_volume(volume_ * agent.volume_in_group);
  source->set_mute(mute_ || agent.mute_in_group);
}

}  // namespace hearth::framework
