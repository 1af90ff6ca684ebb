#pragma once
// One entity: the behaviour the entity manager adds to the root object of every entity instance.
// Holds what the manager knows about the instance (id, asset, group, logic, the attachment
// tree); the manager keeps it up to date. Owns nothing: the manager owns the asset reference.
#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"
#include "framework/resource/asset.h"

namespace hearth::framework {

class EntityComponent;
class EntityGroup;
class EntityLogic;

class Entity final : public engine::Behaviour {
 public:
  explicit Entity(engine::SceneObject& owner);

  // Id of the current (or last) show.
  int Id() const { return id_; }
  const std::string& EntityAssetName() const { return asset_name_; }
  EntityLogic* Logic() const;
  // The group of the current (or last) show; nullptr once the manager is gone.
  framework::EntityGroup* EntityGroup() const;

 private:
  friend class EntityComponent;
  friend class EntityGroup;

  // An instance destroyed by someone else leaves its manager's books and gives back its asset.
  void OnDestroy() override;

  engine::Handle<EntityComponent> manager_;
  bool released_ = false;  // the manager destroys it and has given back the asset

  int id_ = 0;
  std::string asset_name_;
  std::string logic_type_name_;
  std::weak_ptr<framework::EntityGroup> group_;
  engine::Handle<EntityLogic> logic_;
  AssetPtr asset_;  // the template; one resource reference per instance
  // The attachment tree, while shown.
  engine::Handle<Entity> parent_;
  std::vector<engine::Handle<Entity>> children_;
  // Place in the manager's list of updated logics; -1 while not shown.
  int live_index_ = -1;
  bool hiding_ = false;
  double last_use_ = 0;  // when it was parked in the pool
};

}  // namespace hearth::framework
