#pragma once
// The behaviours that connect trigger volumes and animation events to entities and scripts:
// ObjectTrigger relays an entity's trigger contacts to its script and shakes the objects it
// touches; TriggerPoint reports whether a layer-10 object entered facing its enter point;
// BoxRangeCheck keeps the ids of the script-bound entities inside its volume.
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/types.h"
#include "host/entities/entity_logic.h"
#include "host/entities/trigger_node_info.h"
#include "lua/function.h"
#include "tween/tweens.h"

namespace hearth {

namespace engine {
class Collider;
class Material;
class SceneObject;
}  // namespace engine

class ObjectTrigger : public engine::Behaviour {
 public:
  explicit ObjectTrigger(engine::SceneObject& owner) : Behaviour(owner) {}

  static constexpr std::string_view kShakeStrength = "_Shake_Strength";
  // A strength at or above this means a shake is running.
  static constexpr float kStill = 0.001f;

  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

  void AddTriggerNodeInfo(const TriggerNodeInfo& info) { triggerlist.push_back(info); }
  void SetTriggerNodeInfo(float maxshakestr, float minshakestr, float times,
                          const std::string& name, tween::Ease ease);

  std::vector<TriggerNodeInfo> triggerlist;
  tween::Ease ease = tween::Ease::Linear;
  engine::Handle<EntityLogic> entity;

 private:
  void SetTriggerData(const std::shared_ptr<engine::Material>& mat,
                      const TriggerNodeInfo& nodeinfo);
};

class TriggerPoint : public engine::Behaviour {
 public:
  explicit TriggerPoint(engine::SceneObject& owner) : Behaviour(owner) {}

  // Only objects on this layer are reported.
  static constexpr int kReportedLayer = 10;

  void OnTriggerEnter(engine::Collider& other) override;

  using Callback = lua::Function<void(engine::SceneObject*, bool, TriggerPoint*)>;
  engine::Handle<engine::SceneObject> TriggerSceneObject;
  engine::Handle<engine::SceneObject> EnterPoint;
  engine::Vector3 Angles{0};
  Callback EnterCallBack;
  bool IsEnter = false;
};

class BoxRangeCheck : public engine::Behaviour {
 public:
  explicit BoxRangeCheck(engine::SceneObject& owner) : Behaviour(owner) {}

  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
  std::vector<int> GetEnterEntityList() const { return enterEntityList; }

  std::vector<int> enterEntityList;
};

}  // namespace hearth
