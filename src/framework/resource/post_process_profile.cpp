/*
 * Turns profile JSON into a map of effects and answers lookups in it. Parse checks the structure
 * on the way and throws at the first wrong field, so a profile is either complete or not made at
 * all.
 */
#include "framework/resource/post_process_profile.h"

#include <fmt/format.h>
#include <rapidjson/document.h>

#include <stdexcept>

namespace hearth::framework {

namespace {

PostProcessProfile::Value ReadValue(const rapidjson::Value& v, const std::string& at) {
  // Numbers of any form become double, so 3 is kept as 3.0. Null, arrays and objects are refused.
  if (v.IsBool()) return v.GetBool();
  if (v.IsNumber()) return v.GetDouble();
  if (v.IsString()) return std::string(v.GetString(), v.GetStringLength());
  throw std::runtime_error(fmt::format("{}: expected a boolean, number or string", at));
}
}  // namespace

PostProcessProfile PostProcessProfile::Parse(std::string_view json, const std::string& source) {
  rapidjson::Document doc;
  doc.Parse(json.data(), json.size());
  if (doc.HasParseError() || !doc.IsObject())
    throw std::runtime_error(fmt::format("{}: not valid JSON", source));
  // Other top-level members are ignored. The effects object must be there but may be empty.
  const auto effects = doc.FindMember("effects");
  if (effects == doc.MemberEnd() || !effects->value.IsObject()) {
    throw std::runtime_error(fmt::format("{}: effects: expected an object", source));
  }
  PostProcessProfile profile;
  for (const auto& m : effects->value.GetObject()) {
    const std::string name(m.name.GetString(), m.name.GetStringLength());
    // Gives messages such as "x.asset: effects.Bloom.intensity: expected a boolean, number or
    // string".
    const std::string at = source + ": effects." + name;
    if (!m.value.IsObject()) throw std::runtime_error(fmt::format("{}: expected an object", at));
    Effect effect;
    for (const auto& s : m.value.GetObject()) {
      const std::string key(s.name.GetString(), s.name.GetStringLength());
      // The switch goes into its own field and not into settings, so Setting does not find it
      // under this key. An effect without it stays enabled.
      if (key == "enabled") {
        if (!s.value.IsBool())
          throw std::runtime_error(fmt::format("{}.enabled: expected a boolean", at));
        effect.enabled = s.value.GetBool();
      } else {
        effect.settings.emplace(key, ReadValue(s.value, at + "." + key));
      }
    }
    profile.effects_.emplace(name, std::move(effect));
  }
  return profile;
}

// An unknown effect and an unknown key both give nullopt. The enabled switch is not consulted, so
// a disabled effect still returns its settings.
std::optional<PostProcessProfile::Value> PostProcessProfile::Setting(const std::string& effect,
                                                                     const std::string& key) const {
  const auto e = effects_.find(effect);
  if (e == effects_.end()) return std::nullopt;
  const auto s = e->second.settings.find(key);
  if (s == e->second.settings.end()) return std::nullopt;
  return s->second;
}

}  // namespace hearth::framework
