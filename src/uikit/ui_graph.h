#pragma once
// A plain shape object; the host can give it a native display object (such as a 3D-object
// holder) to show in its place. The graph shares that object with whoever installed it.
#include <cstdint>
#include <memory>

#include "uikit/native_object.h"
#include "uikit/ui_object.h"

namespace hearth::uikit {

enum class GraphShape { Empty, Rect, Ellipse };

class UiGraph : public UiObject {
 public:
  // The graph's own shape, filled and outlined inside its rectangle (colours 0xRRGGBBAA).
  GraphShape shape() const { return shape_; }
  void set_shape(GraphShape shape) { shape_ = shape; }
  std::uint32_t fill_color() const { return fill_color_; }
  void set_fill_color(std::uint32_t color) { fill_color_ = color; }
  std::uint32_t line_color() const { return line_color_; }
  void set_line_color(std::uint32_t color) { line_color_ = color; }
  float line_width() const { return line_width_; }
  void set_line_width(float width) { line_width_ = width; }

  // Empty when the graph shows only its own shape.
  const std::shared_ptr<NativeObject>& native_object() const { return native_object_; }
  void set_native_object(std::shared_ptr<NativeObject> object) {
    native_object_ = std::move(object);
  }

 protected:
  void OnDispose() override { native_object_.reset(); }

 private:
  std::shared_ptr<NativeObject> native_object_;
  GraphShape shape_ = GraphShape::Empty;
  std::uint32_t fill_color_ = 0xFFFFFFFF;
  std::uint32_t line_color_ = 0x000000FF;
  float line_width_ = 0;
};

}  // namespace hearth::uikit
