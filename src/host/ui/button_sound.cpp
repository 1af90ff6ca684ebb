/*
 * Plays the toolkit's button sound on each click of a button under the stage root. The state kept
 * per engine holds the last sound's URL with its clip or its failure, so repeated clicks neither
 * decode nor log again.
 */
#include "host/ui/button_sound.h"

#include <memory>
#include <string>

#include "engine/audio/audio.h"
#include "engine/engine.h"
#include "uikit/stage.h"

namespace hearth {

namespace {
// Per engine: whether the hook is in, and the clip of the sound last played.
struct ButtonSoundState {
  bool installed = false;
  std::string url;
  std::shared_ptr<const engine::AudioClip> clip;
  bool failed = false;
};
}  // namespace

void InstallButtonSound(engine::Engine& engine) {
  auto& state = engine.Context<ButtonSoundState>();
  if (state.installed) return;
  state.installed = true;
  uikit::Stage::Of(engine).root().set_on_button_click(
      [&engine](uikit::UiButton&) { PlayButtonSound(engine); });
}

bool PlayButtonSound(engine::Engine& engine) {
  auto& state = engine.Context<ButtonSoundState>();
  uikit::PackageRegistry& packages = uikit::Stage::Of(engine).packages();
  const std::string& url = packages.button_sound();
  if (url.empty()) return false;
  // The stored URL starts empty and an empty one has already returned, so the first sound always
  // loads. Only one sound is remembered: switching from A to B and back to A loads A again.
  if (url != state.url) {
    state.url = url;
    state.clip.reset();
    const std::shared_ptr<framework::Asset> asset = packages.GetItemAssetByUrl(url);
    if (asset) {
      // An asset that already carries a sound is used as it is; otherwise its raw bytes are
      // decoded.
      if (auto clip = asset->sound()) {
        state.clip = clip;
      } else if (auto decoded = engine::AudioClip::Decode(asset->bytes(), asset->name())) {
        state.clip = *decoded;
      } else {
        engine.log().Warning("button sound {}: {}", url, decoded.error());
      }
    }
    // Remembering the failure makes later clicks on the same URL return early, until the URL
    // changes.
    state.failed = !state.clip;
  }
  if (state.failed) return false;
  return engine::Audio::Of(engine).Play({.clip = state.clip}) != 0;
}

}  // namespace hearth
