/*
 * Keeps the machines in one list in creation order and drives them from it. CreateFsm appends,
 * Update ticks a copy, and destruction takes a machine out of the list before running its
 * callbacks. Lookup by name is a linear walk, and names stay unique through the check in
 * CreateFsm.
 */
#include "framework/fsm/fsm_component.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/profiler.h"

namespace hearth::framework {

FsmComponent::FsmComponent(engine::SceneObject& owner) : FrameworkComponent(owner) {}

FsmComponent::~FsmComponent() = default;

std::shared_ptr<Fsm> FsmComponent::Find(const std::string& name) const {
  for (const auto& fsm : fsms_) {
    if (fsm->Name() == name) return fsm;
  }
  return nullptr;
}

std::shared_ptr<Fsm> FsmComponent::CreateFsm(const std::string& name, std::any owner,
                                             std::vector<std::shared_ptr<FsmState>> states) {
  if (Find(name) != nullptr) throw FsmError("Fsm '" + name + "' already exists");
  auto fsm = std::make_shared<Fsm>(name, std::move(owner), std::move(states));
  // Listed before Init, so a state's OnInit can already find its machine by name and cannot create
  // a second one under it.
  fsms_.push_back(fsm);
  try {
    fsm->Init();
  } catch (...) {
    // A machine whose state failed to initialise is not kept half made.
    std::erase(fsms_, fsm);
    throw;
  }
  return fsm;
}

bool FsmComponent::DestroyFsm(const std::string& name) {
  std::shared_ptr<Fsm> fsm = Find(name);
  return fsm != nullptr && DestroyFsm(*fsm);
}

bool FsmComponent::DestroyFsm(Fsm& fsm) {
  const auto it = std::find_if(fsms_.begin(), fsms_.end(),
                               [&fsm](const auto& kept) { return kept.get() == &fsm; });
  if (it == fsms_.end()) return false;
  // The list may hold the last reference, so this one keeps the machine alive through its
  // callbacks. Because it is erased first, a nested DestroyFsm on it returns false.
  const std::shared_ptr<Fsm> kept = *it;
  fsms_.erase(it);
  kept->Destroy();
  return true;
}

void FsmComponent::Update() {
  engine::ProfileScope profile_scope(engine().profiler(), "Fsm.OnUpdate", "script");
  const float elapse = engine().time().deltaTime();
  const float real_elapse = engine().time().unscaledDeltaTime();
  // A machine made or destroyed by a state's update is seen from the next frame.
  const std::vector<std::shared_ptr<Fsm>> fsms = fsms_;
  for (const auto& fsm : fsms) {
    // The copy can still hold a machine that an earlier one destroyed in this same pass.
    if (fsm->IsDestroyed()) continue;
    try {
      fsm->Update(elapse, real_elapse);
    } catch (const std::exception& e) {
      engine().log().Error("Fsm '{}' update failed: {}", fsm->Name(), e.what());
    }
  }
}

void FsmComponent::OnDestroy() {
  // Takes the front each round rather than iterating, since a callback may create or destroy
  // machines and invalidate an iterator. One created here is appended and destroyed in a later
  // round.
  while (!fsms_.empty()) {
    const std::shared_ptr<Fsm> fsm = fsms_.front();
    fsms_.erase(fsms_.begin());
    try {
      fsm->Destroy();
    } catch (const std::exception& e) {
      engine().log().Error("Fsm '{}' destroy failed: {}", fsm->Name(), e.what());
    }
  }
}

}  // namespace hearth::framework
