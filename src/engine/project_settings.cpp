/*
 * Turns a project's JSON settings into a plain ProjectSettings value and, as a separate stage,
 * applies that value to an engine. ReadProjectSettings loads the file's text and passes it to
 * ParseProjectSettings, which hands each top-level member to its own helper. The helpers append to
 * one shared result, and the layer names they learn go into a local Layers table that the
 * collision pairs are then resolved against. Parsing stops at the first error and touches no
 * engine, so a rejected file leaves no settings half applied.
 */
#include "engine/project_settings.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <charconv>

#include "engine/engine.h"
#include "engine/files.h"

namespace hearth::engine {

namespace {
// Lowest layer number a file may name. The error text in ParseSettingsLayers spells out "8 to 31",
// so it has to change along with this value.
constexpr int kSettingsFirstUserLayer = 8;

// The value must be a JSON string. Passing the length keeps text after an embedded null character.
std::string SettingsText(const rapidjson::Value& v) {
  return std::string(v.GetString(), v.GetStringLength());
}

// Each accepted entry goes to two places: `names`, for lookups during this parse, and `out`, for
// the engine later.
Result<> ParseSettingsLayers(const rapidjson::Value& v, std::string_view source, Layers& names,
                             ProjectSettings& out) {
  if (!v.IsObject()) return Fail("{}: layers: expected an object of layer number to name", source);
  for (auto it = v.MemberBegin(); it != v.MemberEnd(); ++it) {
    const std::string key = SettingsText(it->name);
    int layer = -1;
    const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), layer);
    // from_chars stops at the first non-digit, so the end check is what rejects a key such as
    // "12abc": it parses as 12 but leaves three characters over.
    if (error != std::errc() || end != key.data() + key.size() || layer < kSettingsFirstUserLayer ||
        layer >= Layers::kCount) {
      return Fail("{}: layers.{}: expected a layer number from 8 to 31", source, key);
    }
    if (!it->value.IsString() || it->value.GetStringLength() == 0) {
      return Fail("{}: layers.{}: expected a layer name", source, key);
    }
    const std::string name = SettingsText(it->value);
    // Names must lead to a single layer, or a pair naming one would be ambiguous. With "Enemy"
    // already on 8, giving it to 9 fails, while repeating it for 8 passes.
    if (const int taken = names.NameToLayer(name); taken >= 0 && taken != layer) {
      return Fail("{}: layers.{}: the name '{}' is already layer {}", source, key, name, taken);
    }
    names.Define(layer, name);
    out.layers.emplace_back(layer, name);
  }
  return Ok();
}

Result<> ParseSettingsTags(const rapidjson::Value& v, std::string_view source,
                           ProjectSettings& out) {
  if (!v.IsArray()) return Fail("{}: tags: expected an array of tag names", source);
  for (rapidjson::SizeType i = 0; i < v.Size(); ++i) {
    if (!v[i].IsString() || v[i].GetStringLength() == 0) {
      return Fail("{}: tags[{}]: expected a tag name", source, i);
    }
    out.tags.push_back(SettingsText(v[i]));
  }
  return Ok();
}

// Accepts the layers below 8 too, since a pair may refer to layers the file cannot rename. A
// quoted number is looked up as a name: 8 is layer 8, but "8" is a layer called "8".
Result<int> ParseSettingsLayerRef(const rapidjson::Value& v, const Layers& names,
                                  const std::string& where) {
  if (v.IsInt() && v.GetInt() >= 0 && v.GetInt() < Layers::kCount) return v.GetInt();
  if (v.IsString()) {
    const int layer = names.NameToLayer(SettingsText(v));
    if (layer >= 0) return layer;
    return Fail("{}: no layer is named '{}'", where, SettingsText(v));
  }
  return Fail("{}: expected a layer name or a number from 0 to 31", where);
}

