#pragma once
// One shake profile of an ObjectTrigger: which tagged objects it applies to and how they shake.
#include <string>

#include "engine/component_factory.h"
#include "tween/tweens.h"

namespace hearth {

struct TriggerNodeInfo {
  TriggerNodeInfo() = default;
  TriggerNodeInfo(std::string name, float maxshakestr, float minshakestr, float times,
                  tween::Ease ease)
      : m_TagName(std::move(name)),
        m_MaxShakeStrength(maxshakestr),
        m_MinShakeStrength(minshakestr),
        m_Duration(times),
        m_Ease(ease) {}

  std::string m_TagName;
  float m_MaxShakeStrength = 4;
  float m_MinShakeStrength = 1;
  float m_Duration = 1;
  // Unset: the trigger's own ease.
  tween::Ease m_Ease = tween::Ease::Unset;
};

}  // namespace hearth

namespace hearth::engine::json_field {
// A profile in a template: {"m_TagName": "Tree", "m_MaxShakeStrength": 4, ...}, any field left out.
template <>
struct Reader<TriggerNodeInfo> {
  static TriggerNodeInfo Read(const rapidjson::Value& v);
};
template <>
struct Reader<tween::Ease> {
  static tween::Ease Read(const rapidjson::Value& v);
};
}  // namespace hearth::engine::json_field
