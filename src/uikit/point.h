#pragma once
// A 2D point or size in toolkit units.
namespace hearth::uikit {

struct Point {
  float x = 0;
  float y = 0;
  bool operator==(const Point&) const = default;
};

}  // namespace hearth::uikit
