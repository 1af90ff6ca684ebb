#pragma once
// The JSON forms of clips, controllers and timelines, as templates and ".asset" files write
// them (docs/content-formats.md). Malformed input throws FieldError naming the path inside the
// value ("layers[0].states[1].clip: expected ...").
#include <rapidjson/document.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/animation/animation_clip.h"
#include "engine/animation/playable_asset.h"
#include "engine/animation/runtime_animator_controller.h"

namespace hearth::engine {

// Finds a named clip of a model asset; null (and logged by it) when there is none. Without a
// lookup (checking a template before anything loads), references to model clips are accepted.
using AnimationClipLookup = std::function<std::shared_ptr<const AnimationClip>(
    const std::string& model, const std::string& clip)>;

std::shared_ptr<const AnimationClip> ParseAnimationClip(const rapidjson::Value& value);
std::shared_ptr<RuntimeAnimatorController> ParseAnimatorController(
    const rapidjson::Value& value, const AnimationClipLookup& lookup);
std::shared_ptr<TimelineAsset> ParseTimelineAsset(const rapidjson::Value& value);

}  // namespace hearth::engine
