/*
 * Fills a shake profile from a JSON object one member at a time on top of the struct's defaults,
 * so an absent field keeps its default. The ease goes through its own range-checked reader, and a
 * field's error gets the field's name put in front as it passes outward.
 */
#include "host/entities/trigger_node_info.h"

namespace hearth::engine::json_field {

tween::Ease Reader<tween::Ease>::Read(const rapidjson::Value& v) {
  const int ease = Reader<int>::Read(v);
  // Both ends are valid. The check precedes the cast, so a number outside the enum never becomes
  // an Ease.
  if (ease < static_cast<int>(tween::Ease::Unset) ||
      ease > static_cast<int>(tween::Ease::InOutFlash)) {
    throw FieldError("expected an ease number from 0 to " +
                     std::to_string(static_cast<int>(tween::Ease::InOutFlash)));
  }
  return static_cast<tween::Ease>(ease);
}

TriggerNodeInfo Reader<TriggerNodeInfo>::Read(const rapidjson::Value& v) {
  if (!v.IsObject()) throw FieldError("expected an object of m_TagName, m_MaxShakeStrength, ...");
  TriggerNodeInfo info;
  // A name that occurs twice is read twice, and the later value stays.
  for (const auto& member : v.GetObject()) {
    const std::string name = member.name.GetString();
    try {
      if (name == "m_TagName") {
        info.m_TagName = Reader<std::string>::Read(member.value);
      } else if (name == "m_MaxShakeStrength") {
        info.m_MaxShakeStrength = Reader<float>::Read(member.value);
      } else if (name == "m_MinShakeStrength") {
        info.m_MinShakeStrength = Reader<float>::Read(member.value);
      } else if (name == "m_Duration") {
        info.m_Duration = Reader<float>::Read(member.value);
      } else if (name == "m_Ease") {
        info.m_Ease = Reader<tween::Ease>::Read(member.value);
      } else {
        throw FieldError("unknown field");
      }
    } catch (const FieldError& e) {
      // A member "m_Foo" is thus reported as "m_Foo: unknown field".
      throw FieldError(name + ": " + e.what());
    }
  }
  return info;
}

}  // namespace hearth::engine::json_field
