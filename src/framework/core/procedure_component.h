#pragma once
// The procedure manager component: builds the configured procedures when the application starts
// and enters the entrance procedure; updates the current one every frame.
#include <string>
#include <vector>

#include "framework/core/framework_component.h"
#include "framework/core/procedure_owner.h"

namespace hearth::framework {

class ProcedureComponent final : public FrameworkComponent {
 public:
  explicit ProcedureComponent(engine::SceneObject& owner);
  std::string_view type_name() const override { return "ProcedureComponent"; }

  // Configuration: the procedure type names to build and the one to enter first.
  std::vector<std::string> m_AvailableProcedureTypeNames;
  std::string m_EntranceProcedureTypeName;

  ProcedureOwner& owner() { return owner_; }
  ProcedureBase* CurrentProcedure() const { return owner_.CurrentProcedure(); }
  float CurrentProcedureTime() const { return owner_.CurrentProcedureTime(); }
  template <class T>
  bool HasProcedure() const {
    return owner_.HasProcedure<T>();
  }
  bool started() const { return owner_.CurrentProcedure() != nullptr; }

  // Builds the procedures now and enters the entrance at the end of the first frame, once every
  // other component has started.
  void Start() override;
  void Update() override;
  void OnDestroy() override { owner_.Shutdown(); }

 private:
  engine::Routine EnterEntrance();
  ProcedureOwner owner_;
};

inline ProcedureTypes& Procedures(engine::Engine& engine) { return engine.Context<ProcedureTypes>(); }

}  // namespace hearth::framework
