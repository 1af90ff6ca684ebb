/*
 * Drives the engine's time scale from a curve while a timeline clip plays. Read turns the clip's
 * JSON into an asset holding the curve, and a PlayableTime made from it learns the clip's length
 * in OnBehaviourPlay, adds up time in ProcessFrame and resets the scale in OnGraphStop.
 */
#include "host/gameplay/playable_time.h"

#include <algorithm>

#include "engine/animation/playable_asset.h"
#include "engine/animation/playable_director.h"
#include "engine/engine.h"

namespace hearth {

// Throws FieldError on a malformed key; an empty array is accepted and gives a curve without keys.
engine::AnimationCurve ReadGameplayCurve(const rapidjson::Value& value) {
  if (!value.IsArray())
    throw engine::FieldError("expected a curve: an array of [time, value] keys");
  engine::AnimationCurve curve;
  for (const auto& key : value.GetArray()) {
    if (!key.IsArray() || key.Size() != 2 || !key[0].IsNumber() || !key[1].IsNumber()) {
      throw engine::FieldError("expected a key [time, value] of two numbers");
    }
    const float time = static_cast<float>(key[0].GetDouble());
    // Only a step back in time is refused: keys at 0, 0.5, 0.5 pass, while 0.5 followed by 0.4
    // throws.
    if (!curve.times.empty() && time < curve.times.back()) {
      throw engine::FieldError("curve keys must be in time order");
    }
    curve.times.push_back(time);
    // The single number goes into the first component, which PlayableTime::Evaluate reads back as
    // x.
    curve.values.push_back({static_cast<float>(key[1].GetDouble()), 0, 0, 0});
  }
  return curve;
}

PlayableTimeAsset PlayableTimeAsset::Read(const rapidjson::Value& fields) {
  PlayableTimeAsset asset;
  if (!fields.IsObject()) throw engine::FieldError("expected an object");
  // mCurve is optional; without it the asset keeps an empty curve.
  if (auto it = fields.FindMember("mCurve"); it != fields.MemberEnd()) {
    try {
      asset.mCurve = ReadGameplayCurve(it->value);
    } catch (const engine::FieldError& e) {
      // Rethrown with the field's name in front, so the message tells where in the asset the bad
      // key sits.
      throw engine::FieldError("mCurve: {}", e.what());
    }
  }
  return asset;
}

void PlayableTime::OnBehaviourPlay(engine::PlayableDirector&, const engine::TimelineClip& clip) {
  maxTime = static_cast<float>(clip.duration);
}

void PlayableTime::ProcessFrame(engine::PlayableDirector& director, double delta) {
  // For a clip of 2 s, a curTime of 0.5 gives the fraction 0.25, at which the curve is read.
  curTime += static_cast<float>(delta);
  // A clip without length is at its end from the start.
  const float fraction = maxTime > 0 ? curTime / maxTime : 1;
  director.engine().time().set_timeScale(Evaluate(fraction));
}

void PlayableTime::OnGraphStop(engine::PlayableDirector& director) {
  // The scale belongs to the whole engine, so without this reset the game would stay at the
  // curve's last value after the timeline.
  director.engine().time().set_timeScale(1);
}

}  // namespace hearth
