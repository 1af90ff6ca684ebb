#include <memory>

#include "framework/resource/texture.h"
#include "lua/uikit/toolkit_class.h"
#include "lua/uikit/uikit_bindings.h"
#include "uikit/ui_image.h"

namespace hearth::lua::uikit {

namespace {
using hearth::uikit::UiImage;
using hearth::uikit::UiObject;
}  // namespace

void RegisterUiImage(State& state, engine::Engine& engine) {
  auto cls = ToolkitClass<UiImage, UiObject>(state, "UiImage", "A picture from a package item")
                 .Property(
                     "texture",
                     [](const UiImage& i) {
                       return std::const_pointer_cast<framework::Texture>(i.texture());
                     },
                     [](UiImage& i, std::shared_ptr<framework::Texture> texture) {
                       i.set_texture(std::move(texture));
                     },
                     "the Texture it shows, or nil");
  AddConstructor(cls, engine);
}

}  // namespace hearth::lua::uikit
