/*
 * Runs a machine with at most one current state, whose callbacks may themselves change or destroy
 * it. Start and ChangeState by name look the state up and pass it to the overload taking a
 * reference, which checks it and ends in Enter. Update ticks whatever is current, and Destroy ends
 * the machine for good. State callbacks that can end the machine run on local shared pointers.
 */
#include "framework/fsm/fsm.h"

#include <typeinfo>
#include <utility>

namespace hearth::framework {

// FsmState is polymorphic, so typeid gives the derived class. Two objects of one class share this
// name and cannot be in one machine unless an override tells them apart.
std::string FsmState::StateType() const {
  return typeid(*this).name();
}

Fsm::Fsm(std::string name, std::any owner, std::vector<std::shared_ptr<FsmState>> states)
    : name_(std::move(name)), owner_(std::move(owner)), states_(std::move(states)) {
  if (states_.empty()) Fail("has no states");
  for (std::size_t i = 0; i < states_.size(); ++i) {
    if (states_[i] == nullptr) Fail("was given a null state");
    const std::string type = states_[i]->StateType();
    // Compares with the earlier states only, which have already passed the null check: the third
    // state is checked against indexes 0 and 1.
    for (std::size_t j = 0; j < i; ++j) {
      if (states_[j]->StateType() == type) Fail("has two states of type '" + type + "'");
    }
  }
}

void Fsm::Fail(const std::string& why) const {
  throw FsmError("Fsm '" + name_ + "' " + why);
}

void Fsm::Init() {
  for (const auto& state : states_) state->OnInit(*this);
}

std::shared_ptr<FsmState> Fsm::Find(const std::string& stateType) const {
  for (const auto& state : states_) {
    if (state->StateType() == stateType) return state;
  }
  return nullptr;
}

// Compares addresses, not type names, so another machine's state is refused even when its type
// matches one here. The result shares ownership of a state that came in as a plain reference.
std::shared_ptr<FsmState> Fsm::Owned(FsmState& state, const char* what) const {
  for (const auto& owned : states_) {
    if (owned.get() == &state) return owned;
  }
  Fail(std::string("cannot ") + what + " a state it lacks ('" + state.StateType() + "')");
}

void Fsm::Enter(std::shared_ptr<FsmState> state) {
  // Set before OnEnter runs, so an OnEnter that calls ChangeState leaves this state in the normal
  // way and the nested change stands.
  current_ = std::move(state);
  current_state_time_ = 0;
  // Keeps the state alive through its callback even when the machine is destroyed inside it.
  const std::shared_ptr<FsmState> entered = current_;
  entered->OnEnter(*this);
}

void Fsm::Start(const std::string& stateType) {
  // A destroyed machine has no states left: say why it refuses, not that the state is missing.
  if (destroyed_) Fail("is destroyed and cannot start");
  std::shared_ptr<FsmState> state = Find(stateType);
  if (state == nullptr) Fail("cannot start in a state it lacks ('" + stateType + "')");
  Start(*state);
}

void Fsm::Start(FsmState& state) {
  if (destroyed_) Fail("is destroyed and cannot start");
  if (current_ != nullptr) Fail("is already started");
  Enter(Owned(state, "start in"));
}

void Fsm::ChangeState(const std::string& stateType) {
  if (destroyed_) Fail("is destroyed and cannot change state");
  std::shared_ptr<FsmState> state = Find(stateType);
  if (state == nullptr) Fail("cannot change to a state it lacks ('" + stateType + "')");
  ChangeState(*state);
}

void Fsm::ChangeState(FsmState& state) {
  if (destroyed_) Fail("is destroyed and cannot change state");
  if (current_ == nullptr) Fail("is not started and cannot change state");
  if (leaving_) Fail("cannot change state while its current state is leaving");
  // Looked up before OnLeave, so a state the machine lacks is refused while the current one is
  // still undisturbed.
  std::shared_ptr<FsmState> next = Owned(state, "change to");
  const std::shared_ptr<FsmState> left = current_;
  leaving_ = true;
  try {
    left->OnLeave(*this, false);
  } catch (...) {
    // Without this reset a throwing OnLeave would block every later change. The throw itself does
    // not touch the current state.
    leaving_ = false;
    throw;
  }
  leaving_ = false;
  if (destroyed_) return;  // OnLeave destroyed the machine
  Enter(std::move(next));
}

void Fsm::SetData(const std::string& name, std::any value) {
  data_[name] = std::move(value);
}

std::any Fsm::GetData(const std::string& name) const {
  const auto it = data_.find(name);
  return it == data_.end() ? std::any() : it->second;
}

void Fsm::Update(float elapseSeconds, float realElapseSeconds) {
  if (!IsRunning()) return;
  // Added before the callback, so the first tick of 0.5 seconds after entering reads 0.5. If
  // OnUpdate changes state, the reset to 0 in Enter stands.
  current_state_time_ += elapseSeconds;
  const std::shared_ptr<FsmState> state = current_;
  state->OnUpdate(*this, elapseSeconds, realElapseSeconds);
}

void Fsm::Destroy() {
  if (destroyed_) return;
  // Set before the callbacks, so a nested Destroy returns at once and a nested Start or
  // ChangeState is refused.
  destroyed_ = true;
  // Every state is told even when one of them throws; the first error goes on afterwards.
  std::exception_ptr first;
  const std::vector<std::shared_ptr<FsmState>> states = states_;
  if (const std::shared_ptr<FsmState> left = std::exchange(current_, nullptr)) {
    try {
      left->OnLeave(*this, true);
    } catch (...) {
      first = std::current_exception();
    }
  }
  for (const auto& state : states) {
    try {
      state->OnDestroy(*this);
    } catch (...) {
      if (!first) first = std::current_exception();
    }
  }
  // Cleared only after the callbacks, so OnLeave and OnDestroy can still read the shared data, and
  // before the rethrow, so a failure leaves nothing behind.
  states_.clear();
  data_.clear();
  current_state_time_ = 0;
  if (first) std::rethrow_exception(first);
}

}  // namespace hearth::framework
