#pragma once
// One state of a finite state machine. A machine owns its states; each is told when the machine
// is made (OnInit), when it becomes and stops being the current state (OnEnter, OnLeave), every
// frame while current (OnUpdate) and when the machine is destroyed (OnDestroy).
#include <string>

namespace hearth::framework {

class Fsm;

class FsmState {
 public:
  virtual ~FsmState() = default;

  // The name a machine knows this state by (one state per name in a machine); the C++ type's
  // name unless a derived state names itself.
  virtual std::string StateType() const;

  virtual void OnInit(Fsm&) {}
  virtual void OnEnter(Fsm&) {}
  virtual void OnUpdate(Fsm&, float /*elapseSeconds*/, float /*realElapseSeconds*/) {}
  // isShutdown: the machine is being destroyed, no state follows.
  virtual void OnLeave(Fsm&, bool /*isShutdown*/) {}
  virtual void OnDestroy(Fsm&) {}
};

}  // namespace hearth::framework
