/*
 * Turns parsed JSON into animation clips, animator controllers and timelines. The three public
 * functions share a set of small readers, and a reader is handed the path of the value it looks
 * at, so an error can name the exact place, such as layers[0].states[2].speed. Parsing goes from
 * the outside in: an object and its keys are checked before its fields and children are read. The
 * first problem throws, so a caller gets a complete asset or none. A controller also resolves clip
 * names, first among its own clips and then through the caller's lookup.
 */
#include "engine/animation/animation_json.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string_view>

#include "engine/component_factory.h"

namespace hearth::engine {

namespace {

// Never returns, so callers may use a value right after the check that guards it, with no else
// branch.
[[noreturn]] void AnimJsonFail(const std::string& path, std::string_view why) {
  throw FieldError("{}: {}", path, why);
}

// An empty path stands for the root and adds no dot: "curves" stays "curves" there, but becomes
// "layers[0].curves" below "layers[0]".
std::string AnimJsonAt(const std::string& path, std::string_view key) {
  return path.empty() ? std::string(key) : path + "." + std::string(key);
}

std::string AnimJsonIndex(const std::string& path, rapidjson::SizeType i) {
  return path + "[" + std::to_string(i) + "]";
}

// Returns nullptr only for an absent key. A key set to JSON null gives a pointer to that null,
// which the typed readers then refuse instead of taking their fallback. The pointer refers into
// the caller's JSON tree, and the object check must come first.
const rapidjson::Value* AnimJsonMember(const rapidjson::Value& object, const char* key) {
  auto it = object.FindMember(key);
  return it == object.MemberEnd() ? nullptr : &it->value;
}

void AnimJsonRequireObject(const rapidjson::Value& v, const std::string& path) {
  if (!v.IsObject()) AnimJsonFail(path.empty() ? "value" : path, "expected an object");
}

// Makes a misspelled optional key an error; otherwise its fallback would be used with no notice.
// The value must already be known to be an object.
void AnimJsonOnlyKeys(const rapidjson::Value& v, const std::string& path,
                      std::initializer_list<std::string_view> keys) {
  for (auto it = v.MemberBegin(); it != v.MemberEnd(); ++it) {
    const std::string_view key(it->name.GetString(), it->name.GetStringLength());
    if (std::find(keys.begin(), keys.end(), key) == keys.end()) {
      AnimJsonFail(AnimJsonAt(path, key), "unknown key");
    }
  }
}

double AnimJsonNumber(const rapidjson::Value& object, const char* key, const std::string& path,
                      double fallback, bool required = false) {
  const rapidjson::Value* v = AnimJsonMember(object, key);
  if (v == nullptr) {
    if (required) AnimJsonFail(AnimJsonAt(path, key), "missing");
    return fallback;
  }
  // The fallback is for an absent key only; one with the wrong type is an error even when it is
  // optional.
  if (!v->IsNumber() || !std::isfinite(v->GetDouble())) {
    AnimJsonFail(AnimJsonAt(path, key), "expected a number");
  }
  return v->GetDouble();
}

// An absent optional key and an empty string both come back empty. "required" asks only for the
// key to be there, so callers that need some text test for empty themselves.
std::string AnimJsonString(const rapidjson::Value& object, const char* key, const std::string& path,
                           bool required = false) {
  const rapidjson::Value* v = AnimJsonMember(object, key);
  if (v == nullptr) {
    if (required) AnimJsonFail(AnimJsonAt(path, key), "missing");
    return {};
  }
  if (!v->IsString()) AnimJsonFail(AnimJsonAt(path, key), "expected a string");
  return {v->GetString(), v->GetStringLength()};
}

bool AnimJsonBool(const rapidjson::Value& object, const char* key, const std::string& path,
                  bool fallback) {
  const rapidjson::Value* v = AnimJsonMember(object, key);
  if (v == nullptr) return fallback;
  if (!v->IsBool()) AnimJsonFail(AnimJsonAt(path, key), "expected a boolean");
  return v->GetBool();
}

const rapidjson::Value& AnimJsonArray(const rapidjson::Value& object, const char* key,
                                      const std::string& path) {
  // Static because a reference to it is returned. Callers can then loop over an absent array as
  // over an empty one.
  static const rapidjson::Value kEmpty(rapidjson::kArrayType);
  const rapidjson::Value* v = AnimJsonMember(object, key);
  if (v == nullptr) return kEmpty;
  if (!v->IsArray()) AnimJsonFail(AnimJsonAt(path, key), "expected an array");
  return *v;
}

// A key's value: a number, or an array of 3 or 4 numbers.
Vector4 AnimJsonKeyValue(const rapidjson::Value& v, const std::string& path, int& width) {
  // The width tells the caller how many numbers were written, which the four-component result no
  // longer shows.
  if (v.IsNumber()) {
    width = 1;
    return {static_cast<float>(v.GetDouble()), 0, 0, 0};
  }
  if (!v.IsArray() || v.Size() < 3 || v.Size() > 4) {
    AnimJsonFail(path, "expected a number or an array of 3 or 4 numbers");
  }
  // The fourth component starts at 1, so a colour given as [1, 0, 0] becomes 1, 0, 0, 1 and is
  // opaque, while the width still says 3.
  Vector4 out(0, 0, 0, 1);
  for (rapidjson::SizeType i = 0; i < v.Size(); ++i) {
    if (!v[i].IsNumber() || !std::isfinite(v[i].GetDouble()))
      AnimJsonFail(path, "expected numbers");
    out[static_cast<int>(i)] = static_cast<float>(v[i].GetDouble());
  }
  width = static_cast<int>(v.Size());
  return out;
}

AnimationCurve ParseAnimCurve(const rapidjson::Value& v, const std::string& path) {
  AnimJsonRequireObject(v, path);
  AnimJsonOnlyKeys(v, path, {"path", "property", "keys"});
  AnimationCurve curve;
  curve.path = AnimJsonString(v, "path", path);
  const std::string property = AnimJsonString(v, "property", path, true);
  // The count of numbers a key's value must have. Two values are special: 0 means not known yet,
  // and -1 means three or four.
  int want = 3;
  bool euler = false;
  if (property == "localPosition") {
    curve.property = AnimatedProperty::LocalPosition;
  } else if (property == "localRotation") {
    curve.property = AnimatedProperty::LocalRotation;
    want = 4;
  } else if (property == "localEulerAngles") {
    curve.property = AnimatedProperty::LocalRotation;
    euler = true;
  } else if (property == "localScale") {
    curve.property = AnimatedProperty::LocalScale;
  } else if (property.starts_with("material.") && property.size() > 9) {
    // The prefix is nine characters long, so "material.glow" gives "glow". The bare prefix fails
    // the size test and ends in the error below.
    curve.propertyName = property.substr(9);
    want = 0;  // the first key decides: a float or a colour
  } else {
    AnimJsonFail(AnimJsonAt(path, "property"),
                 "expected localPosition, localRotation, localEulerAngles, localScale or "
                 "material.<name>");
  }
  const rapidjson::Value& keys = AnimJsonArray(v, "keys", path);
  const std::string keys_path = AnimJsonAt(path, "keys");
  // A material curve also depends on this, as its kind is taken from the first key.
  if (keys.Empty()) AnimJsonFail(keys_path, "a curve needs at least one key");
  for (rapidjson::SizeType i = 0; i < keys.Size(); ++i) {
    const std::string at = AnimJsonIndex(keys_path, i);
    const rapidjson::Value& key = keys[i];
    if (!key.IsArray() || key.Size() != 2 || !key[0].IsNumber()) {
      AnimJsonFail(at, "expected [time, value]");
    }
    const float time = static_cast<float>(key[0].GetDouble());
    if (!std::isfinite(time) || time < 0) AnimJsonFail(at, "the time must be a number >= 0");
    // Equal times pass, which allows a sudden jump between two values. The clip constructor
    // refuses unsorted keys too, but here the error can name the key.
    if (!curve.times.empty() && time < curve.times.back())
      AnimJsonFail(at, "keys out of time order");
    int width = 0;
    Vector4 value = AnimJsonKeyValue(key[1], at, width);
    // Runs for the first key of a material curve only, since it leaves want nonzero. After [1, 0,
    // 0] a later [0, 1, 0, 0.5] is accepted, but a plain number is not; after a plain number only
    // plain numbers are.
    if (want == 0) {
      curve.property =
          width == 1 ? AnimatedProperty::MaterialFloat : AnimatedProperty::MaterialColor;
      want = width == 1 ? 1 : -1;
    }
    const bool fits = want == -1 ? width >= 3 : width == want;
    if (!fits)
      AnimJsonFail(at, fmt::format("expected a value of {} numbers", want == -1 ? 4 : want));
    // Angles become a quaternion key by key, so sampling blends rotations and not angles. It takes
    // the shorter way round, and two keys a full turn apart show no motion between them; a spin
    // needs keys in between.
    if (euler) {
      const Quaternion q = QuaternionFromEuler({value.x, value.y, value.z});
      value = {q.x, q.y, q.z, q.w};
    }
    curve.times.push_back(time);
    curve.values.push_back(value);
  }
  return curve;
}

// Events may be listed in any order, as the clip sorts them.
AnimationEvent ParseAnimEvent(const rapidjson::Value& v, const std::string& path) {
  AnimJsonRequireObject(v, path);
  AnimJsonOnlyKeys(v, path, {"time", "functionName", "stringParameter"});
  AnimationEvent event;
  event.time = static_cast<float>(AnimJsonNumber(v, "time", path, 0, true));
  if (event.time < 0) AnimJsonFail(AnimJsonAt(path, "time"), "expected a time >= 0");
  event.functionName = AnimJsonString(v, "functionName", path, true);
  if (event.functionName.empty()) AnimJsonFail(AnimJsonAt(path, "functionName"), "empty");
  event.stringParameter = AnimJsonString(v, "stringParameter", path);
  return event;
}

std::shared_ptr<const AnimationClip> ParseAnimClipAt(const rapidjson::Value& v,
                                                     const std::string& path) {
  AnimJsonRequireObject(v, path);
  AnimJsonOnlyKeys(v, path, {"name", "length", "loop", "curves", "events"});
  std::vector<AnimationCurve> curves;
  const rapidjson::Value& list = AnimJsonArray(v, "curves", path);
  for (rapidjson::SizeType i = 0; i < list.Size(); ++i) {
    curves.push_back(ParseAnimCurve(list[i], AnimJsonIndex(AnimJsonAt(path, "curves"), i)));
  }
  std::vector<AnimationEvent> events;
  const rapidjson::Value& event_list = AnimJsonArray(v, "events", path);
  for (rapidjson::SizeType i = 0; i < event_list.Size(); ++i) {
    events.push_back(ParseAnimEvent(event_list[i], AnimJsonIndex(AnimJsonAt(path, "events"), i)));
  }
  // The -1 for an absent length asks the clip to work out its own from its curves and events. A
  // written negative length is therefore refused, and the member test tells the two cases apart.
  const double length = AnimJsonNumber(v, "length", path, -1);
  if (AnimJsonMember(v, "length") != nullptr && length < 0) {
    AnimJsonFail(AnimJsonAt(path, "length"), "expected a length >= 0");
  }
  return std::make_shared<AnimationClip>(AnimJsonString(v, "name", path, true), std::move(curves),
                                         std::move(events), static_cast<float>(length),
                                         AnimJsonBool(v, "loop", path, false));
}

// State shared while one controller is read. It holds references to the caller's JSON and lookup,
// so it must not outlive that call.
struct AnimControllerParse {
  const rapidjson::Value& root;
  const AnimationClipLookup& lookup;
  std::string model;
  std::vector<std::shared_ptr<const AnimationClip>> clips;
  std::map<std::string, std::shared_ptr<const AnimationClip>> looked_up;

