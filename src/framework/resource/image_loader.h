#pragma once
// Something on screen that shows a texture handed to it: the UI toolkit's image loader is one.
// The texture is shared, so it lives as long as something shows it.
#include <memory>

#include "framework/resource/texture.h"

namespace hearth::framework {

class ImageLoader {
 public:
  virtual ~ImageLoader() = default;
  virtual void SetTexture(std::shared_ptr<const Texture> texture) = 0;
};

}  // namespace hearth::framework
