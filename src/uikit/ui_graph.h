#pragma once
// A plain shape object; the host can give it a native display object (such as a 3D-object
// holder) to show in its place. The graph shares that object with whoever installed it.
#include <memory>

#include "uikit/native_object.h"
#include "uikit/ui_object.h"

namespace hearth::uikit {

class UiGraph : public UiObject {
 public:
  // Empty when the graph shows only its own shape.
  const std::shared_ptr<NativeObject>& native_object() const { return native_object_; }
  void set_native_object(std::shared_ptr<NativeObject> object) {
    native_object_ = std::move(object);
  }

 protected:
  void OnDispose() override { native_object_.reset(); }

 private:
  std::shared_ptr<NativeObject> native_object_;
};

}  // namespace hearth::uikit