  // Tries the controller's own clips by the whole name first, so one of them may have a '#' in its
  // name. After that the name is split into a source and a clip. The result may be null.
  std::shared_ptr<const AnimationClip> Named(const std::string& name, const std::string& path) {
    for (const auto& clip : clips) {
      if (clip->name() == name) return clip;
    }
    std::string source = model;
    std::string clip_name = name;
    // With model "hero", the names "run" and "hero#run" both end as source "hero" and clip "run",
    // and so share one entry in looked_up.
    if (const auto hash = name.find('#'); hash != std::string::npos) {
      source = name.substr(0, hash);
      clip_name = name.substr(hash + 1);
    }
    if (source.empty()) AnimJsonFail(path, fmt::format("no clip named '{}'", name));
    // Without a lookup the state is kept with a null clip. The source test comes first, so a name
    // that could not be found anywhere fails either way.
    if (!lookup) return nullptr;
    // States naming one model clip share it rather than each loading their own.
    auto [it, fresh] = looked_up.try_emplace(source + "#" + clip_name);
    // A null result is remembered too, so the lookup is asked once for each clip in a controller.
    if (fresh) it->second = lookup(source, clip_name);
    return it->second;
  }

  AnimatorState State(const rapidjson::Value& v, const std::string& path) {
    AnimJsonRequireObject(v, path);
    AnimJsonOnlyKeys(v, path, {"name", "clip", "speed"});
    AnimatorState state;
    state.name = AnimJsonString(v, "name", path, true);
    if (state.name.empty()) AnimJsonFail(AnimJsonAt(path, "name"), "empty");
    state.speed = static_cast<float>(AnimJsonNumber(v, "speed", path, 1));
    const rapidjson::Value* clip = AnimJsonMember(v, "clip");
    const std::string clip_path = AnimJsonAt(path, "clip");
    // A state with no "clip" uses its own name as the clip's name, by the same rules, '#'
    // included.
    if (clip == nullptr) {
      state.clip = Named(state.name, clip_path);
    } else if (clip->IsString()) {
      state.clip = Named({clip->GetString(), clip->GetStringLength()}, clip_path);
    } else {
      // A clip written inside a state belongs to that state alone: it does not join clips, so
      // other states cannot name it.
      state.clip = ParseAnimClipAt(*clip, clip_path);
    }
    return state;
  }

