#pragma once
// VideoPlayer: plays a video clip (bytes in memory) or a file or URL into a render texture, and its
// sound tracks into PCM streams an audio source can play.
//
// Threads: a worker decodes ahead (engine/video/video_decoder.h) into a small bounded queue; the
// player lives on the main thread and picks the picture to show in its Update, by the engine's
// scaled game time, so with the fixed-step clock a clip of N frames at R frames per second ends
// after N / R seconds of game time, whatever the machine's speed. Prepare waits for the worker to
// open the input and decode the first picture, and Update waits for the picture it needs when the
// worker is behind: the picture on screen never depends on how fast the worker ran. Stop, the
// player's destruction and the engine's teardown stop and join the worker.
//
// Events run on the main thread inside the player's Update: prepareCompleted, started (the first
// frame after Play), loopPointReached (the clip's end, looping or not) and errorReceived (with a
// message naming the clip or URL; the player then stops).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/render/render_texture.h"
#include "engine/video/video_audio_stream.h"
#include "engine/video/video_clip.h"

namespace hearth::engine {

class VideoDecoder;
class ComponentFactory;
struct VideoPicture;

enum class VideoSource { VideoClip = 0, Url = 1 };
// Where pictures go: into targetTexture, or only to the API (currentPicture()).
enum class VideoRenderMode { RenderTexture = 0, APIOnly = 1 };
// Where the sound goes. Every mode but None decodes the controlled tracks into their streams
// (GetAudioStream); AudioSource also names the source that plays each (SetTargetAudioSource).
enum class VideoAudioOutputMode { None = 0, AudioSource = 1, Direct = 2, APIOnly = 3 };

// Listeners of one player event; each Add gives an id for Remove. Beside them sits one
// replaceable listener, the slot (what a script assigns to `player.prepareCompleted`).
template <class... A>
class VideoEvent {
 public:
  using Listener = std::function<void(A...)>;
  int Add(Listener listener) {
    listeners_.emplace_back(++next_, std::move(listener));
    return next_;
  }
  void Remove(int id) {
    std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
  }
  const Listener& slot() const { return slot_; }
  void set_slot(Listener listener) { slot_ = std::move(listener); }
  void Clear() {
    listeners_.clear();
    slot_ = nullptr;
  }
  bool empty() const { return listeners_.empty() && !slot_; }
  // The listeners present when it starts, then the slot; a listener may add or remove others.
  void Fire(A... args) const {
    const auto copy = listeners_;
    const Listener slot = slot_;
    for (const auto& [id, listener] : copy) listener(args...);
    if (slot) slot(args...);
  }

 private:
  std::vector<std::pair<int, Listener>> listeners_;
  Listener slot_;
  int next_ = 0;
};

class VideoPlayer final : public Behaviour {
 public:
  // How long Prepare and Update wait for the worker before calling the input broken.
  static constexpr int kPatienceMs = 10'000;

  explicit VideoPlayer(SceneObject& owner);
  ~VideoPlayer() override;

  // What to play. Changing the source, the clip or the URL stops the player.
  VideoSource source() const { return source_; }
  void set_source(VideoSource source);
  const std::shared_ptr<VideoClip>& clip() const { return clip_; }
  void set_clip(std::shared_ptr<VideoClip> clip);
  const std::string& url() const { return url_; }
  void set_url(std::string url);

  bool playOnAwake = true;
  bool isLooping = false;
  // Accepted for scripts; Prepare always waits for the first picture, so it always holds.
  bool waitForFirstFrame = true;
  VideoRenderMode renderMode = VideoRenderMode::RenderTexture;
  VideoAudioOutputMode audioOutputMode = VideoAudioOutputMode::Direct;

  const std::shared_ptr<RenderTexture>& targetTexture() const { return target_; }
  void set_targetTexture(std::shared_ptr<RenderTexture> texture);

  // The sound tracks decoded (the first audio streams of the file, in order), at most kMaxTracks.
  static constexpr int kMaxTracks = 8;
  int controlledAudioTrackCount() const { return track_count_; }
  void set_controlledAudioTrackCount(int count);
  // The audio source that plays a track, kept by handle (null once it is destroyed).
  void SetTargetAudioSource(int track, Component* source);
  Component* GetTargetAudioSource(int track) const;
  // The stream of a controlled track (null otherwise): the same object for the player's life, so
  // an audio source can hold it across Stop and Play; it ends at the clip's end and at Stop.
  std::shared_ptr<PcmStream> GetAudioStream(int track);

  // Opens the input and decodes the first picture (waits for the worker); prepareCompleted or
  // errorReceived follows in the player's next Update. Nothing happens when already prepared.
  void Prepare();
  // Prepares when needed and plays from where it is.
  void Play();
  void Pause();
  // Stops the worker, goes back to the start and clears the texture's picture.
  void Stop();

  bool isPrepared() const { return prepared_; }
  bool isPlaying() const { return playing_; }
  bool isPaused() const { return prepared_ && !playing_; }
  // The frame shown (-1 before the first), seconds into the clip, and the clip's facts (0 before
  // Prepare; frameCount and length are exact once the clip has played to its end).
  std::int64_t frame() const { return frame_; }
  double time() const { return time_; }
  std::uint64_t frameCount() const;
  double length() const;
  double frameRate() const { return frame_rate_; }
  int width() const { return width_; }
  int height() const { return height_; }
  // The picture shown, RGBA rows top to bottom (empty before the first).
  const std::vector<std::uint8_t>& currentPicture() const { return picture_; }

  VideoEvent<VideoPlayer&> prepareCompleted;
  VideoEvent<VideoPlayer&> started;
  VideoEvent<VideoPlayer&> loopPointReached;
  VideoEvent<VideoPlayer&, const std::string&> errorReceived;

  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  enum class Pending { Prepared, Started, LoopPoint, Error };
  struct PendingEvent {
    Pending what;
    std::uint64_t run;  // dropped when the player stopped or restarted since
    std::string error;
  };
  // Starts a decoding run from the clip's start and waits for its first picture; a fresh run
  // (not a loop) also empties the sound streams.
  bool StartDecoder(bool fresh);
  void StopDecoder();
  void Fail(const std::string& message);
  bool HasInput() const;
  void ForgetFacts();
  void Queue(Pending what, std::string error = {});
  void Scale(const VideoPicture& picture);
  void Advance();
  void Show(VideoPicture& picture);
  void FirePending();
  std::string InputName() const;

  VideoSource source_ = VideoSource::VideoClip;
  std::shared_ptr<VideoClip> clip_;
  std::string url_;
  std::shared_ptr<RenderTexture> target_;
  int track_count_ = 1;
  std::vector<Handle<Component>> audio_targets_;
  std::vector<std::shared_ptr<VideoAudioStream>> streams_;
  std::unique_ptr<VideoDecoder> decoder_;
  bool prepared_ = false;
  bool playing_ = false;
  bool first_update_ = false;  // the frame after Play shows time 0
  bool announce_start_ = false;
  std::int64_t frame_ = -1;
  double time_ = 0;
  double frame_rate_ = 0;
  std::uint64_t frame_count_ = 0;
  double length_ = 0;
  bool length_exact_ = false;
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint8_t> picture_;
  std::vector<PendingEvent> pending_;
  std::uint64_t run_ = 0;
};

// "VideoPlayer" for object templates.
void RegisterVideoTypes(ComponentFactory& factory);

}  // namespace hearth::engine
