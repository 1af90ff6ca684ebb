#pragma once
// What a clip of a playable track runs while its timeline plays: made from the clip's asset when
// the director starts playing, told when the time enters and leaves the clip, given each frame
// inside it, and told when the timeline stops (then dropped).
#include <rapidjson/document.h>

#include <functional>
#include <memory>

namespace hearth::engine {

class PlayableDirector;
struct TimelineClip;

class PlayableBehaviour {
 public:
  virtual ~PlayableBehaviour() = default;
  virtual void OnBehaviourPlay(PlayableDirector& director, const TimelineClip& clip) {}
  // Every advance of the director while its time is inside the clip, with the advance's seconds.
  virtual void ProcessFrame(PlayableDirector& director, double delta) {}
  virtual void OnBehaviourPause(PlayableDirector& director) {}
  virtual void OnGraphStop(PlayableDirector& director) {}
};

// Makes a clip's behaviour from its asset's fields; throws FieldError for a malformed field.
using PlayableFactory = std::function<std::unique_ptr<PlayableBehaviour>(const rapidjson::Value&)>;

}  // namespace hearth::engine
