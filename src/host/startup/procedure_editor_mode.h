#pragma once
// The procedure of the editor resource mode: assets come straight from the source tree, so it only
// sets the version label and changes to preload at its first update.
#include "host/startup/procedure_base.h"

namespace hearth {

class ProcedureEditorMode final : public ProcedureBase {
 public:
  std::string_view type_name() const override { return "ProcedureEditorMode"; }
  bool UseNative() const override { return false; }

  void OnEnter(framework::ProcedureOwner& owner) override;
  void OnUpdate(framework::ProcedureOwner& owner, float elapseSeconds,
                float realElapseSeconds) override;
};

}  // namespace hearth
