/*
 * Registers the framework's components by name with the fields that can be set on them, then the
 * engine's animation, navigation and post-process types with resolvers that find assets by name.
 * The engine takes those resolvers as arguments, so its own code need not know the framework's
 * resource manager. The navigation resolver is built here: it loads a mesh and returns it with a
 * function that gives the asset back.
 */
#include "framework/core/component_types.h"

#include "engine/animation/animation_types.h"
#include "engine/component_factory.h"
#include "engine/engine.h"
#include "engine/navigation/nav_mesh_surface.h"
#include "engine/render/post_process_types.h"
#include "framework/core/base_component.h"
#include "framework/core/event_component.h"
#include "framework/core/procedure_component.h"
#include "framework/core/setting_component.h"
#include "framework/data_node/data_node_component.h"
#include "framework/data_table/data_table_component.h"
#include "framework/entity/entity_component.h"
#include "framework/fsm/fsm_component.h"
#include "framework/http/download_component.h"
#include "framework/http/web_request_component.h"
#include "framework/localization/localization_component.h"
#include "framework/model/model_assets.h"
#include "framework/model/model_instance.h"
#include "framework/net/network_component.h"
#include "framework/object_pool/object_pool_component.h"
#include "framework/resource/builtin_resources.h"
#include "framework/resource/post_process_assets.h"
#include "framework/resource/resource_component.h"
#include "framework/scene/scene_component.h"
#include "framework/sound/sound_component.h"
#include "framework/ui_forms/ui_component.h"
#include "framework/ui_forms/ui_form_logic.h"

