#pragma once
// Byte counts as the text players see, and points along a direction given by Euler angles.
// Stateless; the class name is part of the script interface, misspelling included.
#include <cstdint>
#include <string>

#include "engine/types.h"

namespace hearth {

class MathUtillty {
 public:
  MathUtillty() = delete;

  // "<n>B" up to 1024 bytes, "<n>KB" up to 1024 KiB, otherwise MiB as "1,234.5MB".
  static std::string GetBytesTypeStr(std::int64_t bytes);
  // `startPoint` moved `dis` units along the forward axis turned by `angle` (Euler degrees).
  static engine::Vector3 GetDirectionPoint(engine::Vector3 startPoint, engine::Vector3 angle,
                                           float dis);
};

}  // namespace hearth
