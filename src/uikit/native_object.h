#pragma once
// Something the host shows inside the UI that the toolkit does not draw itself, such as a
// holder of a 3D object. The host derives from it; the toolkit only keeps it alive and in place.
namespace hearth::uikit {

class NativeObject {
 public:
  virtual ~NativeObject() = default;
};

}  // namespace hearth::uikit
