#pragma once
// What a PlayableDirector plays. A TimelineAsset is a set of tracks, each with clips placed on
// it; a track is the key a director binds a scene object to (its output's sourceObject).
#include <rapidjson/document.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/object.h"

namespace hearth::engine {

struct PlayableBinding {
  std::string streamName;
  Object* sourceObject = nullptr;  // the key for SetGenericBinding
};

class PlayableAsset {
 public:
  virtual ~PlayableAsset() = default;
  const std::string& name() const { return name_; }
  virtual std::vector<PlayableBinding> outputs() const { return {}; }
  virtual double duration() const { return 0; }

 protected:
  explicit PlayableAsset(std::string name) : name_(std::move(name)) {}

 private:
  std::string name_;
};

enum class TrackType {
  Animation,   // the bound Animator plays a clip's state when the clip begins
  Activation,  // the bound object is active while the time is inside a clip
  Signal,      // clips are markers; the bound object gets the clip's message at its start
  Playable,    // each clip is an asset of a registered kind whose behaviour the director runs
};

struct TimelineClip {
  double start = 0;
  double duration = 0;
  std::string displayName;
  std::string state;      // Animation: the animator state to play
  std::string message;    // Signal: the receiver called on the bound object
  std::string parameter;  // Signal: its text argument
  // Playable: the clip asset's kind (ComponentFactory::RegisterPlayable) and its fields.
  std::string assetType;
  std::shared_ptr<const rapidjson::Document> assetFields;
  double end() const { return start + duration; }
};

// A track lives as long as its timeline; handles to it go null with it.
class TrackAsset final : public Object {
 public:
  TrackAsset(std::shared_ptr<ObjectTable> table, std::string name, TrackType type,
             std::vector<TimelineClip> clips, bool muted = false);
  TrackType type() const { return type_; }
  const std::vector<TimelineClip>& clips() const { return clips_; }
  bool muted() const { return muted_; }
  double end() const;

 private:
  TrackType type_;
  std::vector<TimelineClip> clips_;
  bool muted_;
};

struct TrackSpec {
  std::string name;
  TrackType type = TrackType::Animation;
  std::vector<TimelineClip> clips;
  bool muted = false;
};

class TimelineAsset final : public PlayableAsset {
 public:
  // A negative duration takes the end of the last clip.
  TimelineAsset(std::string name, std::vector<TrackSpec> tracks, double duration = -1);
  std::vector<PlayableBinding> outputs() const override;
  double duration() const override { return duration_; }
  const std::vector<std::unique_ptr<TrackAsset>>& tracks() const { return tracks_; }
  const TrackAsset* FindTrack(std::string_view name) const;

 private:
  std::shared_ptr<ObjectTable> table_;  // the tracks' own identities, apart from any engine
  std::vector<std::unique_ptr<TrackAsset>> tracks_;
  double duration_;
};

}  // namespace hearth::engine
