#pragma once
// The registrations behind lua::platform::Register, one per engine or framework class group, each
// in its own *_lua.cpp. All take the engine, so the list can be walked in one table; the value
// types ignore it, the static-style globals (Time, Input, ...) are bound to it.
#include "engine/engine.h"
#include "lua/state.h"

namespace hearth::lua::platform {

// Value types.
void RegisterVectors(State& state, engine::Engine& engine);
void RegisterQuaternion(State& state, engine::Engine& engine);
void RegisterColor(State& state, engine::Engine& engine);
void RegisterRectAndRay(State& state, engine::Engine& engine);

// Engine objects.
void RegisterObject(State& state, engine::Engine& engine);
void RegisterSceneObject(State& state, engine::Engine& engine);
void RegisterComponents(State& state, engine::Engine& engine);
void RegisterTransform(State& state, engine::Engine& engine);
void RegisterCamera(State& state, engine::Engine& engine);
void RegisterSerialNumber(State& state, engine::Engine& engine);
void RegisterMemoryStream(State& state, engine::Engine& engine);
void RegisterSystemInfo(State& state, engine::Engine& engine);
void RegisterShaders(State& state, engine::Engine& engine);
void RegisterRenderers(State& state, engine::Engine& engine);
void RegisterParticleSystem(State& state, engine::Engine& engine);
// Colliders, RaycastHit, Physics and the tag table.
void RegisterPhysics(State& state, engine::Engine& engine);
void RegisterAnimator(State& state, engine::Engine& engine);
void RegisterPlayableDirector(State& state, engine::Engine& engine);

// Engine services.
void RegisterTime(State& state, engine::Engine& engine);
void RegisterInput(State& state, engine::Engine& engine);
void RegisterScreen(State& state, engine::Engine& engine);
void RegisterApplication(State& state, engine::Engine& engine);
void RegisterLog(State& state, engine::Engine& engine);
void RegisterLayerMask(State& state, engine::Engine& engine);

// Framework.
void RegisterFrameworkComponent(State& state, engine::Engine& engine);
void RegisterBaseComponent(State& state, engine::Engine& engine);
void RegisterEventComponent(State& state, engine::Engine& engine);
void RegisterProcedures(State& state, engine::Engine& engine);
void RegisterFsm(State& state, engine::Engine& engine);
void RegisterSettingComponent(State& state, engine::Engine& engine);
void RegisterLocalizationComponent(State& state, engine::Engine& engine);
void RegisterResourceComponent(State& state, engine::Engine& engine);
void RegisterLocalizationManager(State& state, engine::Engine& engine);
void RegisterLoadBytesCallbacks(State& state, engine::Engine& engine);
void RegisterImageLoader(State& state, engine::Engine& engine);
void RegisterWebRequestComponent(State& state, engine::Engine& engine);
void RegisterWebForm(State& state, engine::Engine& engine);
void RegisterDownloadComponent(State& state, engine::Engine& engine);
void RegisterNetworkTypes(State& state, engine::Engine& engine);
void RegisterNetworkAddress(State& state, engine::Engine& engine);
void RegisterPacket(State& state, engine::Engine& engine);
void RegisterIPacketHeader(State& state, engine::Engine& engine);
void RegisterIPacketHandler(State& state, engine::Engine& engine);
void RegisterINetworkChannelHelper(State& state, engine::Engine& engine);
void RegisterNetworkChannel(State& state, engine::Engine& engine);
void RegisterNetworkComponent(State& state, engine::Engine& engine);
void RegisterWebRequestEventArgs(State& state, engine::Engine& engine);
void RegisterDownloadEventArgs(State& state, engine::Engine& engine);
void RegisterNetworkEventArgs(State& state, engine::Engine& engine);
void RegisterModelInstance(State& state, engine::Engine& engine);
// PostProcessVolume, PostProcessProfile, DepthOfField.
void RegisterPostProcess(State& state, engine::Engine& engine);
// Scene (a value by handle), SceneManager, SceneObject.scene and the tag lookups.
void RegisterScenes(State& state, engine::Engine& engine);
// The scene manager (SceneComponent) and its events.
void RegisterSceneComponent(State& state, engine::Engine& engine);
void RegisterSceneEventArgs(State& state, engine::Engine& engine);
// NavMesh, NavMeshPath, NavMeshHit, NavMeshAgent, NavMeshSurface and their enumerations.
void RegisterNavigation(State& state, engine::Engine& engine);
// DataNodeComponent, DataNode and DataNodeChangedEventArgs.
void RegisterDataNodes(State& state, engine::Engine& engine);
// ObjectPoolComponent and ObjectPoolBase (targets of any Lua value).
void RegisterObjectPools(State& state, engine::Engine& engine);
// VideoPlayer, VideoClip, RenderTexture and the video enumerations.
void RegisterVideo(State& state, engine::Engine& engine);
// DataTableComponent, DataTable, DataRow and the load events.
void RegisterDataTables(State& state, engine::Engine& engine);
// AudioClip, AudioSource; the sound manager, its groups and events.
void RegisterAudio(State& state, engine::Engine& engine);
void RegisterSounds(State& state, engine::Engine& engine);
// The map markers: MapEdit and its six marker kinds, DrawGizmo, DrawGizmoCube, NavmeshExport.
void RegisterMapEdit(State& state, engine::Engine& engine);

}  // namespace hearth::lua::platform
