#pragma once
// LoadingVideoPlayer: the loading screen's video player as far as the engine has one. It keeps
// the clip, the settings and the render target the screen gives it, and the prepared and playing
// states. The engine has no video layer, so no frame is decoded or drawn.
#include <cstdint>
#include <functional>
#include <optional>

#include "engine/component.h"
#include "engine/object.h"
#include "framework/resource/asset.h"
#include "host/ui/loading_audio_source.h"

namespace hearth {

class LoadingVideoPlayer final : public engine::Behaviour {
 public:
  // Size in pixels and depth-buffer bits of the texture the video would be drawn into.
  struct RenderTarget {
    int width = 0;
    int height = 0;
    int depth = 0;
  };

  explicit LoadingVideoPlayer(engine::SceneObject& owner) : Behaviour(owner) {}

  framework::AssetPtr clip;
  bool playOnAwake = true;
  bool isLooping = false;
  bool waitForFirstFrame = true;
  std::uint16_t controlledAudioTrackCount = 0;
  engine::Handle<LoadingAudioSource> audioTrackTarget;  // track 0
  std::optional<RenderTarget> targetTexture;
  // Runs when Prepare has finished.
  std::function<void(LoadingVideoPlayer&)> prepareCompleted;

  bool isPrepared() const { return prepared_; }
  bool isPlaying() const { return playing_; }
  // With a clip the player is prepared at once (there is nothing to decode ahead).
  void Prepare();
  void Play();
  void Stop() { playing_ = false; }

 private:
  bool prepared_ = false;
  bool playing_ = false;
};

}  // namespace hearth
