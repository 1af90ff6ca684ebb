/*
 * Exposes cameras to Lua: projection settings as writable fields, view measurements as read-only
 * properties, and conversions between world and screen as methods. A script's write to a field
 * goes straight into the camera's member with no setter in between, so code that must react to a
 * change has to read the member again.
 */
#include "engine/camera.h"
#include "engine/engine.h"
#include "lua/class.h"
#include "lua/platform/platform_bindings.h"

namespace hearth::lua::platform {

void RegisterCamera(State& state, engine::Engine& engine) {
  using engine::Camera;
  // The conversions are registered without parameter names, so the reference has none to show for
  // them. The getter of main captures the engine by reference, which must therefore outlive script
  // use, and it searches again on every read, so its result can change between two reads.
  Class<Camera>(state, "Camera", "A camera: its projection and world-to-screen conversions")
      .Base<engine::Behaviour>()
      .Field("orthographic", &Camera::orthographic, "orthographic rather than perspective")
      .Field("orthographicSize", &Camera::orthographicSize, "half the view height (orthographic)")
      .Field("fieldOfView", &Camera::fieldOfView, "vertical field of view in degrees")
      .Field("nearClipPlane", &Camera::nearClipPlane, "distance of the near plane")
      .Field("farClipPlane", &Camera::farClipPlane, "distance of the far plane")
      .Field("depth", &Camera::depth, "drawing order among cameras")
      .Field("cullingMask", &Camera::cullingMask, "the layers it draws, as a mask")
      .Field("backgroundColor", &Camera::backgroundColor, "the clear colour")
      .Property("aspect", &Camera::aspect, "width over height")
      .Property("pixelWidth", &Camera::pixelWidth, "the view width in pixels")
      .Property("pixelHeight", &Camera::pixelHeight, "the view height in pixels")
      .Method("WorldToScreenPoint", &Camera::WorldToScreenPoint,
              "a world point in pixels (origin bottom left), z the distance along its forward")
      .Method("ScreenToWorldPoint", &Camera::ScreenToWorldPoint,
              "a pixel position with z the distance along its forward, in world space")
      .Method("ScreenPointToRay", &Camera::ScreenPointToRay,
              "the ray from the camera through a pixel position")
      .StaticProperty(
          "main", [&engine] { return Camera::main(engine); },
          "the first enabled camera tagged \"MainCamera\", or nil");
}

}  // namespace hearth::lua::platform
