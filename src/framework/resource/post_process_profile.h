#pragma once
// A post-processing profile (".asset" JSON of type "PostProcessProfile"): effect settings by
// effect name, each a set of named numbers and switches.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace hearth::framework {

class PostProcessProfile {
 public:
  using Value = std::variant<bool, double, std::string>;
  struct Effect {
    bool enabled = true;
    std::map<std::string, Value> settings;
  };
  // Throws std::runtime_error naming `source` and the field.
  static PostProcessProfile Parse(std::string_view json, const std::string& source);

  const std::map<std::string, Effect>& effects() const { return effects_; }
  bool HasEffect(const std::string& name) const { return effects_.contains(name); }
  std::optional<Value> Setting(const std::string& effect, const std::string& key) const;

 private:
  std::map<std::string, Effect> effects_;
};

}  // namespace hearth::framework
