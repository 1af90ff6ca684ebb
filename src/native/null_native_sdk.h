#pragma once
// The native SDK of a platform without one (or with the SDK switched off): every call is
// accepted and nothing is invoked, so no answer ever comes.
#include "native/native_sdk.h"

namespace hearth::native {

class NullNativeSdk final : public NativeSdk {
 public:
  void Invoke(const std::string& method, const std::vector<std::string>& args) override {}
  void DeliverAnswers() override {}
};

}  // namespace hearth::native
