#pragma once
// The logic of entities that carry no script: the effects and models that script-bound entities
// and windows attach. Swaps its skinned meshes to the UI variant of the actor shader while shown
// and back when hidden, clears its trails at every show, parks the instance when hidden, and
// attaches children of its own (optionally moving them to a layer). Owns the material instances
// it captured at creation.
#include <any>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object.h"
#include "engine/types.h"
#include "framework/entity/entity_events.h"
#include "framework/entity/entity_logic.h"
#include "host/entities/show_success_subscription.h"

namespace hearth {

namespace engine {
class Material;
class TrailRenderer;
}  // namespace engine

class DefaultEntityLogic : public framework::EntityLogic {
 public:
  explicit DefaultEntityLogic(engine::SceneObject& owner);

  // The actor shader while hidden (the world variant) and while shown as a default entity.
  static constexpr std::string_view kWorldShader = "ZM/Actor/Bumped_Diffuse";
  static constexpr std::string_view kUIShader = "ZM/Actor/UI_Bumped_Diffuse";

  void OnInit(const std::any& userData) override;
  void OnShow(const std::any& userData) override;
  void OnHide(bool isShutdown, const std::any& userData) override;

  // Attaches an empty entity of the asset under the child transform path once it is shown; with
  // a layer, the child's active tree moves to the layer the engine names for that number.
  int AttachEntity(const std::string& asset, const std::string& group,
                   const std::string& childName);
  int AttachEntity(const std::string& asset, const std::string& group, const std::string& childName,
                   int layer);
  // The receiver of "keypoint" animation events on entities without a script: nothing.
  void keypoint(const std::string& parma) {}

  std::vector<int> WaitEntitysID;
  std::vector<std::shared_ptr<engine::Material>> m_Materials;
  engine::Vector3 InitScale{1};
  engine::Quaternion InitRotation{1, 0, 0, 0};
  std::vector<engine::Handle<engine::TrailRenderer>> tr;

 private:
  // The request itself; the user data is [path] or [path, layer].
  int AttachEntity(const std::string& asset, const std::string& group, std::vector<std::any> data);
  void OnShown(framework::ShowEntitySuccessEventArgs& args);
  void SwapShaders(std::string_view from, std::string_view to);

  ShowSuccessSubscription showSuccess_;
};

}  // namespace hearth
