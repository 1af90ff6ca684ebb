#pragma once
// An object that shows content named by a URL ("ui://package/item" or a file name) or a texture
// set directly. Setting a texture keeps the URL; setting a URL drops a texture set before. It is
// an image loader, so the host's file services can hand it a downloaded picture.
#include <memory>
#include <string>

#include "engine/render/render_texture.h"
#include "framework/resource/image_loader.h"
#include "framework/resource/texture.h"
#include "uikit/ui_object.h"

namespace hearth::uikit {

// How a loader fits its picture into its rectangle: at the picture's own size (top left),
// stretched to the rectangle, or scaled to fit inside it keeping its proportions (centred).
enum class LoaderFill { None, Scale, Fit };

class UiLoader : public UiObject, public framework::ImageLoader {
 public:
  LoaderFill fill() const { return fill_; }
  void set_fill(LoaderFill fill) { fill_ = fill; }
  const std::string& url() const { return url_; }
  void set_url(std::string url);
  const std::shared_ptr<const framework::Texture>& texture() const { return texture_; }
  void set_texture(std::shared_ptr<const framework::Texture> texture) {
    texture_ = std::move(texture);
  }
  void SetTexture(std::shared_ptr<const framework::Texture> texture) override {
    set_texture(std::move(texture));
  }
  // A texture drawn into (a video's frames, a camera's picture): shown in place of texture()
  // while set.
  const std::shared_ptr<engine::RenderTexture>& render_texture() const { return render_texture_; }
  void set_render_texture(std::shared_ptr<engine::RenderTexture> texture) {
    render_texture_ = std::move(texture);
  }

 private:
  std::string url_;
  std::shared_ptr<const framework::Texture> texture_;
  std::shared_ptr<engine::RenderTexture> render_texture_;
  LoaderFill fill_ = LoaderFill::Scale;
};

}  // namespace hearth::uikit
