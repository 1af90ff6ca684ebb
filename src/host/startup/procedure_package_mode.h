#pragma once
// The procedure of the package resource mode: has the resource manager read the packs shipped in
// the application, sets the version label, and changes to preload once the packs are known.
#include "host/startup/procedure_base.h"

namespace hearth {

class ProcedurePackageMode final : public ProcedureBase {
 public:
  std::string_view type_name() const override { return "ProcedurePackageMode"; }
  bool UseNative() const override { return false; }

  bool IsDone = false;  // the packaged resources are initialised

  void OnEnter(framework::ProcedureOwner& owner) override;
  void OnUpdate(framework::ProcedureOwner& owner, float elapseSeconds,
                float realElapseSeconds) override;
};

}  // namespace hearth