Result<> ParseSettingsIgnored(const rapidjson::Value& v, std::string_view source,
                              const Layers& names, ProjectSettings& out) {
  if (!v.IsArray()) {
    return Fail("{}: ignoreLayerCollisions: expected an array of layer pairs", source);
  }
  for (rapidjson::SizeType i = 0; i < v.Size(); ++i) {
    const std::string where = fmt::format("{}: ignoreLayerCollisions[{}]", source, i);
    if (!v[i].IsArray() || v[i].Size() != 2) return Fail("{}: expected a pair of layers", where);
    auto a = ParseSettingsLayerRef(v[i][0], names, where + "[0]");
    if (!a) return Fail(a.error());
    auto b = ParseSettingsLayerRef(v[i][1], names, where + "[1]");
    if (!b) return Fail(b.error());
    // Stored as numbers, so applying the pairs needs no name lookup. With layer 9 named "Enemy",
    // [8, "Enemy"] becomes (8, 9).
    out.ignored_layer_collisions.emplace_back(*a, *b);
  }
  return Ok();
}
}  // namespace

Result<ProjectSettings> ParseProjectSettings(std::string_view json, std::string_view source) {
  rapidjson::Document doc;
  // Iterative parsing keeps its state off the call stack, so deeply nested input cannot overflow
  // it through recursion.
  doc.Parse<rapidjson::kParseIterativeFlag>(json.data(), json.size());
  if (doc.HasParseError()) {
    return Fail("{}: not valid JSON at offset {}: {}", source, doc.GetErrorOffset(),
                rapidjson::GetParseError_En(doc.GetParseError()));
  }
  if (!doc.IsObject()) return Fail("{}: expected an object", source);
  ProjectSettings out;
  Layers names;  // built-in names plus the file's, for the pairs that name them
  // Layers first, whatever the member order: the pairs may name them.
  if (auto it = doc.FindMember("layers"); it != doc.MemberEnd()) {
    if (auto ok = ParseSettingsLayers(it->value, source, names, out); !ok) return Fail(ok.error());
  }
  for (auto it = doc.MemberBegin(); it != doc.MemberEnd(); ++it) {
    const std::string key = SettingsText(it->name);
    Result<> ok;
    // Already read above; without this skip it would end up as an unknown setting.
    if (key == "layers") continue;
    if (key == "tags") {
      ok = ParseSettingsTags(it->value, source, out);
    } else if (key == "ignoreLayerCollisions") {
      ok = ParseSettingsIgnored(it->value, source, names, out);
    } else {
      // Unknown keys are errors, so a misspelt setting is reported rather than silently ignored.
      return Fail("{}: {}: unknown setting", source, key);
    }
    if (!ok) return Fail(ok.error());
  }
  return out;
}

// Having no settings file is a success with an empty optional; an error means the file could not
// be read or parsed. Callers need to check both levels.
Result<std::optional<ProjectSettings>> ReadProjectSettings(const std::filesystem::path& folder) {
  const std::filesystem::path file = folder / kProjectSettingsFile;
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return std::optional<ProjectSettings>{};
  auto text = ReadFileText(file);
  if (!text) return Fail(text.error());
  auto settings = ParseProjectSettings(*text, file.string());
  if (!settings) return Fail(settings.error());
  return std::optional<ProjectSettings>(std::move(*settings));
}

// Only adds to the engine's state: layer pairs absent from the settings keep whatever collision
// rule they had. IgnoreLayerCollision throws for layers outside 0 to 31, a range the parser has
// already enforced but hand-built settings must respect.
void ApplyProjectSettings(Engine& engine, const ProjectSettings& settings) {
  for (const auto& [layer, name] : settings.layers) engine.layers().Define(layer, name);
  for (const std::string& tag : settings.tags) engine.tags().Define(tag);
  for (const auto& [a, b] : settings.ignored_layer_collisions) {
    engine.physics().IgnoreLayerCollision(a, b, true);
  }
}

}  // namespace hearth::engine
