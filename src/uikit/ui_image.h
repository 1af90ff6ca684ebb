#pragma once
// A picture from a package item; it shares the decoded texture with the package.
#include <cstdint>
#include <memory>
#include <optional>

#include "framework/resource/texture.h"
#include "uikit/ui_object.h"

namespace hearth::uikit {

// The nine-slice grid of an image, in its texture's pixels: the corners outside it keep their
// size, the edges stretch one way, the middle both ways.
struct Scale9Grid {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const Scale9Grid&) const = default;
};

class UiImage : public UiObject {
 public:
  const std::shared_ptr<const framework::Texture>& texture() const { return texture_; }
  void set_texture(std::shared_ptr<const framework::Texture> texture) {
    texture_ = std::move(texture);
  }
  const std::optional<Scale9Grid>& scale9_grid() const { return scale9_grid_; }
  void set_scale9_grid(std::optional<Scale9Grid> grid) { scale9_grid_ = grid; }
  // Multiplies the texture's colours (0xRRGGBBAA).
  std::uint32_t color() const { return color_; }
  void set_color(std::uint32_t color) { color_ = color; }

 private:
  std::shared_ptr<const framework::Texture> texture_;
  std::optional<Scale9Grid> scale9_grid_;
  std::uint32_t color_ = 0xFFFFFFFF;
};

}  // namespace hearth::uikit
