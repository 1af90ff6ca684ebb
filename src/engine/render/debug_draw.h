#pragma once
// Wire shapes for the renderer's debug overlay (editor markers, navigation boxes, physics):
// whoever wants them drawn adds them every frame; the renderer draws and clears the list after
// the world, over it, without depth test. Per engine: engine.Context<engine::DebugDraw>().
#include <cmath>
#include <vector>

#include "engine/types.h"

namespace hearth::engine {

class DebugDraw {
 public:
  struct Line {
    Vector3 from{};
    Vector3 to{};
    Color color{1, 1, 1, 1};
  };

  void AddLine(Vector3 from, Vector3 to, Color color) { lines_.push_back({from, to, color}); }
  // The twelve edges of an axis-aligned box, then turned and moved by `matrix`.
  void AddWireCube(const Matrix4x4& matrix, Vector3 center, Vector3 size, Color color) {
    const Vector3 h = size * 0.5f;
    Vector3 c[8];
    for (int i = 0; i < 8; ++i) {
      const Vector3 local =
          center + Vector3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
      c[i] = Vector3(matrix * glm::vec4(local, 1));
    }
    static constexpr int kEdges[12][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3},
                                          {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    for (const auto& e : kEdges) AddLine(c[e[0]], c[e[1]], color);
  }
  // Three great circles of `segments` lines each.
  void AddWireSphere(Vector3 center, float radius, Color color, int segments = 24) {
    for (int axis = 0; axis < 3; ++axis) {
      for (int i = 0; i < segments; ++i) {
        const float a0 = 6.2831853f * i / segments, a1 = 6.2831853f * (i + 1) / segments;
        auto at = [&](float a) {
          const float s = radius * std::sin(a), k = radius * std::cos(a);
          return center + (axis == 0   ? Vector3(0, s, k)
                           : axis == 1 ? Vector3(s, 0, k)
                                       : Vector3(s, k, 0));
        };
        AddLine(at(a0), at(a1), color);
      }
    }
  }

  const std::vector<Line>& lines() const { return lines_; }
  void Clear() { lines_.clear(); }

 private:
  std::vector<Line> lines_;
};

}  // namespace hearth::engine
