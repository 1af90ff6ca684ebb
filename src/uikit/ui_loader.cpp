/*
 * Changes a loader's URL; assigning the same URL again keeps the texture.
 */
#include "uikit/ui_loader.h"

namespace hearth::uikit {

void UiLoader::set_url(std::string url) {
  if (url == url_) return;
  url_ = std::move(url);
  texture_.reset();
}

}  // namespace hearth::uikit
