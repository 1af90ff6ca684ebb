/*
 * Handles collider contacts for three independent behaviours. ObjectTrigger passes contacts to the
 * EntityLogic that Start looked up and, on entry, starts a shake tween on the touched material;
 * the strength stored in the material tells whether a shake is running, so no list of shakes is
 * kept. TriggerPoint compares the mover's forward direction with the direction to a point and
 * calls back only when the answer changes. BoxRangeCheck adds an entity's id on entry and removes
 * it on exit.
 */
#include "host/entities/triggers.h"

#include "engine/physics/collider.h"
#include "engine/render/renderer.h"
#include "engine/scene_object.h"
#include "engine/transform.h"
#include "framework/entity/entity.h"
#include "host/entities/entity_logic.h"
#include "host/util/tween_utility.h"

namespace hearth {

// ---- ObjectTrigger -------------------------------------------------------------------------

void ObjectTrigger::Start() {
  entity = engine::Handle<EntityLogic>(scene_object().GetComponent<EntityLogic>());
}

// The name comes fourth here but first in the TriggerNodeInfo constructor. Only entry 0 is
// replaced; later profiles stay.
void ObjectTrigger::SetTriggerNodeInfo(float maxshakestr, float minshakestr, float times,
                                       const std::string& name, tween::Ease ease) {
  if (triggerlist.empty()) {
    triggerlist.emplace_back(name, maxshakestr, minshakestr, times, ease);
    return;
  }
  triggerlist.front() = TriggerNodeInfo(name, maxshakestr, minshakestr, times, ease);
}

void ObjectTrigger::OnTriggerEnter(engine::Collider& other) {
  if (EntityLogic* logic = entity.Get()) logic->TriggerEnter(other);
  engine::SceneObject& touched = other.scene_object();
  auto* renderer = touched.GetComponent<engine::MeshRenderer>();
  if (renderer == nullptr) return;
  std::shared_ptr<engine::Material> mat = renderer->material();
  if (!mat || !mat->HasProperty(kShakeStrength)) return;
  for (std::size_t i = 0; i < triggerlist.size(); ++i) {
    const TriggerNodeInfo& info = triggerlist[i];
    // The loop goes on after a match, but a second profile with the same tag changes nothing once
    // the first has set a strength of kStill or more.
    if (!info.m_TagName.empty() && touched.CompareTag(info.m_TagName)) {
      SetTriggerData(mat, info);
    } else if (touched.CompareTag("Untagged")) {
      // An untagged object gets entry 0 even when that entry names another tag. The list cannot be
      // empty inside the loop.
      SetTriggerData(mat, triggerlist.front());
      return;
    }
  }
}

// A shake begun on entry is not stopped here; it runs to its end.
void ObjectTrigger::OnTriggerExit(engine::Collider& other) {
  if (EntityLogic* logic = entity.Get()) logic->TriggerExit(other);
}

void ObjectTrigger::SetTriggerData(const std::shared_ptr<engine::Material>& mat,
                                   const TriggerNodeInfo& nodeinfo) {
  // With the default profile the strength goes from 4 to 1, far above 0.001, so contacts during
  // the tween are ignored; the 0 set on completion lets the next one start a shake.
  if (mat->GetFloat(kShakeStrength) >= kStill) return;  // already shaking
  mat->SetFloat(kShakeStrength, nodeinfo.m_MaxShakeStrength);
  // The lambdas share ownership of the material, so it outlives the tween even if the touched
  // object is destroyed.
  tween::TweenHandle handle = TweenUtility::TweenFloatValue(
      engine(), nodeinfo.m_MaxShakeStrength,
      [mat](float value) { mat->SetFloat(kShakeStrength, value); }, nodeinfo.m_MinShakeStrength,
      nodeinfo.m_Duration, [mat] { mat->SetFloat(kShakeStrength, 0); });
  handle.SetEase(nodeinfo.m_Ease != tween::Ease::Unset ? nodeinfo.m_Ease : ease);
}

// ---- TriggerPoint --------------------------------------------------------------------------

void TriggerPoint::OnTriggerEnter(engine::Collider& other) {
  engine::SceneObject& entering = other.scene_object();
  if (entering.layer() != kReportedLayer) return;
  // The point found is stored, so the search is repeated only when the handle is null again.
  if (EnterPoint.IsNull() && transform().child_count() > 0) {
    EnterPoint = engine::Handle<engine::SceneObject>(&transform().GetChild(0)->scene_object());
  }
  if (EnterPoint.IsNull()) EnterPoint = TriggerSceneObject;
  engine::SceneObject* point = EnterPoint.Get();
  // Nothing to face: a volume without children whose target is not set yet reports nothing.
  if (point == nullptr) return;
  engine::SceneObject* target = TriggerSceneObject.Get();
  // The turn comes before the positions are read, so a point parented under the target is measured
  // where the new angles put it.
  if (target != nullptr) target->transform().set_localEulerAngles(Angles);
  const engine::Transform& mover = entering.transform();
  // For a mover at the origin looking along (0, 0, 1), a point at (0, 0, 5) gives 5 and counts as
  // facing, one at (0, 0, -5) gives -5 and does not; exactly sideways gives 0 and counts.
  const bool facing =
      glm::dot(mover.forward(), point->transform().position() - mover.position()) >= 0;
  // IsEnter starts as false, so a first contact that faces away is not reported.
  if (facing == IsEnter) return;
  // Stored before the call, so the callback already reads the new state.
  IsEnter = facing;
  if (EnterCallBack) EnterCallBack(target, facing, this);
}

// ---- BoxRangeCheck -------------------------------------------------------------------------

namespace {
// The id of the script-bound entity the collider belongs to, if any.
std::optional<int> ScriptEntityIdOf(const engine::Collider& collider) {
  const auto* logic = collider.scene_object().GetComponent<EntityLogic>();
  if (logic == nullptr || !logic->HasEntity()) return std::nullopt;
  return logic->entity().Id();
}
}  // namespace

void BoxRangeCheck::OnTriggerEnter(engine::Collider& other) {
  const std::optional<int> id = ScriptEntityIdOf(other);
  if (!id) return;
  // A repeated entry adds nothing and keeps the id's earlier place.
  if (std::find(enterEntityList.begin(), enterEntityList.end(), *id) == enterEntityList.end()) {
    enterEntityList.push_back(*id);
  }
}

void BoxRangeCheck::OnTriggerExit(engine::Collider& other) {
  const std::optional<int> id = ScriptEntityIdOf(other);
  if (!id) return;
  if (auto it = std::find(enterEntityList.begin(), enterEntityList.end(), *id);
      it != enterEntityList.end()) {
    enterEntityList.erase(it);
  }
}

}  // namespace hearth
