#pragma once
// A finite state machine owned by an owner (any value): its states, the current one and how long
// it has been current, and named data the states share. Made and ticked by the FsmComponent.
//
// Rules a caller relies on:
// - Start enters the first state once; a second Start, a Start or ChangeState to a state the
//   machine lacks, and a ChangeState before Start, after destruction or from inside OnLeave
//   throw FsmError naming the machine.
// - ChangeState calls OnLeave(false) of the current state, then OnEnter of the new one, and
//   resets CurrentStateTime.
// - Destroy calls OnLeave(true) of the current state, then OnDestroy of every state in the order
//   given; afterwards the machine is not running and keeps no states or data.
#include <any>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "framework/fsm/fsm_state.h"

namespace hearth::framework {

class FsmError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Fsm : public std::enable_shared_from_this<Fsm> {
 public:
  // Throws FsmError for no states and for two states of the same type.
  Fsm(std::string name, std::any owner, std::vector<std::shared_ptr<FsmState>> states);
  Fsm(const Fsm&) = delete;
  Fsm& operator=(const Fsm&) = delete;

  const std::string& Name() const { return name_; }
  const std::any& Owner() const { return owner_; }
  FsmState* CurrentState() const { return current_.get(); }
  std::shared_ptr<FsmState> SharedCurrentState() const { return current_; }
  float CurrentStateTime() const { return current_state_time_; }
  bool IsRunning() const { return current_ != nullptr && !destroyed_; }
  bool IsDestroyed() const { return destroyed_; }

  // Calls OnInit of every state, in order; once, by the component that made the machine.
  void Init();
  void Start(const std::string& stateType);
  void Start(FsmState& state);
  void ChangeState(const std::string& stateType);
  void ChangeState(FsmState& state);

  // By C++ class: the first state that is a TState.
  template <class TState>
  TState* GetState() const {
    for (const auto& state : states_) {
      if (auto* typed = dynamic_cast<TState*>(state.get())) return typed;
    }
    return nullptr;
  }
  template <class TState>
  bool HasState() const {
    return GetState<TState>() != nullptr;
  }
  template <class TState>
  void Start() {
    if (TState* state = GetState<TState>()) return Start(*state);
    Start(typeid(TState).name());  // refused naming the type
  }
  template <class TState>
  void ChangeState() {
    if (TState* state = GetState<TState>()) return ChangeState(*state);
    ChangeState(typeid(TState).name());
  }

  bool HasState(const std::string& stateType) const { return Find(stateType) != nullptr; }
  FsmState* GetState(const std::string& stateType) const { return Find(stateType).get(); }
  std::shared_ptr<FsmState> SharedState(const std::string& stateType) const {
    return Find(stateType);
  }
  // In the order given.
  const std::vector<std::shared_ptr<FsmState>>& GetAllStates() const { return states_; }
  int StateCount() const { return static_cast<int>(states_.size()); }

  void SetData(const std::string& name, std::any value);
  // An empty any when there is none.
  std::any GetData(const std::string& name) const;
  bool HasData(const std::string& name) const { return data_.contains(name); }
  // False when there was none.
  bool RemoveData(const std::string& name) { return data_.erase(name) > 0; }

  // The component's frame: OnUpdate of the current state (nothing when not running).
  void Update(float elapseSeconds, float realElapseSeconds);
  void Destroy();

 private:
  std::shared_ptr<FsmState> Find(const std::string& stateType) const;
  std::shared_ptr<FsmState> Owned(FsmState& state, const char* what) const;
  void Enter(std::shared_ptr<FsmState> state);
  [[noreturn]] void Fail(const std::string& why) const;

  std::string name_;
  std::any owner_;
  std::vector<std::shared_ptr<FsmState>> states_;
  std::unordered_map<std::string, std::any> data_;
  std::shared_ptr<FsmState> current_;
  float current_state_time_ = 0;
  bool leaving_ = false;
  bool destroyed_ = false;
};

}  // namespace hearth::framework
