#pragma once
// The callbacks of a load of raw bytes: success with (file URI, bytes, duration, user data) and
// failure with (file URI, error text, user data). Shared by whoever loads and whoever waits.
#include <any>
#include <functional>
#include <string>
#include <utility>

#include "engine/bytes.h"

namespace hearth::framework {

using LoadBytesSuccessCallback =
    std::function<void(const std::string& fileUri, const engine::Bytes& bytes, float duration,
                       const std::any& userData)>;
using LoadBytesFailureCallback = std::function<void(
    const std::string& fileUri, const std::string& errorMessage, const std::any& userData)>;

class LoadBytesCallbacks {
 public:
  explicit LoadBytesCallbacks(LoadBytesSuccessCallback success,
                              LoadBytesFailureCallback failure = nullptr)
      : success_(std::move(success)), failure_(std::move(failure)) {}

  const LoadBytesSuccessCallback& LoadBytesSuccess() const { return success_; }
  const LoadBytesFailureCallback& LoadBytesFailure() const { return failure_; }

 private:
  LoadBytesSuccessCallback success_;
  LoadBytesFailureCallback failure_;
};

}  // namespace hearth::framework
