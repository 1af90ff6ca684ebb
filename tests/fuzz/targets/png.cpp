// PNG decoding, as the asset decoder turns a ".png" asset into a texture. (JPEG files are kept
// as raw bytes; nothing in the tree decodes them. Videos have a target of their own.)
#include "framework/resource/texture.h"
#include "fuzz_target.h"

HEARTH_FUZZ_TARGET(png) {
  using hearth::framework::Texture;
  const std::string source = "Assets/Game/BuildResources/UI/Fuzz.png";
  try {
    const Texture texture = Texture::DecodePng(input, source);
    if (texture.pixels().size() !=
        static_cast<std::size_t>(texture.width()) * texture.height() * 4) {
      hearth::fuzz::Fault("the pixels are not width * height * 4 bytes");
    }
  } catch (const hearth::framework::TextureError& e) {
    hearth::fuzz::ExpectNamed(e, source);
  }
}
