/*
 * Makes the gameplay behaviours known to the component factory, for objects built from templates,
 * and to Lua, for scripts. The factory side pairs a type name and field names with C++ members,
 * and the Lua side calls one binding function per group. Both reach the host as two function
 * pointers in a single constant Subsystem. The strings are keys that template data must match
 * exactly, odd spellings included, so a C++ member can be renamed freely but a string can't
 * without changing the data.
 */
#include "host/gameplay/gameplay_subsystem.h"

#include <string>
#include <vector>

#include "engine/component_factory.h"
#include "engine/engine.h"
#include "engine/render/shader.h"
#include "host/app/subsystem.h"
#include "host/gameplay/camera_controllers.h"
#include "host/gameplay/fps.h"
#include "host/gameplay/gameplay_lua.h"
#include "host/gameplay/joystick_main.h"
#include "host/gameplay/object_shake.h"
#include "host/gameplay/play_sound.h"
#include "host/gameplay/playable_time.h"
#include "host/gameplay/post_effect.h"
#include "host/gameplay/presentation_behaviours.h"
#include "host/gameplay/scene_groups.h"

namespace hearth {

namespace {
// The effect's shader by name (its template field); an unknown name leaves it without one, so
// the picture passes unchanged.
void RegisterPostEffectTypes(engine::ComponentFactory& factory) {
  using C = ColorAdjustEffect;
  // The template holds a shader's name, not a shader, so a setter does the lookup through the
  // effect's own engine, while the plain numbers bind directly to members.
  factory.Register<C>("ColorAdjustEffect")
      .Setter<std::string>(
          "shader", [](C& e, std::string name) { e.shader = e.engine().shaders().Find(name); })
      .Field("brightness", &C::brightness)
      .Field("saturation", &C::saturation)
      .Field("contrast", &C::contrast);
}

void RegisterCameraControllers(engine::ComponentFactory& factory) {
  // Only the settings are template fields. Running state such as Speed or startMousePosition is
  // left to Update, though Lua can reach it.
  factory.Register<Camemove>("Camemove")
      .Field("TouchMoveSpeed", &Camemove::TouchMoveSpeed)
      .Field("decelerationRate", &Camemove::decelerationRate)
      .Field("xMin", &Camemove::xMin)
      .Field("xMax", &Camemove::xMax);
  // Speeds and limits default to 0, so a template that omits them keeps the target at the start
  // angles. The filter factor has only its prefixed name here, without the short alias that Lua
  // has.
  factory.Register<CameraGyro>("CameraGyro")
      .Field("m_lowPassFilterFactor", &CameraGyro::m_lowPassFilterFactor)
      .Field("x_speed", &CameraGyro::x_speed)
      .Field("y_speed", &CameraGyro::y_speed)
      .Field("Max_X", &CameraGyro::Max_X)
      .Field("Max_Y", &CameraGyro::Max_Y);
  // There is no filter field because this behaviour's factor is a constant of the class.
  factory.Register<GyroMove>("GyroMove")
      .Field("x_speed", &GyroMove::x_speed)
      .Field("y_speed", &GyroMove::y_speed)
      .Field("Max_X", &GyroMove::Max_X)
      .Field("Max_Y", &GyroMove::Max_Y);
}

void RegisterSceneGroups(engine::ComponentFactory& factory) {
  factory.Register<SceneNode>("SceneNode")
      .Field("_width", &SceneNode::_width)
      .Field("_offset", &SceneNode::_offset);
  // The key "backgroud" fills backgroudPath; likewise "nodes" fills tilePaths below and "mLight"
  // fills mLightPath further down.
  factory.Register<SceneGroupMgr>("SceneGroupMgr")
      .Field("m_spacing", &SceneGroupMgr::m_spacing)
      .Field("m_speeds", &SceneGroupMgr::m_speeds)
      .Field("backgroud", &SceneGroupMgr::backgroudPath)
      .Field("mul", &SceneGroupMgr::mul);
  factory.Register<BGSceneGroup>("BGSceneGroup")
      .Field("nodes", &BGSceneGroup::tilePaths)
      .Field("m_speeds", &BGSceneGroup::m_speeds)
      .Field("isAdjustPos", &BGSceneGroup::isAdjustPos);
}

void RegisterPresentation(engine::ComponentFactory& factory) {
  factory.Register<ObjectShake>("ObjectShake");
  factory.Register<PlaySound>("PlaySound")
      .Field("AudioName", &PlaySound::AudioName)
      .Field("Group", &PlaySound::Group)
      .Field("DeleyTime", &PlaySound::DeleyTime)
      .Field("IsLoop", &PlaySound::IsLoop)
      .Field("IsBindEntity", &PlaySound::IsBindEntity);
  // The type name has an underscore that the C++ class lacks; templates have to use this form.
  factory.Register<JoystickMain>("Joystick_Main")
      .Field("RoationSpeed", &JoystickMain::RoationSpeed)
      .Field("speed", &JoystickMain::speed)
      .Field("smoothTime", &JoystickMain::smoothTime);
  factory.Register<PlayerShadow>("PlayerShadow").Field("mLight", &PlayerShadow::mLightPath);
  factory.Register<RotateAnim>("RotateAnim")
      .Field("Speed", &RotateAnim::Speed)
      .Field("IsAuto", &RotateAnim::IsAuto);
  // Types registered without fields take no settings from a template.
  factory.Register<ActiveRePlayAnim>("ActiveRePlayAnim");
  factory.Register<AnimationCallBack>("AnimationCallBack");
  // FpsComponent::Awake combines m_ShowFps with the build type, so the template's value has to be
  // in place before Awake. It defaults to false, so a template without it shows nothing.
  factory.Register<FpsComponent>("FpsComponent")
      .Field("m_ShowFps", &FpsComponent::m_ShowFps)
      .Field("m_Skin", &FpsComponent::m_Skin);
  // The fps value given here is what the label shows until the first interval ends.
  factory.Register<RootFpsComponent>("RootFpsComponent")
      .Field("updateInterval", &RootFpsComponent::updateInterval)
      .Field("fps", &RootFpsComponent::fps);
  // A playable is made by a function from its JSON fields instead of member by member, and the
  // unique_ptr passes ownership of the new behaviour to the caller.
  factory.RegisterPlayable(PlayableTimeAsset::kTypeName, [](const rapidjson::Value& fields) {
    return std::unique_ptr<engine::PlayableBehaviour>(
        PlayableTimeAsset::Read(fields).CreatePlayable());
  });
}

// A new group of components has to be called from here, and its binding function from
// RegisterGameplayScripts; either one alone leaves the type unknown to templates or to Lua.
void RegisterGameplayComponents(engine::ComponentFactory& factory) {
  RegisterPresentation(factory);
  RegisterCameraControllers(factory);
  RegisterSceneGroups(factory);
  RegisterPostEffectTypes(factory);
}

void RegisterGameplayScripts(lua::State& state, engine::Engine& engine) {
  RegisterObjectShakeScript(state, engine);
  RegisterPlaySoundScript(state, engine);
  RegisterJoystickScripts(state, engine);
  RegisterCameraControllerScripts(state, engine);
  RegisterSceneGroupScripts(state, engine);
  RegisterPresentationScripts(state, engine);
  RegisterPlayableTimeScripts(state, engine);
  RegisterFpsScripts(state, engine);
  RegisterPostEffectScript(state, engine);
}
}  // namespace

const Subsystem& GameplaySubsystem() {
  // The static is built on the first call and lives until the program ends, so callers may keep
  // the reference.
  static const Subsystem subsystem{.register_components = &RegisterGameplayComponents,
                                   .register_script_api = &RegisterGameplayScripts};
  return subsystem;
}

}  // namespace hearth
