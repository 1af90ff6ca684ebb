#pragma once
// A post-processing profile (".asset" JSON of type "PostProcessProfile", or inline on a volume):
// effect settings by effect name, each a set of named numbers, switches and texts. Depth of field
// has a typed setting of its own (the scenes tween its aperture). A copy is deep: a volume that
// copies a cached profile can change its settings without touching the cache.
#include <rapidjson/document.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace hearth::engine {

// The depth-of-field effect: on or off, the lens aperture (f-stop) and the distance in focus.
class DepthOfField {
 public:
  using Value = std::variant<bool, double, std::string>;

  bool enabled = true;
  float aperture = 5.6f;
  float focusDistance = 10.0f;
  float focalLength = 50.0f;
  // Keys the renderer may read that have no field here.
  std::map<std::string, Value, std::less<>> settings;
};

class PostProcessProfile {
 public:
  using Value = std::variant<bool, double, std::string>;
  struct Effect {
    bool enabled = true;
    std::map<std::string, Value, std::less<>> settings;
  };
  static constexpr std::string_view kDepthOfField = "DepthOfField";

  PostProcessProfile() = default;
  PostProcessProfile(const PostProcessProfile& other);
  PostProcessProfile& operator=(const PostProcessProfile& other);
  PostProcessProfile(PostProcessProfile&&) noexcept = default;
  PostProcessProfile& operator=(PostProcessProfile&&) noexcept = default;

  // The whole asset ({"type": ..., "effects": {...}}); throws std::runtime_error naming `source`
  // and the field.
  static PostProcessProfile Parse(std::string_view json, const std::string& source);
  // The object holding "effects", already parsed; the same errors.
  static PostProcessProfile FromJson(const rapidjson::Value& object, const std::string& source);

  // The effects without a typed setting (every one but depth of field).
  const std::map<std::string, Effect, std::less<>>& effects() const { return effects_; }
  bool HasEffect(std::string_view name) const;
  std::optional<Value> Setting(std::string_view effect, std::string_view key) const;

  // The depth-of-field setting, or null when the profile has none.
  DepthOfField* GetDepthOfField() { return depth_of_field_.get(); }
  const DepthOfField* GetDepthOfField() const { return depth_of_field_.get(); }
  // The setting shared, so a script holding it keeps it alive.
  const std::shared_ptr<DepthOfField>& shared_depth_of_field() const { return depth_of_field_; }
  // The existing setting, or a new one (enabled, default values) added to the profile.
  DepthOfField& AddDepthOfField();
  void RemoveDepthOfField() { depth_of_field_.reset(); }

 private:
  std::map<std::string, Effect, std::less<>> effects_;
  std::shared_ptr<DepthOfField> depth_of_field_;
};

}  // namespace hearth::engine
