#pragma once
// Editor fields of start-scene components that the player's options set (the resource mode, the
// content location, the SDK switches, --set): collected from the options and written into the
// start scene's JSON before it loads, so every component wakes with them as if the scene had
// carried them. Stateless.
#include <string>
#include <string_view>
#include <vector>

#include "engine/error.h"
#include "player/player_options.h"

namespace hearth::engine {
class ComponentFactory;
}

namespace hearth::player {

// A refused override; the message names the option it came from.
class OverrideError : public Error {
 public:
  using Error::Error;
};

struct FieldOverride {
  std::string component;  // component type name ("SDKComponent")
  std::string field;      // editor field ("m_IsOpenSDK")
  std::string json;       // the value as JSON text
  std::string origin;     // the option it came from, for messages ("--sdk")
};

class SceneFieldOverrides {
 public:
  // --set entries first, then the named options, so a named option wins over a --set of the same
  // field. Throws OverrideError for a malformed --set or an unusable content or key option.
  static std::vector<FieldOverride> FromOptions(const PlayerOptions& options);

  // The scene text with every override applied to every component of its type. Throws
  // OverrideError for an unknown type or field, a value of the wrong type, or a type the scene
  // does not carry.
  static std::string Apply(std::string_view scene_json, const std::vector<FieldOverride>& overrides,
                           const engine::ComponentFactory& factory);
};

}  // namespace hearth::player
