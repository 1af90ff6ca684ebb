#pragma once
// Base of the host's procedures: the framework's procedure plus whether it runs on the native
// start-up path (nothing in the host reads it).
#include "framework/procedure_base.h"

namespace hearth {

class ProcedureBase : public framework::ProcedureBase {
 public:
  virtual bool UseNative() const = 0;
};

}  // namespace hearth
