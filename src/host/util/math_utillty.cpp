#include "host/util/math_utillty.h"

#include <cmath>

namespace hearth {

namespace {

constexpr std::int64_t kUnit = 1024;
// The degree-to-radian factor the scripts' numbers were tuned with.
constexpr float kDegToRad = 0.017453292f;

// Digits of a non-negative integer with ',' between groups of three.
std::string GroupThousands(std::int64_t value) {
  std::string digits = std::to_string(value);
  std::string grouped;
  const std::size_t lead = digits.size() % 3 == 0 ? 3 : digits.size() % 3;
  grouped.append(digits, 0, lead);
  for (std::size_t i = lead; i < digits.size(); i += 3) {
    grouped.push_back(',');
    grouped.append(digits, i, 3);
  }
  return grouped;
}

// One decimal with thousands grouping; ties round away from zero, as the number format does.
std::string FormatGroupedOneDecimal(float value) {
  // A float times ten is exact in a double, so only the final rounding step rounds.
  const std::int64_t tenths = std::llround(static_cast<double>(value) * 10.0);
  return GroupThousands(tenths / 10) + "." + std::to_string(tenths % 10);
}

}  // namespace

std::string MathUtillty::GetBytesTypeStr(std::int64_t bytes) {
  if (bytes <= kUnit) return std::to_string(bytes) + "B";
  const std::int64_t kilobytes = bytes / kUnit;
  if (kilobytes <= kUnit) return std::to_string(kilobytes) + "KB";
  const float megabytes = static_cast<float>(kilobytes) / static_cast<float>(kUnit);
  return FormatGroupedOneDecimal(megabytes) + "MB";
}

engine::Vector3 MathUtillty::GetDirectionPoint(engine::Vector3 startPoint, engine::Vector3 angle,
                                               float dis) {
  const engine::Vector3 radians = angle * kDegToRad;
  // The engine's Euler order: z first, then x, then y.
  const engine::Quaternion rotation = glm::angleAxis(radians.y, engine::Vector3(0, 1, 0)) *
                                      glm::angleAxis(radians.x, engine::Vector3(1, 0, 0)) *
                                      glm::angleAxis(radians.z, engine::Vector3(0, 0, 1));
  const engine::Vector3 direction = rotation * engine::Vector3(0, 0, 1);
  return startPoint + direction * dis;
}

}  // namespace hearth
