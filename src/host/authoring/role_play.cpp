/*
 * Previews a hero's animations and effects, with the playback state in class-level fields that
 * RolePlay and KeyPoint share. Start finds the hero near the component and records its animator;
 * Update then runs two countdowns, one back to the idle state and one to the next replay of the
 * chosen animation. A "keypoint" message makes KeyPoint place the shot at the hero's weapon, and
 * its own Update flies it forward. The countdowns run only while istime is set, the flight only
 * while isshoot is.
 */
#include "host/authoring/role_play.h"

#include <algorithm>

#include "engine/animation/animator.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/render/particle_system.h"
#include "engine/scene_object.h"
#include "engine/time.h"
#include "engine/transform.h"

namespace hearth {

const std::vector<std::string> RolePlay::pointnames = {"头顶", "胸口", "脚下", "武器", "原点"};
// Indexes match pointnames, whose fifth entry has no key here, so GetEffectPoint returns null for
// index 4.
const std::vector<std::string> RolePlay::pointkeys = {"head", "chest", "foot", "weapon"};
const std::vector<std::string> RolePlay::weaponnames = {"单手剑", "双手剑", "匕首", "弓箭", "法师"};
// Paired by index with weaponnames; these strings become the middle part of the idle state's name.
const std::vector<std::string> RolePlay::modelnames = {"onehand", "twohand", "dagger", "bow",
                                                       "wand"};
std::string RolePlay::nowmodel = "onehand";
bool RolePlay::istime = false;
bool RolePlay::isauto = false;
bool RolePlay::ishero = true;
bool RolePlay::isshoot = false;
bool RolePlay::iseffect = false;
float RolePlay::time = 0;
float RolePlay::nowtime = 0;
float RolePlay::looptime = 0;
std::optional<std::string> RolePlay::nextani;
float RolePlay::shootspeed = 0;
engine::Handle<engine::SceneObject> RolePlay::playeffect;
engine::Handle<engine::SceneObject> RolePlay::shootEffect;
engine::Handle<engine::SceneObject> RolePlay::shootEffectEx;
std::vector<engine::Handle<engine::SceneObject>> RolePlay::extraplayeffect;
std::vector<engine::Handle<engine::SceneObject>> RolePlay::clipeffects;
engine::Handle<engine::Animator> RolePlay::RoleAnimator;
engine::Handle<engine::Transform> RolePlay::Transf;
engine::Handle<engine::Transform> RolePlay::playtrans;

// Must repeat the initial values above, so a field added there needs a line here too.
void RolePlay::ResetStatics() {
  nowmodel = "onehand";
  istime = isauto = isshoot = iseffect = false;
  ishero = true;
  time = nowtime = looptime = 0;
  nextani.reset();
  shootspeed = 0;
  playeffect = shootEffect = shootEffectEx = {};
  extraplayeffect.clear();
  clipeffects.clear();
  RoleAnimator = {};
  Transf = playtrans = {};
}

RolePlay::RolePlay(engine::SceneObject& owner) : Behaviour(owner) {
  // The field is class-level, so the RolePlay constructed last is the one it points to.
  Transf = engine::Handle<engine::Transform>(&transform());
}

// Searches depth first, testing the transform itself before its children, and returns the first
// exact name match.
engine::Transform* RolePlay::GetEffectPoint(engine::Transform* trans, int index) {
  if (trans == nullptr || index < 0 || index >= static_cast<int>(pointkeys.size())) return nullptr;
  const std::string& key = pointkeys[static_cast<std::size_t>(index)];
  if (trans->scene_object().name() == key) return trans;
  for (engine::Transform* child : trans->children()) {
    if (engine::Transform* found = GetEffectPoint(child, index)) return found;
  }
  return nullptr;
}

std::string RolePlay::IdleState() {
  const engine::Animator* animator = RoleAnimator.Get();
  if (!ishero || animator == nullptr) return "idle";
  // A hero object named "Knight" with nowmodel "bow" gives "Knight_bow_idle".
  return animator->scene_object().name() + "_" + nowmodel + "_idle";
}

// Expects a fixed layout: the parent's second child is the holder, and the holder's first child is
// the hero with the Animator.
void RolePlay::Start() {
  engine::Transform* parent = transform().parent();
  engine::Transform* holder = parent != nullptr ? parent->GetChild(1) : nullptr;
  engine::Transform* hero = holder != nullptr ? holder->GetChild(0) : nullptr;
  playtrans = engine::Handle<engine::Transform>(holder);
  RoleAnimator = engine::Handle<engine::Animator>(
      hero != nullptr ? hero->scene_object().GetComponent<engine::Animator>() : nullptr);
  const engine::Animator* animator = RoleAnimator.Get();
  if (animator == nullptr) {
    engine().log().Warning(
        "RolePlay on '{}': no animated hero (its parent's second child's "
        "first child with an Animator)",
        scene_object().name());
    return;
  }
  const auto controller = animator->runtimeAnimatorController();
  // One empty handle per animation clip, or an empty list when there is no controller.
  clipeffects.assign(controller ? controller->animationClips().size() : 0, {});
}

namespace {
// Every particle system on the object and below it, as a preview's effect plays.
void RolePlayEffect(const engine::Handle<engine::SceneObject>& effect) {
  engine::SceneObject* object = effect.Get();
  if (object == nullptr) return;
  for (engine::ParticleSystem* system : object->GetComponentsInChildren<engine::ParticleSystem>())
    system->Play();
}
}  // namespace

void RolePlay::Update() {
  engine::Time& clock = engine().time();
  // Tested before the istime check, so the key also works with no playback running. A time scale
  // other than 1 goes back to 1.
  if (engine().input().GetKeyDown(engine::KeyCode::S))
    clock.set_timeScale(clock.timeScale() == 1 ? 0 : 1);
  if (!istime) return;
  const float dt = clock.deltaTime();
  nowtime -= dt;
  if (nextani) looptime -= dt;
  engine::Animator* animator = RoleAnimator.Get();
  // Without a queued animation this ends playback. With one, istime stays set so that looptime can
  // run out.
  if (nowtime <= 0) {
    if (animator != nullptr) animator->Play(IdleState());
    nowtime = 0;
    if (!nextani) istime = false;
  }
  // Comes after the idle step so that, when both countdowns expire in one frame, the replayed
  // animation is the last one played.
  if (nextani && looptime <= 0) {
    if (animator != nullptr) animator->Play(*nextani);
    RolePlayEffect(playeffect);
    for (const auto& extra : extraplayeffect) RolePlayEffect(extra);
    // Hides the shot until the restarted animation's next "shoot" message shows it again.
    if (engine::SceneObject* shot = shootEffectEx.Get()) shot->SetActive(false);
    nowtime = time;
    // The replay trails the return to idle by 0.02: with time at 1, idle is due after 1 second and
    // the replay after 1.02.
    looptime = time + 0.02f;
  }
}

KeyPoint::KeyPoint(engine::SceneObject& owner) : Behaviour(owner) {
  RegisterMessage("keypoint", [this](const std::string& text) { OnKeyPoint(text); });
}

void KeyPoint::OnKeyPoint(const std::string& text) {
  if (text != "shoot" || !RolePlay::isshoot) return;
  engine::SceneObject* shot = RolePlay::shootEffectEx.Get();
  engine::Transform* holder = RolePlay::playtrans.Get();
  if (shot == nullptr || holder == nullptr) return;
  engine::Transform& t = shot->transform();
  t.SetParent(holder);
  // Local angles are relative to the new parent, so this must follow SetParent for the shot to
  // face the holder's way.
  t.set_localEulerAngles({0, 0, 0});
  // Index 3 is "weapon"; without such a point the shot keeps its current position.
  if (engine::Transform* weapon = RolePlay::GetEffectPoint(holder->GetChild(0), 3))
    t.set_position(weapon->position());
  shot->SetActive(true);
  // Read after parenting and placement, since the target lies 10 units along the holder's z axis
  // from the shot's starting point.
  aim = t.localPosition() + engine::Vector3(0, 0, 10);
  aiming = true;
}

void KeyPoint::Update() {
  if (!aiming || !RolePlay::isshoot) return;
  engine::SceneObject* shot = RolePlay::shootEffectEx.Get();
  if (shot == nullptr) return;
  engine::Transform& t = shot->transform();
  const engine::Vector3 to = aim - t.localPosition();
  const float distance = glm::length(to);
  const float step = RolePlay::shootspeed * engine().time().deltaTime();
  // Lands exactly on the target once a step would reach or pass it, and avoids dividing by a zero
  // distance. At speed 20 and a 0.1 second frame the step is 2, so 10 units take about five
  // frames.
  t.set_localPosition(distance <= step || distance == 0 ? aim
                                                        : t.localPosition() + to / distance * step);
}

}  // namespace hearth
