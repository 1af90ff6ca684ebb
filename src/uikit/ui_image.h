#pragma once
// A picture from a package item; it shares the decoded texture with the package.
#include <memory>

#include "framework/resource/texture.h"
#include "uikit/ui_object.h"

namespace hearth::uikit {

class UiImage : public UiObject {
 public:
  const std::shared_ptr<const framework::Texture>& texture() const { return texture_; }
  void set_texture(std::shared_ptr<const framework::Texture> texture) {
    texture_ = std::move(texture);
  }

 private:
  std::shared_ptr<const framework::Texture> texture_;
};

}  // namespace hearth::uikit
