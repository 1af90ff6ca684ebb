/*
 * Binds Rect and Ray to Lua as value classes. A Rect stores a corner and a size, and its edges,
 * centre and overlap test are worked out from these on each call, so they follow a changed field
 * at once. A Ray stores an origin and a direction; its Lua constructor and direction setter share
 * one normalising helper, which lets GetPoint treat its argument as a distance.
 */
#include <cstdio>

#include "engine/types.h"
#include "lua/class.h"
#include "lua/platform/platform_bindings.h"
#include "lua/platform/value_type_helpers.h"

namespace hearth::lua::platform {

namespace {
using engine::Ray;
using engine::Rect;
using engine::Vector2;
using engine::Vector3;

// Applies to the ray text only. The rectangle's format string carries its own precision of two, so
// both places must change together to keep the texts alike.
constexpr int kRectDecimals = 2;

std::string RectText(const Rect& r) {
  char buffer[128];
  // Output longer than the buffer is cut to 127 characters and still ends in a null, so the
  // conversion to std::string below stops inside the array.
  std::snprintf(buffer, sizeof buffer, "(x:%.2f, y:%.2f, width:%.2f, height:%.2f)",
                static_cast<double>(r.x), static_cast<double>(r.y), static_cast<double>(r.width),
                static_cast<double>(r.height));
  return buffer;
}

std::string RayText(const Ray& ray) {
  const Vector3& o = ray.origin;
  const Vector3& d = ray.direction;
  return "Origin: " + FormatComponents({o.x, o.y, o.z}, kRectDecimals) +
         ", Dir: " + FormatComponents({d.x, d.y, d.z}, kRectDecimals);
}

Vector3 Direction(const Vector3& direction) {
  const float length = glm::length(direction);
  // A zero vector is returned unchanged, since dividing by its length would give NaN components.
  // (0, 3, 4) has length 5 and becomes (0, 0.6, 0.8).
  return length > 0 ? direction / length : direction;
}

void RegisterRect(State& state) {
  // The edge, position, size and center properties have getters only, so a script moves or resizes
  // the rectangle through its four fields. With x = 2 and width = 6, xMax is 8 and the centre's x
  // is 5.
  ValueClass<Rect>(state, "Rect", "An axis-aligned rectangle from (x, y) with width and height")
      .Constructor([] { return Rect{}; }, "the empty rectangle at the origin")
      .Constructor(
          [](float x, float y, float w, float h) {
            return Rect{x, y, w, h};
          },
          "from x, y, width, height")
      .Field("x", &Rect::x, "left edge")
      .Field("y", &Rect::y, "bottom edge")
      .Field("width", &Rect::width, "width")
      .Field("height", &Rect::height, "height")
      .Property(
          "xMin", [](const Rect& r) { return r.x; }, "left edge")
      .Property(
          "yMin", [](const Rect& r) { return r.y; }, "bottom edge")
      .Property(
          "xMax", [](const Rect& r) { return r.x + r.width; }, "right edge")
      .Property(
          "yMax", [](const Rect& r) { return r.y + r.height; }, "top edge")
      .Property(
          "position", [](const Rect& r) { return Vector2(r.x, r.y); }, "(x, y)")
      .Property(
          "size", [](const Rect& r) { return Vector2(r.width, r.height); }, "(width, height)")
      .Property(
          "center", [](const Rect& r) { return Vector2(r.x + r.width / 2, r.y + r.height / 2); },
          "the middle point")
      .Method(
          "Contains", [](const Rect& r, const Vector2& p) { return r.Contains(p); },
          "whether the point is inside (left and bottom edges included)")
      .Method(
          "Contains",
          [](const Rect& r, const Vector3& p) {
            // Drops z, so a point at any depth is tested by its x and y alone.
            return r.Contains({p.x, p.y});
          },
          "whether the point's x and y are inside")
      .Method(
          "Overlaps",
          [](const Rect& a, const Rect& b) {
            // The comparisons are strict, so rectangles that only touch do not overlap. With x
            // spans 0..10 and 10..20 the test 10 < 10 fails; with 0..10 and 9..20 both x tests
            // pass and the y spans decide.
            return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
                   b.y < a.y + a.height;
          },
          "whether two rectangles share any area")
      .Meta("__tostring", &RectText, "\"(x:.., y:.., width:.., height:..)\"");
}

void RegisterRay(State& state) {
  ValueClass<Ray>(state, "Ray", "A half-line from origin along direction")
      .Constructor(
          [](const Vector3& origin, const Vector3& direction) {
            // A zero direction stays zero, and GetPoint then returns the origin for every finite
            // distance.
            return Ray{origin, Direction(direction)};
          },
          "from an origin and a direction (normalised)")
      .Field("origin", &Ray::origin, "the start point")
      .Property(
          "direction", [](const Ray& r) { return r.direction; },
          [](Ray& r, const Vector3& d) { r.direction = Direction(d); }, "the direction, length 1")
      .Method(
          "GetPoint",
          [](const Ray& r, float distance) { return r.origin + r.direction * distance; },
          "the point at that distance along the ray")
      .Meta("__tostring", &RayText, "\"Origin: (..), Dir: (..)\"");
}
}  // namespace

void RegisterRectAndRay(State& state, engine::Engine&) {
  RegisterRect(state);
  RegisterRay(state);
}

}  // namespace hearth::lua::platform
