#pragma once
// Slow motion from a timeline: a playable track's clip whose asset is a PlayableTimeAsset (its
// curve of time scale over the clip's fraction) runs a PlayableTime, which sets the engine's
// time scale from the curve each frame of the clip and puts it back to 1 when the timeline stops.
#include <rapidjson/document.h>

#include <memory>

#include "engine/animation/animation_clip.h"
#include "engine/animation/playable_behaviour.h"
#include "engine/component_factory.h"

namespace hearth {

// The curve of a template or timeline: [[time, value], ...] in time order.
engine::AnimationCurve ReadGameplayCurve(const rapidjson::Value& value);

class PlayableTime : public engine::PlayableBehaviour {
 public:
  explicit PlayableTime(engine::AnimationCurve curve) : mCurve(std::move(curve)) {}

  engine::AnimationCurve mCurve;
  float curTime = 0;
  float maxTime = 0;

  // The curve at a fraction of the clip.
  float Evaluate(float fraction) const { return mCurve.Evaluate(fraction).x; }

  void OnBehaviourPlay(engine::PlayableDirector& director,
                       const engine::TimelineClip& clip) override;
  void ProcessFrame(engine::PlayableDirector& director, double delta) override;
  void OnGraphStop(engine::PlayableDirector& director) override;
};

class PlayableTimeAsset {
 public:
  static constexpr const char* kTypeName = "PlayableTimeAsset";
  engine::AnimationCurve mCurve;

  std::unique_ptr<PlayableTime> CreatePlayable() const {
    return std::make_unique<PlayableTime>(mCurve);
  }
  // The asset of a clip: {"type": "PlayableTimeAsset", "mCurve": [[0, 1], [1, 0.2]]}.
  static PlayableTimeAsset Read(const rapidjson::Value& fields);
};

}  // namespace hearth
