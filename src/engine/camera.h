#pragma once
// A camera: projection (perspective or orthographic), and the conversions between world space
// and screen pixels that input and UI code need.
#include <memory>

#include "engine/component.h"
#include "engine/render/render_texture.h"
#include "engine/types.h"

namespace hearth::engine {

// What a camera clears before it draws: Skybox and SolidColor clear colour and depth (there is no
// sky: both fill with backgroundColor), Depth only the depth, Nothing nothing.
enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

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
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  // Drawn into this texture instead of the screen (its size is then the camera's pixel size).
  std::shared_ptr<RenderTexture> targetTexture;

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
