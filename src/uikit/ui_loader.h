#pragma once
// An object that shows content named by a URL ("ui://package/item" or a file name) or a texture
// set directly. Setting a texture keeps the URL; setting a URL drops a texture set before. It is
// an image loader, so the host's file services can hand it a downloaded picture.
#include <memory>
#include <string>

#include "framework/resource/image_loader.h"
#include "framework/resource/texture.h"
#include "uikit/ui_object.h"

namespace hearth::uikit {

class UiLoader : public UiObject, public framework::ImageLoader {
 public:
  const std::string& url() const { return url_; }
  void set_url(std::string url);
  const std::shared_ptr<const framework::Texture>& texture() const { return texture_; }
  void set_texture(std::shared_ptr<const framework::Texture> texture) {
    texture_ = std::move(texture);
  }
  void SetTexture(std::shared_ptr<const framework::Texture> texture) override {
    set_texture(std::move(texture));
  }

 private:
  std::string url_;
  std::shared_ptr<const framework::Texture> texture_;
};

}  // namespace hearth::uikit
