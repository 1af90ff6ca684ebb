/*
 * Reads post-processing profiles from JSON and answers lookups on them. Text goes through Parse
 * into FromJson, which walks the "effects" object and hands depth of field to a typed reader and
 * other effects to a generic one. The readers throw with a path that grows on the way down, such
 * as "source: effects.Name.key", so an error points at its field. Depth of field is kept outside
 * the effect map, which is why HasEffect and Setting test for its name before they search the map.
 */
#include "engine/render/post_process_profile.h"

#include <fmt/format.h>

#include <stdexcept>

namespace hearth::engine {

namespace {

// Integers and reals both become double. Null, arrays and objects have no place in Value and
// throw.
PostProcessProfile::Value PostReadValue(const rapidjson::Value& v, const std::string& at) {
  if (v.IsBool()) return v.GetBool();
  if (v.IsNumber()) return v.GetDouble();
  if (v.IsString()) return std::string(v.GetString(), v.GetStringLength());
  throw std::runtime_error(fmt::format("{}: expected a boolean, number or string", at));
}

bool PostReadEnabled(const rapidjson::Value& v, const std::string& at) {
  if (!v.IsBool()) throw std::runtime_error(fmt::format("{}.enabled: expected a boolean", at));
  return v.GetBool();
}

float PostReadNumber(const rapidjson::Value& v, const std::string& at) {
  if (!v.IsNumber()) throw std::runtime_error(fmt::format("{}: expected a number", at));
  return static_cast<float>(v.GetDouble());
}

PostProcessProfile::Effect PostReadEffect(const rapidjson::Value& object, const std::string& at) {
  PostProcessProfile::Effect effect;
  for (const auto& s : object.GetObject()) {
    const std::string key(s.name.GetString(), s.name.GetStringLength());
    if (key == "enabled") {
      effect.enabled = PostReadEnabled(s.value, at);
    } else {
      // When a key is repeated, emplace keeps its first value, while a repeated "enabled" takes
      // the last.
      effect.settings.emplace(key, PostReadValue(s.value, at + "." + key));
    }
  }
  return effect;
}

DepthOfField PostReadDepthOfField(const rapidjson::Value& object, const std::string& at) {
  DepthOfField setting;
  for (const auto& s : object.GetObject()) {
    const std::string key(s.name.GetString(), s.name.GetStringLength());
    const std::string field = at + "." + key;
    if (key == "enabled") {
      setting.enabled = PostReadEnabled(s.value, at);
    } else if (key == "aperture") {
      setting.aperture = PostReadNumber(s.value, field);
    } else if (key == "focusDistance") {
      setting.focusDistance = PostReadNumber(s.value, field);
    } else if (key == "focalLength") {
      setting.focalLength = PostReadNumber(s.value, field);
    } else {
      // A key without a typed field is kept, not refused, and Setting can still find it.
      setting.settings.emplace(key, PostReadValue(s.value, field));
    }
  }
  return setting;
}
}  // namespace

// Copying the pointer would leave two profiles editing one DepthOfField, so the object behind it
// is cloned; null stays null.
PostProcessProfile::PostProcessProfile(const PostProcessProfile& other)
    : effects_(other.effects_),
      depth_of_field_(other.depth_of_field_ ? std::make_shared<DepthOfField>(*other.depth_of_field_)
                                            : nullptr) {}

PostProcessProfile& PostProcessProfile::operator=(const PostProcessProfile& other) {
  if (this != &other) {
    // The copy is made first, so if it throws this profile is unchanged. The move then selects the
    // defaulted move assignment, not this operator again.
    PostProcessProfile copy(other);
    *this = std::move(copy);
  }
  return *this;
}

PostProcessProfile PostProcessProfile::Parse(std::string_view json, const std::string& source) {
  rapidjson::Document doc;
  doc.Parse(json.data(), json.size());
  // A root that is valid JSON but not an object gets the same message as a syntax error.
  if (doc.HasParseError() || !doc.IsObject())
    throw std::runtime_error(fmt::format("{}: not valid JSON", source));
  return FromJson(doc, source);
}

PostProcessProfile PostProcessProfile::FromJson(const rapidjson::Value& object,
                                                const std::string& source) {
  if (!object.IsObject()) throw std::runtime_error(fmt::format("{}: expected an object", source));
  const auto effects = object.FindMember("effects");
  // "effects" is required, but it may be empty, which gives a profile without effects.
  if (effects == object.MemberEnd() || !effects->value.IsObject()) {
    throw std::runtime_error(fmt::format("{}: effects: expected an object", source));
  }
  PostProcessProfile profile;
  for (const auto& m : effects->value.GetObject()) {
    const std::string name(m.name.GetString(), m.name.GetStringLength());
    const std::string at = source + ": effects." + name;
    if (!m.value.IsObject()) throw std::runtime_error(fmt::format("{}: expected an object", at));
    if (name == kDepthOfField) {
      // A repeated depth-of-field entry replaces the earlier one; for other effects the first
      // entry stays.
      profile.depth_of_field_ = std::make_shared<DepthOfField>(PostReadDepthOfField(m.value, at));
    } else {
      profile.effects_.emplace(name, PostReadEffect(m.value, at));
    }
  }
  return profile;
}

bool PostProcessProfile::HasEffect(std::string_view name) const {
  if (name == kDepthOfField) return depth_of_field_ != nullptr;
  return effects_.find(name) != effects_.end();
}

std::optional<PostProcessProfile::Value> PostProcessProfile::Setting(std::string_view effect,
                                                                     std::string_view key) const {
  if (effect == kDepthOfField) {
    if (!depth_of_field_) return std::nullopt;
    const DepthOfField& d = *depth_of_field_;
    if (key == "enabled") return d.enabled;
    // Value has no float, so the typed fields widen to double: 5.6f comes back as about 5.5999999,
    // not 5.6.
    if (key == "aperture") return static_cast<double>(d.aperture);
    if (key == "focusDistance") return static_cast<double>(d.focusDistance);
    if (key == "focalLength") return static_cast<double>(d.focalLength);
    const auto s = d.settings.find(key);
    if (s == d.settings.end()) return std::nullopt;
    return s->second;
  }
  const auto e = effects_.find(effect);
  if (e == effects_.end()) return std::nullopt;
  if (key == "enabled") return e->second.enabled;
  const auto s = e->second.settings.find(key);
  if (s == e->second.settings.end()) return std::nullopt;
  return s->second;
}

// The reference is good only while the setting lives: removing it or assigning to the profile can
// free it, unless a shared_ptr to it is held elsewhere.
DepthOfField& PostProcessProfile::AddDepthOfField() {
  if (!depth_of_field_) depth_of_field_ = std::make_shared<DepthOfField>();
  return *depth_of_field_;
}

}  // namespace hearth::engine