  // Leaves the object and key checks to the caller, because a controller with top-level states
  // passes its root here, and that has keys a layer does not.
  AnimatorControllerLayer Layer(const rapidjson::Value& v, const std::string& path,
                                std::string fallback_name) {
    AnimatorControllerLayer layer;
    layer.name = AnimJsonMember(v, "name") ? AnimJsonString(v, "name", path) : fallback_name;
    const rapidjson::Value& states = AnimJsonArray(v, "states", path);
    const std::string states_path = AnimJsonAt(path, "states");
    if (states.Empty()) AnimJsonFail(states_path, "a layer needs at least one state");
    for (rapidjson::SizeType i = 0; i < states.Size(); ++i) {
      layer.states.push_back(State(states[i], AnimJsonIndex(states_path, i)));
    }
    if (AnimJsonMember(v, "defaultState") != nullptr) {
      const std::string name = AnimJsonString(v, "defaultState", path);
      // Cleared first so that a name without a match can be noticed. The search does not stop at a
      // match: with "idle" at 0 and 2, the default is 2. Without the key, the layer keeps its
      // initial default.
      layer.defaultState = -1;
      for (std::size_t i = 0; i < layer.states.size(); ++i) {
        if (layer.states[i].name == name) layer.defaultState = static_cast<int>(i);
      }
      if (layer.defaultState < 0) {
        AnimJsonFail(AnimJsonAt(path, "defaultState"), fmt::format("no state '{}'", name));
      }
    }
    return layer;
  }
};

}  // namespace

std::shared_ptr<const AnimationClip> ParseAnimationClip(const rapidjson::Value& value) {
  return ParseAnimClipAt(value, "");
}

std::shared_ptr<RuntimeAnimatorController> ParseAnimatorController(
    const rapidjson::Value& value, const AnimationClipLookup& lookup) {
  AnimJsonRequireObject(value, "");
  AnimJsonOnlyKeys(value, "", {"name", "model", "clips", "layers", "states", "defaultState"});
  AnimControllerParse parse{value, lookup, AnimJsonString(value, "model", ""), {}, {}};
  const rapidjson::Value& clips = AnimJsonArray(value, "clips", "");
  for (rapidjson::SizeType i = 0; i < clips.Size(); ++i) {
    // The controller's clips are read before any layer, since states look them up by name.
    parse.clips.push_back(ParseAnimClipAt(clips[i], AnimJsonIndex("clips", i)));
  }
  std::vector<AnimatorControllerLayer> layers;
  const bool flat = AnimJsonMember(value, "states") != nullptr;
  // Equal flags mean that both forms were given or neither was, and both cases are errors.
  if (flat == (AnimJsonMember(value, "layers") != nullptr)) {
    AnimJsonFail("layers", "give either \"layers\" or the one layer's \"states\"");
  }
  if (flat) {
    // The root serves as the layer, so the controller's "name" becomes the layer's name as well;
    // "Base Layer" is used when there is none.
    layers.push_back(parse.Layer(value, "", "Base Layer"));
  } else {
    const rapidjson::Value& list = AnimJsonArray(value, "layers", "");
    if (list.Empty()) AnimJsonFail("layers", "a controller needs at least one layer");
    for (rapidjson::SizeType i = 0; i < list.Size(); ++i) {
      const std::string path = AnimJsonIndex("layers", i);
      AnimJsonRequireObject(list[i], path);
      AnimJsonOnlyKeys(list[i], path, {"name", "states", "defaultState"});
      // Unnamed layers are called after their index: "Base Layer" for 0, then "Layer 1", "Layer
      // 2".
      layers.push_back(
          parse.Layer(list[i], path, i == 0 ? "Base Layer" : "Layer " + std::to_string(i)));
    }
  }
  return std::make_shared<RuntimeAnimatorController>(AnimJsonString(value, "name", ""),
                                                     std::move(layers));
}

namespace {
// A playable clip's "asset": {"type": "<registered kind>", ...its fields}; the kind is looked up
// when a director plays it, since a timeline is read before any engine exists to ask.
void ReadPlayableClipAsset(const rapidjson::Value& c, const std::string& at, TimelineClip& clip) {
  const rapidjson::Value* asset = AnimJsonMember(c, "asset");
  const std::string asset_at = AnimJsonAt(at, "asset");
  if (asset == nullptr) AnimJsonFail(asset_at, "a playable clip needs an asset");
  AnimJsonRequireObject(*asset, asset_at);
  clip.assetType = AnimJsonString(*asset, "type", asset_at, true);
  // The copy lives in a document of its own that the clip shares ownership of, with "type" still
  // among the fields. Other keys are not checked here, since which ones are valid depends on the
  // kind.
  auto fields = std::make_shared<rapidjson::Document>();
  fields->CopyFrom(*asset, fields->GetAllocator());
  clip.assetFields = std::move(fields);
}
}  // namespace

std::shared_ptr<TimelineAsset> ParseTimelineAsset(const rapidjson::Value& value) {
  AnimJsonRequireObject(value, "");
  AnimJsonOnlyKeys(value, "", {"type", "name", "duration", "tracks"});
  // The type may be left out, but a different one is refused.
  if (AnimJsonMember(value, "type") && AnimJsonString(value, "type", "") != "TimelineAsset") {
    AnimJsonFail("type", "expected \"TimelineAsset\"");
  }
  std::vector<TrackSpec> tracks;
  const rapidjson::Value& list = AnimJsonArray(value, "tracks", "");
  for (rapidjson::SizeType i = 0; i < list.Size(); ++i) {
    const std::string path = AnimJsonIndex("tracks", i);
    const rapidjson::Value& t = list[i];
    AnimJsonRequireObject(t, path);
    AnimJsonOnlyKeys(t, path, {"name", "type", "muted", "clips"});
    TrackSpec spec;
    spec.name = AnimJsonString(t, "name", path, true);
    const std::string type = AnimJsonString(t, "type", path, true);
    if (type == "AnimationTrack") {
      spec.type = TrackType::Animation;
    } else if (type == "ActivationTrack") {
      spec.type = TrackType::Activation;
    } else if (type == "SignalTrack") {
      spec.type = TrackType::Signal;
    } else if (type == "PlayableTrack") {
      spec.type = TrackType::Playable;
    } else {
      AnimJsonFail(AnimJsonAt(path, "type"),
                   "expected AnimationTrack, ActivationTrack, SignalTrack or PlayableTrack");
    }
    spec.muted = AnimJsonBool(t, "muted", path, false);
    const rapidjson::Value& clips = AnimJsonArray(t, "clips", path);
    for (rapidjson::SizeType j = 0; j < clips.Size(); ++j) {
      const std::string at = AnimJsonIndex(AnimJsonAt(path, "clips"), j);
      const rapidjson::Value& c = clips[j];
      AnimJsonRequireObject(c, at);
      AnimJsonOnlyKeys(
          c, at, {"start", "duration", "displayName", "state", "message", "parameter", "asset"});
      TimelineClip clip;
      clip.start = AnimJsonNumber(c, "start", at, 0);
      clip.duration = AnimJsonNumber(c, "duration", at, 0);
      // Both default to 0, so a clip may have no extent. Clips keep their written order, and
      // overlaps are not checked.
      if (clip.start < 0 || clip.duration < 0) AnimJsonFail(at, "start and duration must be >= 0");
      clip.displayName = AnimJsonString(c, "displayName", at);
      // The track's type decides which text must be there: a state for animation, a message for
      // signals. On other tracks these keys are optional but still read.
      clip.state = AnimJsonString(c, "state", at, spec.type == TrackType::Animation);
      clip.message = AnimJsonString(c, "message", at, spec.type == TrackType::Signal);
      clip.parameter = AnimJsonString(c, "parameter", at);
      if (spec.type == TrackType::Playable) ReadPlayableClipAsset(c, at, clip);
      spec.clips.push_back(std::move(clip));
    }
    tracks.push_back(std::move(spec));
  }
  // An absent duration is handed on as -1, and a written negative one is refused so that it cannot
  // pass for absent.
  const double duration = AnimJsonNumber(value, "duration", "", -1);
  if (AnimJsonMember(value, "duration") != nullptr && duration < 0) {
    AnimJsonFail("duration", "expected a duration >= 0");
  }
  return std::make_shared<TimelineAsset>(AnimJsonString(value, "name", ""), std::move(tracks),
                                         duration);
}

}  // namespace hearth::engine
