/*
 * Fills a Lua state with the platform's script classes by walking a fixed table of registration
 * functions. The functions share one signature, so those with no need of the engine still accept
 * it. Table order is the registration order, and a class that names a base, as Collider does with
 * engine::Component, relies on the base's entry standing earlier. A new registration function has
 * no effect through this path until it is added to the table, after the entries for its bases.
 */
#include "lua/platform/platform_api.h"

#include "lua/platform/entities_lua.h"
#include "lua/platform/platform_bindings.h"
#include "lua/platform/ui_forms_lua.h"

namespace hearth::lua::platform {

namespace {
using Registration = void (*)(State&, engine::Engine&);

// Bases before the classes that derive from them.
constexpr Registration kRegistrations[] = {
    &RegisterVectors,
    &RegisterQuaternion,
    &RegisterColor,
    &RegisterRectAndRay,
    &RegisterObject,
    &RegisterSceneObject,
    &RegisterComponents,
    &RegisterTransform,
    &RegisterCamera,
    &RegisterSerialNumber,
    &RegisterMemoryStream,
    &RegisterSystemInfo,
    &RegisterShaders,
    &RegisterRenderers,
    &RegisterParticleSystem,
    &RegisterAnimator,
    &RegisterPlayableDirector,
    &RegisterTime,
    &RegisterInput,
    &RegisterScreen,
    &RegisterApplication,
    &RegisterLog,
    &RegisterLayerMask,
    &RegisterFrameworkComponent,
    &RegisterBaseComponent,
    &RegisterEventComponent,
    &RegisterProcedures,
    &RegisterSettingComponent,
    &RegisterLocalizationComponent,
    &RegisterResourceComponent,
    &RegisterLocalizationManager,
    &RegisterLoadBytesCallbacks,
    &RegisterImageLoader,
    &RegisterWebForm,
    &RegisterWebRequestComponent,
    &RegisterDownloadComponent,
    &RegisterNetworkTypes,
    &RegisterNetworkAddress,
    &RegisterPacket,
    &RegisterIPacketHeader,
    &RegisterIPacketHandler,
    &RegisterINetworkChannelHelper,
    &RegisterNetworkChannel,
    &RegisterNetworkComponent,
    &RegisterWebRequestEventArgs,
    &RegisterDownloadEventArgs,
    &RegisterNetworkEventArgs,
    &RegisterUIGroup,
    &RegisterUIFormLogic,
    &RegisterUIForm,
    &RegisterUIComponent,
    &RegisterUIFormEventArgs,
    &RegisterEntityTypes,
    &RegisterEntityComponent,
    &RegisterEntityEventArgs,
    &RegisterPhysics,
    &RegisterModelInstance,
    &RegisterScenes,
    &RegisterSceneComponent,
    &RegisterSceneEventArgs,
    &RegisterPostProcess,
    &RegisterNavigation,
    &RegisterFsm,
    &RegisterDataNodes,
    &RegisterObjectPools,
    &RegisterVideo,
    &RegisterDataTables,
    &RegisterAudio,
    &RegisterSounds,
    &RegisterMapEdit,
};
}  // namespace

// Runs the entries one after another on the same state and engine. There is no result to test, and
// an exception from one entry would end the loop, leaving the later classes unregistered.
void Register(lua::State& state, engine::Engine& engine) {
  for (Registration registration : kRegistrations) registration(state, engine);
}

}  // namespace hearth::lua::platform