namespace hearth::framework {

namespace {
// A surface's `navMeshData` by asset name: "Assets/..." from the resource manager (one
// reference, given back when the surface goes), other names from the built-in resources.
engine::NavMeshAssetResolver MakeNavMeshAssetResolver() {
  engine::NavMeshAssetResolver resolver;
  resolver.load = [](engine::Engine& engine,
                     const std::string& name) -> Result<engine::NavMeshAssetResolver::Loaded> {
    // The prefix alone decides who loads and who gets back: "Assets/a.navmesh" goes to the
    // resource manager, while any other name goes to the built-in resources and needs no manager.
    const bool managed = name.starts_with("Assets/");
    // Looked up on each load, not when the resolver is made, so the resolver can be built before
    // the component exists.
    auto* resources = GetComponent<ResourceComponent>(engine);
    Result<AssetPtr> asset;
    if (managed) {
      if (resources == nullptr) return Fail("no resource manager for '{}'", name);
      asset = resources->LoadAssetNow(name);
    } else {
      asset = BuiltinResources::Of(engine).Load(name, AssetKind::NavMesh);
    }
    if (!asset) return Fail(asset.error());
    // The copy held by the release function keeps the asset object alive for as long as that
    // function exists.
    AssetPtr held = *asset;
    // Captures the engine by reference, so the engine must outlive every copy of this function.
    // Call it once per load: each call on a managed asset unloads it again.
    auto release = [&engine, held, managed] {
      // Built-in assets have nothing to give back, yet the caller gets a function all the same and
      // need not know where the mesh came from.
      if (!managed) return;
      // The component is looked up again because it may be gone by the time a surface is released;
      // then there is nobody to give the asset back to.
      if (auto* r = GetComponent<ResourceComponent>(engine)) r->UnloadAsset(held);
    };
    // The name may load well and still be something else, such as a texture. The reference is
    // given back here because a failed result carries no release function, and the caller could
    // not return it.
    if (held->kind() != AssetKind::NavMesh || !held->nav_mesh()) {
      release();
      return Fail("'{}' is not a navigation mesh", name);
    }
    // From here on the caller owns the reference and must call the release function when it is
    // done with the mesh.
    return engine::NavMeshAssetResolver::Loaded{held->nav_mesh(), release};
  };
  return resolver;
}
}  // namespace

void RegisterComponentTypes(engine::ComponentFactory& factory) {
  // Field is given the public member itself, not set_EditorResourceMode, so logic added to that
  // setter would not run for a value set through this entry.
  factory.Register<BaseComponent>("BaseComponent")
      .Field("m_EditorResourceMode", &BaseComponent::m_EditorResourceMode);
  factory.Register<DownloadComponent>("DownloadComponent")
      .Field("m_MaxConcurrentDownloads", &DownloadComponent::m_MaxConcurrentDownloads)
      .Field("m_Timeout", &DownloadComponent::m_Timeout)
      .Field("m_SpeedWindowSeconds", &DownloadComponent::m_SpeedWindowSeconds);
  // Registered by name alone: a component in this form offers no fields here, and a new setting on
  // it needs a Field line before a template can give it.
  factory.Register<EntityComponent>("EntityComponent");
  factory.Register<DataNodeComponent>("DataNodeComponent");
  factory.Register<DataTableComponent>("DataTableComponent");
  factory.Register<EventComponent>("EventComponent");
  factory.Register<FsmComponent>("FsmComponent");
  factory.Register<LocalizationComponent>("LocalizationComponent");
  factory.Register<NetworkComponent>("NetworkComponent");
  factory.Register<ObjectPoolComponent>("ObjectPoolComponent");
  factory.Register<SoundComponent>("SoundComponent")
      .Field("m_SoundGroups", &SoundComponent::m_SoundGroups);
  factory.Register<ProcedureComponent>("ProcedureComponent")
      .Field("m_AvailableProcedureTypeNames", &ProcedureComponent::m_AvailableProcedureTypeNames)
      .Field("m_EntranceProcedureTypeName", &ProcedureComponent::m_EntranceProcedureTypeName);
  // These names are strings the compiler cannot check against the templates, so a renamed field
  // has to be changed in both places.
  factory.Register<ResourceComponent>("ResourceComponent")
      .Field("m_ResourceMode", &ResourceComponent::m_ResourceMode)
      .Field("m_EditorAssetRoot", &ResourceComponent::m_EditorAssetRoot)
      .Field("m_ReadOnlyPath", &ResourceComponent::m_ReadOnlyPath)
      .Field("m_ReadWritePath", &ResourceComponent::m_ReadWritePath)
      .Field("m_VersionListPublicKey", &ResourceComponent::m_VersionListPublicKey)
      .Field("m_UpdatePrefixUri", &ResourceComponent::m_UpdatePrefixUri)
      .Field("m_UpdateRetryCount", &ResourceComponent::m_UpdateRetryCount)
      .Field("m_DownloadConcurrency", &ResourceComponent::m_DownloadConcurrency)
      .Field("m_DownloadTimeoutSeconds", &ResourceComponent::m_DownloadTimeoutSeconds)
      .Field("m_UpdateRetryDelaySeconds", &ResourceComponent::m_UpdateRetryDelaySeconds)
      .Field("m_UpdateRetryMaxDelaySeconds", &ResourceComponent::m_UpdateRetryMaxDelaySeconds)
      .Field("m_DownloadDeadlineSeconds", &ResourceComponent::m_DownloadDeadlineSeconds);
  factory.Register<SceneComponent>("SceneComponent");
  factory.Register<SettingComponent>("SettingComponent")
      .Field("m_FileName", &SettingComponent::m_FileName);
  factory.Register<UIComponent>("UIComponent")
      .Field("m_InstanceAutoReleaseInterval", &UIComponent::m_InstanceAutoReleaseInterval)
      .Field("m_InstanceCapacity", &UIComponent::m_InstanceCapacity)
      .Field("m_InstanceExpireTime", &UIComponent::m_InstanceExpireTime);
  // A form whose logic needs no code of its own (the base logic shows and hides it).
  factory.Register<UIFormLogic>("UIFormLogic");
  factory.Register<WebRequestComponent>("WebRequestComponent")
      .Field("m_Timeout", &WebRequestComponent::m_Timeout)
      .Field("m_MaxConcurrentRequests", &WebRequestComponent::m_MaxConcurrentRequests)
      .Field("m_MaxResponseBytes", &WebRequestComponent::m_MaxResponseBytes);
  // Models by asset name; the animation types again, now able to name model clips and
  // timeline assets.
  factory.Register<ModelInstance>("ModelInstance")
      .Setter<std::string>("model",
                           [](ModelInstance& m, std::string name) { m.set_model(std::move(name)); })
      .Field("defaultState", &ModelInstance::defaultState);
  // The model entry above goes through set_model instead of a plain field, so the component's own
  // code runs when the name is given; defaultState is written directly.
  engine::RegisterAnimationTypes(factory, MakeAnimationAssetResolver());
  // Surfaces again, now able to load their prebuilt ".navmesh" assets.
  engine::RegisterNavigationTypes(factory, MakeNavMeshAssetResolver());
  // Volumes by profile asset name.
  engine::RegisterPostProcessTypes(factory, MakePostProcessAssetResolver());
}

}  // namespace hearth::framework
