#include <algorithm>
#include <cstdio>

#include "engine/types.h"
#include "lua/class.h"
#include "lua/platform/platform_bindings.h"

namespace hearth::lua::platform {

namespace {
using engine::Color;

Color Scaled(const Color& c, float k) {
  return {c.r * k, c.g * k, c.b * k, c.a * k};
}

std::string ColorText(const Color& c) {
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, "RGBA(%.3f, %.3f, %.3f, %.3f)", static_cast<double>(c.r),
                static_cast<double>(c.g), static_cast<double>(c.b), static_cast<double>(c.a));
  return buffer;
}
}  // namespace

void RegisterColor(State& state, engine::Engine&) {
  ValueClass<Color>(state, "Color", "An RGBA colour with components from 0 to 1")
      .Constructor([] { return Color{}; }, "opaque black")
      .Constructor(
          [](float r, float g, float b) {
            return Color{r, g, b, 1};
          },
          "opaque, from r, g, b")
      .Constructor(
          [](float r, float g, float b, float a) {
            return Color{r, g, b, a};
          },
          "from r, g, b, a")
      .Field("r", &Color::r, "red")
      .Field("g", &Color::g, "green")
      .Field("b", &Color::b, "blue")
      .Field("a", &Color::a, "alpha (1 is opaque)")
      .StaticProperty(
          "white",
          [] {
            return Color{1, 1, 1, 1};
          },
          "(1, 1, 1, 1)")
      .StaticProperty(
          "black",
          [] {
            return Color{0, 0, 0, 1};
          },
          "(0, 0, 0, 1)")
      .StaticProperty(
          "red",
          [] {
            return Color{1, 0, 0, 1};
          },
          "(1, 0, 0, 1)")
      .StaticProperty(
          "green",
          [] {
            return Color{0, 1, 0, 1};
          },
          "(0, 1, 0, 1)")
      .StaticProperty(
          "blue",
          [] {
            return Color{0, 0, 1, 1};
          },
          "(0, 0, 1, 1)")
      .StaticProperty(
          "yellow",
          [] {
            return Color{1, 0.92f, 0.016f, 1};
          },
          "(1, 0.92, 0.016, 1)")
      .StaticProperty(
          "cyan",
          [] {
            return Color{0, 1, 1, 1};
          },
          "(0, 1, 1, 1)")
      .StaticProperty(
          "magenta",
          [] {
            return Color{1, 0, 1, 1};
          },
          "(1, 0, 1, 1)")
      .StaticProperty(
          "gray",
          [] {
            return Color{0.5f, 0.5f, 0.5f, 1};
          },
          "(0.5, 0.5, 0.5, 1)")
      .StaticProperty(
          "clear",
          [] {
            return Color{0, 0, 0, 0};
          },
          "(0, 0, 0, 0)")
      .Static(
          "Lerp",
          [](const Color& a, const Color& b, float t) {
            t = std::clamp(t, 0.f, 1.f);
            return Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
                         a.a + (b.a - a.a) * t};
          },
          "from a (t = 0) to b (t = 1), t clamped to 0..1")
      .Meta(
          "__add",
          [](const Color& a, const Color& b) {
            return Color{a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
          },
          "component-wise sum")
      .Meta(
          "__sub",
          [](const Color& a, const Color& b) {
            return Color{a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a};
          },
          "component-wise difference")
      .Meta(
          "__mul",
          [](const Color& a, const Color& b) {
            return Color{a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
          },
          "component-wise product")
      .Meta("__mul", &Scaled, "every component times a number")
      .Meta(
          "__mul", [](float k, const Color& c) { return Scaled(c, k); },
          "every component times a number")
      .Meta(
          "__div", [](const Color& c, float k) { return Scaled(c, 1.f / k); },
          "every component divided by a number")
      .Meta("__tostring", &ColorText, "\"RGBA(r, g, b, a)\" with three decimals");
}

}  // namespace hearth::lua::platform
