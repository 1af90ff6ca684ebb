#pragma once
// A texture that is drawn into rather than loaded: a camera's target, a 3D-object holder's
// picture, a video's frames. The renderer keeps its GPU copy and draws into it; a CPU producer
// (the video decoder) hands it whole frames instead, and the renderer uploads a frame when the
// version moves. Owned through shared_ptr by whoever made it; Release() frees both copies early
// (the renderer drops its GPU copy when it next sees the texture released or gone).
#include <cstdint>
#include <utility>
#include <vector>

namespace hearth::engine {

class RenderTexture {
 public:
  RenderTexture(int width, int height, int depth = 24)
      : width_(width > 0 ? width : 1), height_(height > 0 ? height : 1), depth_(depth) {}

  int width() const { return width_; }
  int height() const { return height_; }
  int depth() const { return depth_; }  // bits of the depth buffer: 0, 16 or 24

  // A CPU frame: width * height * 4 bytes of RGBA, rows top to bottom; a frame of another size
  // is ignored (the producer sized the texture). Moves the version.
  void SetPixels(std::vector<std::uint8_t> rgba) {
    if (rgba.size() != static_cast<std::size_t>(width_) * height_ * 4) return;
    pixels_ = std::move(rgba);
    ++version_;
  }
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  // Fills the frame with one colour (clears a video's last picture). Moves the version.
  void Clear(std::uint8_t r = 0, std::uint8_t g = 0, std::uint8_t b = 0, std::uint8_t a = 0) {
    pixels_.resize(static_cast<std::size_t>(width_) * height_ * 4);
    for (std::size_t i = 0; i < pixels_.size(); i += 4) {
      pixels_[i] = r, pixels_[i + 1] = g, pixels_[i + 2] = b, pixels_[i + 3] = a;
    }
    ++version_;
  }
  std::uint64_t version() const { return version_; }

  void Release() {
    released_ = true;
    pixels_.clear();
    pixels_.shrink_to_fit();
    ++version_;
  }
  bool released() const { return released_; }

 private:
  int width_;
  int height_;
  int depth_;
  std::vector<std::uint8_t> pixels_;
  std::uint64_t version_ = 0;
  bool released_ = false;
};

}  // namespace hearth::engine
