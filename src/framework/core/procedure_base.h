#pragma once
// A procedure is one state of the application's procedure state machine.
#include <string>
#include <string_view>

namespace hearth::framework {

class ProcedureOwner;

class ProcedureBase {
 public:
  virtual ~ProcedureBase() = default;
  // The registered type name ("ProcedureLaunch").
  virtual std::string_view type_name() const = 0;

  virtual void OnInit(ProcedureOwner& owner) {}
  virtual void OnEnter(ProcedureOwner& owner) {}
  virtual void OnUpdate(ProcedureOwner& owner, float elapseSeconds, float realElapseSeconds) {}
  virtual void OnLeave(ProcedureOwner& owner, bool isShutdown) {}
  virtual void OnDestroy(ProcedureOwner& owner) {}

 protected:
  template <class T>
  void ChangeState(ProcedureOwner& owner);
};

}  // namespace hearth::framework
