// Video files as the engine's video player reads a clip from memory: either refused through
// errorReceived with the clip's name, or played to its end (every frame within the frames the
// run decoded, sound within its ring), in bounded frames, with the worker joined at the end.
#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/video/video_player.h"
#include "fuzz_target.h"
#include "fuzz_world.h"

HEARTH_FUZZ_TARGET(video) {
  using namespace hearth::engine;
  const std::string source = "Assets/Game/BuildResources/Videos/fuzz.bytes";
  Engine& engine = hearth::fuzz::EngineOnlyWorld();
  SceneObject& object = engine.CreateObject("FuzzVideo");
  auto& player = object.AddComponent<VideoPlayer>();
  player.playOnAwake = false;
  player.set_clip(
      std::make_shared<VideoClip>(source, std::make_shared<Bytes>(input.begin(), input.end())));
  auto texture = std::make_shared<RenderTexture>(16, 16);
  player.set_targetTexture(texture);
  std::shared_ptr<PcmStream> sound = player.GetAudioStream(0);
  std::string error;
  bool ended = false;
  player.errorReceived.Add([&](VideoPlayer&, const std::string& message) { error = message; });
  player.loopPointReached.Add([&](VideoPlayer&) { ended = true; });
  player.Play();
  // 300 frames of 0.02 s: six seconds of clip at most, then the play is cut short by Stop.
  std::int16_t block[512 * PcmStream::kChannels];
  for (int frame = 0; frame < 300 && error.empty() && !ended; ++frame) {
    engine.RunFrame();
    while (sound->Read(block, 512) > 0) {
    }
    if (player.frame() >= 0 && static_cast<std::uint64_t>(player.frame()) >= player.frameCount() &&
        player.frameCount() > 0 && ended) {
      hearth::fuzz::Fault("a frame past the clip's frame count");
    }
    if (!texture->pixels().empty() && texture->pixels().size() != 16u * 16 * 4) {
      hearth::fuzz::Fault("a picture of another size than the texture's");
    }
  }
  if (!error.empty() && error.find(source) == std::string::npos) {
    hearth::fuzz::Fault("the error does not name the clip: " + error);
  }
  player.Stop();
  engine.Destroy(object, true);
}
