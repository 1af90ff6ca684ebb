/*
 * Turns world points into screen pixels and back, and builds the view and projection matrices. The
 * pixel size comes from the target texture if there is one, otherwise from the engine's screen,
 * and the aspect ratio follows from it. World to screen goes through both matrices; screen to
 * world works straight from the lens fields and the transform, with no matrix inverted. Both
 * directions take z as the distance along forward, so a ray can be built from points at the two
 * clip distances.
 */
#include "engine/camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/engine.h"

namespace hearth::engine {

int Camera::pixelWidth() const {
  return targetTexture ? targetTexture->width() : engine().screen().width();
}
int Camera::pixelHeight() const {
  return targetTexture ? targetTexture->height() : engine().screen().height();
}

float Camera::aspect() const {
  const int h = pixelHeight();
  // A target with no height gives 1, which avoids a division by zero.
  return h > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(h) : 1.0f;
}

Matrix4x4 Camera::projectionMatrix() const {
  if (orthographic) {
    const float half_width = orthographicSize * aspect();
    return glm::ortho(-half_width, half_width, -orthographicSize, orthographicSize, nearClipPlane,
                      farClipPlane);
  }
  return glm::perspective(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

Matrix4x4 Camera::worldToCameraMatrix() const {
  // Cameras look along their forward (+z) axis; view space looks down -z, hence the flip.
  const Transform& t = transform();
  // Built from position and rotation alone, so scaling the camera's object does not distort the
  // view.
  const Matrix4x4 camera_to_world =
      glm::translate(Matrix4x4(1), t.position()) * glm::mat4_cast(t.rotation());
  return glm::scale(Matrix4x4(1), Vector3(1, 1, -1)) * glm::inverse(camera_to_world);
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  const Vector4 view = worldToCameraMatrix() * Vector4(world, 1);
  const Vector4 clip = projectionMatrix() * view;
  // In perspective, w is 0 for a point level with the camera; dividing by 1 keeps the result
  // finite.
  const float w = clip.w != 0 ? clip.w : 1.0f;
  const Vector3 ndc = Vector3(clip) / w;
  return {(ndc.x + 1) * 0.5f * pixelWidth(), (ndc.y + 1) * 0.5f * pixelHeight(), -view.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
  const float nx = pixelWidth() > 0 ? screen.x / pixelWidth() * 2 - 1 : 0;
  const float ny = pixelHeight() > 0 ? screen.y / pixelHeight() * 2 - 1 : 0;
  const float distance = screen.z;
  Vector3 local;
  if (orthographic) {
    local = {nx * orthographicSize * aspect(), ny * orthographicSize, distance};
  } else {
    // With a 60 degree field and distance 10 this is tan(30 degrees) * 10, about 5.77.
    const float half_height = std::tan(glm::radians(fieldOfView) * 0.5f) * distance;
    local = {nx * half_height * aspect(), ny * half_height, distance};
  }
  const Transform& t = transform();
  return t.position() + t.rotation() * local;
}

Ray Camera::ScreenPointToRay(Vector3 screen) const {
  const Vector3 near_point = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane});
  if (orthographic) return {near_point, transform().forward()};
  const Vector3 far_point = ScreenToWorldPoint({screen.x, screen.y, farClipPlane});
  return {near_point, glm::normalize(far_point - near_point)};
}

Camera* Camera::main(Engine& engine) {
  for (Camera* camera : engine.FindObjectsOfType<Camera>()) {
    if (camera->is_active_and_enabled() && camera->scene_object().CompareTag("MainCamera")) {
      return camera;
    }
  }
  return nullptr;
}

}  // namespace hearth::engine
