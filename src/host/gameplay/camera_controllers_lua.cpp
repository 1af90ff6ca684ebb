/*
 * Publishes the three camera behaviours to Lua under their C++ names, binding script fields
 * straight to the members that their Start and Update use. Settings and running state are exposed
 * side by side, so what a written value does depends on when the behaviour next overwrites that
 * member. The engine parameter is unnamed because nothing here needs it; it keeps the signature
 * equal to the other binding functions.
 */
#include "engine/scene_object.h"
#include "host/gameplay/camera_controllers.h"
#include "host/gameplay/gameplay_lua.h"
#include "lua/class.h"

namespace hearth {

void RegisterCameraControllerScripts(lua::State& state, engine::Engine&) {
  // Speed is read afresh on each glide step, so a value written while the pointer is up starts a
  // glide, whereas a drag step with a positive dt replaces it. The fields offSet and v are results
  // only: Drag assigns both before it reads them.
  lua::Class<Camemove>(state, "Camemove",
                       "Pans its object sideways by dragging, gliding on after release")
      .Base<engine::Behaviour>()
      .Field("TouchMoveSpeed", &Camemove::TouchMoveSpeed, "drag sensitivity (1)")
      .Field("decelerationRate", &Camemove::decelerationRate,
             "fraction of the glide speed left after one second (0.1)")
      .Field("xMin", &Camemove::xMin, "lowest horizontal position (0)")
      .Field("xMax", &Camemove::xMax, "highest horizontal position (35)")
      .Field("Speed", &Camemove::Speed, "the glide velocity, units per second")
      .Field("startMousePosition", &Camemove::startMousePosition,
             "the pointer at the drag's previous frame")
      .Field("offSet", &Camemove::offSet, "the last displacement the glide speed came from")
      .Field("v", &Camemove::v, "the last drag step (x)");
  // Several members appear under two names bound to the same pointer, so both names show one
  // value. Start overwrites CurEuler and m_camera_init_euler, and each Update overwrites
  // GyroInput.
  lua::Class<CameraGyro>(state, "CameraGyro",
                         "Tilts its object with the gyroscope within limits of its start angles")
      .Base<engine::Behaviour>()
      .Field("lowPassFilterFactor", &CameraGyro::m_lowPassFilterFactor,
             "the share of the way to the target per frame (0.04)")
      .Field("m_lowPassFilterFactor", &CameraGyro::m_lowPassFilterFactor, "lowPassFilterFactor")
      .Field("GyroInput", &CameraGyro::m_gyro_input, "the last rotation rate")
      .Field("m_gyro_input", &CameraGyro::m_gyro_input, "GyroInput")
      .Field("CurEuler", &CameraGyro::m_cur_euler, "the target angles in degrees")
      .Field("m_cur_euler", &CameraGyro::m_cur_euler, "CurEuler")
      .Field("m_camera_init_euler", &CameraGyro::m_camera_init_euler, "the local angles at start")
      .Field("x_speed", &CameraGyro::x_speed, "sensitivity about x")
      .Field("y_speed", &CameraGyro::y_speed, "sensitivity about y")
      .Field("Max_X", &CameraGyro::Max_X, "largest deviation about x, degrees (its size counts)")
      .Field("Max_Y", &CameraGyro::Max_Y, "largest deviation about y, degrees (its size counts)");
  // Here lowPassFilterFactor is a compile-time constant of the class, not a member of the object,
  // so it is given through a getter with no setter. In CameraGyro the like-named value belongs to
  // each object.
  lua::Class<GyroMove>(state, "GyroMove",
                       "Shifts its object with the accelerometer within limits of its start")
      .Base<engine::Behaviour>()
      .StaticProperty(
          "lowPassFilterFactor", [] { return GyroMove::lowPassFilterFactor; },
          "the share of the way to the target per frame (0.2)")
      .Field("constVector", &GyroMove::constVector, "the local position at start")
      .Field("x_speed", &GyroMove::x_speed, "sensitivity along x")
      .Field("y_speed", &GyroMove::y_speed, "sensitivity along y")
      .Field("Max_X", &GyroMove::Max_X, "largest shift along x")
      .Field("Max_Y", &GyroMove::Max_Y, "largest shift along y");
}

}  // namespace hearth
