#pragma once
// A camera: projection (perspective or orthographic), and the conversions between world space
// and screen pixels that input and UI code need.
#include "engine/component.h"
#include "engine/types.h"

namespace hearth::engine {

class Camera final : public Behaviour {
 public:
  explicit Camera(SceneObject& owner) : Behaviour(owner) {}

  bool orthographic = false;
  float orthographicSize = 5;
  float fieldOfView = 60;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  float depth = 0;
  int cullingMask = -1;
  Color backgroundColor{0.19f, 0.3f, 0.47f, 1};

  float aspect() const;
  int pixelWidth() const;
  int pixelHeight() const;
  Matrix4x4 projectionMatrix() const;
  Matrix4x4 worldToCameraMatrix() const;

  // Screen pixels (origin bottom left) with z = distance from the camera along its forward axis.
  Vector3 WorldToScreenPoint(Vector3 world) const;
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Ray ScreenPointToRay(Vector3 screen) const;

  // The first enabled camera tagged "MainCamera", or nullptr.
  static Camera* main(Engine& engine);
};

}  // namespace hearth::engine
