#pragma once
// The toolkit's holder of a 3D object: a native object that shows a scene object (an entity's
// model, an effect) in a graph's place. It refers to its target by handle and owns nothing.
#include "engine/object.h"
#include "engine/scene_object.h"
#include "uikit/native_object.h"

namespace hearth::uikit {

class UiObjectHolder : public NativeObject {
 public:
  UiObjectHolder() = default;
  explicit UiObjectHolder(engine::SceneObject* target) : target_(target) {}

  // The wrapped scene object, or nullptr when there is none or it is gone.
  engine::SceneObject* target() const { return target_.Get(); }
  void SetTarget(engine::SceneObject* target) {
    target_ = engine::Handle<engine::SceneObject>(target);
  }
  void ClearTarget() { target_.Reset(); }

 private:
  engine::Handle<engine::SceneObject> target_;
};

}  // namespace hearth::uikit
