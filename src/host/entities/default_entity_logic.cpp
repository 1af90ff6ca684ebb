/*
 * Shows, hides and reuses an entity instance that has no script, and lets it take on child
 * entities. OnInit captures materials, scale and rotation once; OnShow and OnHide then work from
 * those captures, so it has to run first. Attaching takes two steps: AttachEntity requests the
 * show and notes the id in WaitEntitysID, and OnShown, reached through showSuccess_, later parents
 * the child that carries a noted id. The subscription is held while ids are waiting and dropped on
 * the last one or on hide.
 */
#include "host/entities/default_entity_logic.h"

#include <algorithm>
#include <utility>

#include "engine/engine.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"
#include "engine/scene_object.h"
#include "engine/transform.h"
#include "framework/entity/entity.h"
#include "framework/entity/entity_component.h"
#include "framework/entity/entity_group.h"
#include "host/app/client_app.h"
#include "host/entities/entity_extension.h"
#include "host/entities/script_entity_logic.h"
#include "host/util/engine_extension.h"

namespace hearth {

namespace {
// The user data of an attach request with a layer: the path, then the layer number.
constexpr std::size_t kWithLayer = 2;
}  // namespace

DefaultEntityLogic::DefaultEntityLogic(engine::SceneObject& owner)
    : EntityLogic(owner),
      showSuccess_([self = engine::Handle<DefaultEntityLogic>(this)](
                       framework::ShowEntitySuccessEventArgs& args) {
        // The callback holds a handle rather than a bare this, so an event that arrives after the
        // logic is gone does nothing.
        if (DefaultEntityLogic* logic = self.Get()) logic->OnShown(args);
      }) {
  RegisterMessage("keypoint", [this](const std::string& parma) { keypoint(parma); });
}

void DefaultEntityLogic::OnInit(const std::any& userData) {
  EntityLogic::OnInit(userData);
  for (engine::SkinnedMeshRenderer* renderer :
       scene_object().GetComponentsInChildren<engine::SkinnedMeshRenderer>()) {
    m_Materials.push_back(renderer->material());
  }
  engine::Transform& transform = scene_object().transform();
  InitScale = transform.localScale();
  InitRotation = transform.rotation();
}

// Only materials whose shader name equals from are changed, so meshes with other shaders keep
// theirs and a repeated swap in the same direction finds nothing.
void DefaultEntityLogic::SwapShaders(std::string_view from, std::string_view to) {
  engine::Shader* target = engine().shaders().Find(to);
  for (const auto& material : m_Materials) {
    if (material && material->shader() != nullptr && material->shader()->name() == from) {
      material->set_shader(target);
    }
  }
}

void DefaultEntityLogic::OnShow(const std::any& userData) {
  EntityLogic::OnShow(userData);
  tr.clear();
  for (engine::TrailRenderer* trail :
       scene_object().GetComponentsInChildren<engine::TrailRenderer>()) {
    // A reused instance would otherwise still draw the trail points of its previous show.
    trail->Clear();
    tr.emplace_back(trail);
  }
  SwapShaders(kWorldShader, kUIShader);
}

void DefaultEntityLogic::OnHide(bool isShutdown, const std::any& userData) {
  if (destroy_pending()) return;
  showSuccess_.Unsubscribe();
  engine::Transform& transform = scene_object().transform();
  // Reparent first: InitScale is a local scale, so it must be applied under the group's helper and
  // not under whatever parent the entity was attached to.
  if (framework::EntityGroup* group = entity().EntityGroup()) {
    transform.SetParent(&group->Helper().transform());
  }
  EntityLogic::OnHide(isShutdown, userData);
  SwapShaders(kUIShader, kWorldShader);
  transform.set_position(ScriptEntityLogic::kParkedPosition);
  transform.set_localScale(InitScale);
  transform.set_rotation(InitRotation);
}

int DefaultEntityLogic::AttachEntity(const std::string& asset, const std::string& group,
                                     const std::string& childName) {
  return AttachEntity(asset, group, std::vector<std::any>{std::any(childName)});
}

int DefaultEntityLogic::AttachEntity(const std::string& asset, const std::string& group,
                                     const std::string& childName, int layer) {
  return AttachEntity(asset, group, std::vector<std::any>{std::any(childName), std::any(layer)});
}

// Returns the id at once, before the child is shown. 0 means there is no entity manager; automatic
// ids start at -10000001 and count down.
int DefaultEntityLogic::AttachEntity(const std::string& asset, const std::string& group,
                                     std::vector<std::any> data) {
  showSuccess_.Subscribe();
  framework::EntityComponent* entities = ClientApp::Get<framework::EntityComponent>();
  if (entities == nullptr) return 0;
  const int id =
      EntityExtension::ShowEmptyEntity(*entities, asset, group, std::any(std::move(data)));
  WaitEntitysID.push_back(id);
  return id;
}

void DefaultEntityLogic::OnShown(framework::ShowEntitySuccessEventArgs& args) {
  framework::Entity* child = args.Entity.Get();
  if (child == nullptr) return;
  auto it = std::find(WaitEntitysID.begin(), WaitEntitysID.end(), child->Id());
  // The event reports other entities' shows too, so ids that this logic did not ask for are
  // ignored.
  if (it == WaitEntitysID.end()) return;
  WaitEntitysID.erase(it);
  const auto* data = std::any_cast<std::vector<std::any>>(&args.UserData);
  std::optional<std::string> path;
  if (data != nullptr && !data->empty()) path = UserDataText(data->front());
  if (framework::EntityComponent* entities = ClientApp::Get<framework::EntityComponent>()) {
    entities->AttachEntity(child->Id(), entity().Id(), path.value_or(std::string()));
  }
  engine::Transform& transform = child->scene_object().transform();
  // Reset after attaching, because the local values are relative to the new parent: the child ends
  // up exactly on it.
  transform.set_localPosition(engine::Vector3(0));
  transform.set_localEulerAngles(engine::Vector3(0));
  transform.set_localScale(engine::Vector3(1));
  // Two entries mean path and layer: ["hand", 5] attaches under "hand" and moves the child to
  // layer 5, while ["hand"] leaves its layer alone.
  if (data != nullptr && data->size() == kWithLayer) {
    if (const int* layer = std::any_cast<int>(&(*data)[1])) {
      EngineExtension::ChangeLayer(&child->scene_object(), engine().layers().LayerToName(*layer),
                                   true);
    }
  }
  if (WaitEntitysID.empty()) showSuccess_.Unsubscribe();
}

}  // namespace hearth
