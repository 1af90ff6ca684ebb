#pragma once
// The state-machine manager as a framework component: machines by name, each with its owner and
// states, ticked every frame with the scaled and the unscaled frame time.
//
// Rules a caller relies on:
// - CreateFsm throws FsmError (naming the machine) for a name in use, no states and two states
//   of one type; nothing is kept then. OnInit of every state runs before it returns.
// - A state that throws in OnUpdate is logged with the machine's name and the frame goes on with
//   the other machines.
// - A machine destroyed (also from inside one of its callbacks) leaves the list at once and is
//   not ticked again; OnDestroy destroys every machine, in creation order.
#include <any>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene_object.h"
#include "framework/core/framework_component.h"
#include "framework/fsm/fsm.h"
#include "framework/fsm/fsm_state.h"

namespace hearth::framework {

class FsmComponent final : public FrameworkComponent {
 public:
  explicit FsmComponent(engine::SceneObject& owner);
  ~FsmComponent() override;
  std::string_view type_name() const override { return "FsmComponent"; }

  std::shared_ptr<Fsm> CreateFsm(const std::string& name, std::any owner,
                                 std::vector<std::shared_ptr<FsmState>> states);
  bool HasFsm(const std::string& name) const { return Find(name) != nullptr; }
  Fsm* GetFsm(const std::string& name) const { return Find(name).get(); }
  std::shared_ptr<Fsm> SharedFsm(const std::string& name) const { return Find(name); }
  // In creation order.
  std::vector<std::shared_ptr<Fsm>> GetAllFsms() const { return fsms_; }
  int Count() const { return static_cast<int>(fsms_.size()); }
  // False when no such machine is kept.
  bool DestroyFsm(const std::string& name);
  bool DestroyFsm(Fsm& fsm);

  void Update() override;
  void OnDestroy() override;

 private:
  std::shared_ptr<Fsm> Find(const std::string& name) const;

  std::vector<std::shared_ptr<Fsm>> fsms_;
};

}  // namespace hearth::framework
