#pragma once
// A sound group: a name, a volume and a mute switch over its sounds, and its agents: how many
// sounds it plays at once. Each agent is an engine AudioSource on an object of its own under the
// group's root; the sound manager gives a new sound a free agent, or the one with the lowest
// priority (oldest first among equals), unless every agent plays a more important sound.
#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/object.h"
#include "engine/scene_object.h"
#include "framework/resource/asset.h"

namespace hearth::framework {

class SoundComponent;

// One agent's current sound. serial_id 0: the agent is free.
struct SoundAgent {
  engine::Handle<engine::AudioSource> source;
  std::int32_t serial_id = 0;
  AssetPtr asset;  // held until the sound ends, then given back to the resource manager
  int priority = 0;
  float volume_in_group = 1;
  bool mute_in_group = false;
  std::uint64_t started = 0;  // play order, for the oldest among equals
  // The object the sound follows; it stops when the object hides. Null handle: unbound.
  engine::Handle<engine::SceneObject> bound;
  bool is_bound = false;
  std::int32_t bound_entity_id = 0;  // for an entity: the show it was bound to (0: an object)
  float fade_out = 0;                // seconds, when it was stopped fading out
  bool stopping = false;
};

class SoundGroup {
 public:
  SoundGroup(std::string name, engine::SceneObject& root);

  const std::string& Name() const { return name_; }
  // An equal priority does not replace a playing sound when set.
  bool AvoidBeingReplacedBySamePriority = false;
  bool Mute() const { return mute_; }
  void SetMute(bool mute);
  float Volume() const { return volume_; }
  void SetVolume(float volume);  // 0..1
  int SoundAgentCount() const { return static_cast<int>(agents_.size()); }
  // Sounds playing (or paused) now.
  int PlayingCount() const;

  // The manager's side.
  void AddAgent(engine::SceneObject& object);
  std::vector<SoundAgent>& agents() { return agents_; }
  const std::vector<SoundAgent>& agents() const { return agents_; }
  // Where a sound of `priority` may go: a free agent, else the least important one it may
  // replace; null when it is ignored for priority.
  SoundAgent* Choose(int priority);
  // The agent's source takes the group's volume and mute with its own.
  void Apply(SoundAgent& agent) const;
  engine::Handle<engine::SceneObject> root() const { return root_; }

 private:
  std::string name_;
  engine::Handle<engine::SceneObject> root_;
  bool mute_ = false;
  float volume_ = 1;
  std::vector<SoundAgent> agents_;
};

}  // namespace hearth::framework
