/*
 * Exposes video playback to Lua scripts: the player, the clip it plays, the render texture it
 * draws into and the enums that choose its input and outputs. RegisterVideo is the entry point; it
 * registers the enums and the two resource classes first, then the player whose properties refer
 * to them. Nothing is played here: the bindings forward to engine objects or convert a value on
 * the way. The player's events are bound as properties, so a script assigns a function to one, and
 * the two slot helpers turn that into a call on the event object.
 */
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/render/render_texture.h"
#include "engine/video/video_clip.h"
#include "engine/video/video_player.h"
#include "framework/resource/asset.h"
#include "lua/class.h"
#include "lua/function.h"
#include "lua/platform/object_types.h"
#include "lua/platform/platform_bindings.h"

namespace hearth::lua::platform {

namespace {
using engine::RenderTexture;
using engine::VideoClip;
using engine::VideoPlayer;

using PlayerListener = std::function<void(VideoPlayer&)>;
using ErrorListener = std::function<void(VideoPlayer&, const std::string&)>;

// `player.prepareCompleted = function(player) ... end`: the script's one listener of the event
// (nil removes it); reading gives it back.
template <class Event, class Listener>
auto VideoSlotGetter(Event VideoPlayer::*event) {
  // The lambda captures a pointer to member rather than an event, so one accessor built at
  // registration serves whichever player is passed in. The declared return type turns what slot()
  // yields into the listener type.
  return [event](const VideoPlayer& player) -> Listener { return (player.*event).slot(); };
}
// Listener appears only inside the lambda, so it cannot be deduced from the argument; callers
// spell out both template arguments, as in VideoSlotSetter<decltype(P::started),
// PlayerListener>(&P::started).
template <class Event, class Listener>
auto VideoSlotSetter(Event VideoPlayer::*event) {
  // The listener is taken by value and moved on, so the callable is not copied again here.
  return [event](VideoPlayer& player, Listener listener) {
    (player.*event).set_slot(std::move(listener));
  };
}

// Each entry pairs the name scripts use with the C++ enumerator itself, so reordering the
// enumerators in the engine leaves every name bound to the right one. Renaming a string here
// breaks scripts that use it, and a new enumerator has no name in Lua until it gets an entry.
void RegisterVideoEnums(State& state) {
  Enum<engine::VideoSource>(
      state, "VideoSource",
      {{"VideoClip", engine::VideoSource::VideoClip}, {"Url", engine::VideoSource::Url}},
      "what a VideoPlayer plays: its clip or its URL");
  Enum<engine::VideoRenderMode>(state, "VideoRenderMode",
                                {{"RenderTexture", engine::VideoRenderMode::RenderTexture},
                                 {"APIOnly", engine::VideoRenderMode::APIOnly}},
                                "where a VideoPlayer's pictures go");
  Enum<engine::VideoAudioOutputMode>(state, "VideoAudioOutputMode",
                                     {{"None", engine::VideoAudioOutputMode::None},
                                      {"AudioSource", engine::VideoAudioOutputMode::AudioSource},
                                      {"Direct", engine::VideoAudioOutputMode::Direct},
                                      {"APIOnly", engine::VideoAudioOutputMode::APIOnly}},
                                     "where a VideoPlayer's sound goes (None decodes none)");
}

// The constructor's lambda takes three ints and has no C++ default; the 24 for depth is stated
// only in the parameter list. IsCreated is released() negated, so it has no state of its own.
void RegisterRenderTexture(State& state) {
  Class<RenderTexture>(state, "RenderTexture",
                       "A texture drawn into: a camera's target or a video's pictures")
      .Constructor([](int width, int height,
                      int depth) { return std::make_shared<RenderTexture>(width, height, depth); },
                   {"width", "height", "depth = 24"},
                   "a texture of that size and depth-buffer bits")
      .Property("width", &RenderTexture::width, "pixels")
      .Property("height", &RenderTexture::height, "pixels")
      .Property("depth", &RenderTexture::depth, "bits of the depth buffer: 0, 16 or 24")
      .Method("Release", &RenderTexture::Release, "frees its pixels now")
      .Method(
          "IsCreated", [](const RenderTexture& t) { return !t.released(); }, "false once released");
}

// The constructor's return type is spelled out because its two return statements, nullptr and a
// VideoClip pointer, would not deduce to one type. The size is cast to a signed 64-bit value, the
// form of a Lua integer.
void RegisterVideoClip(State& state) {
  Class<VideoClip>(state, "VideoClip", "A video held in memory (an asset's bytes)")
      .Constructor(
          [](const framework::AssetPtr& asset) -> std::shared_ptr<VideoClip> {
            // The asset is dereferenced on the next line for its name and bytes, so a nil from the
            // script has to leave here.
            if (!asset) return nullptr;
            return VideoClip::Over(asset->name(), asset, asset->bytes());
          },
          {"asset"}, "a clip over a loaded asset's bytes (nil for nil)")
      .Property("name", &VideoClip::name, "the asset's name")
      .Property(
          "size", [](const VideoClip& c) { return static_cast<std::int64_t>(c.bytes().size()); },
          "bytes");
}
}  // namespace

void RegisterVideo(State& state, engine::Engine&) {
  RegisterVideoEnums(state);
  RegisterRenderTexture(state);
  RegisterVideoClip(state);
  using P = VideoPlayer;
  // Field binds a data member directly, so a script's write runs no setter; Property with a setter
  // goes through the player's functions, and Property with a getter alone offers no setter. A
  // write that the player must react to therefore needs a Property. Of the four events, three pass
  // just the player, while errorReceived also passes a message and so uses its own listener type.
  Class<P>(state, "VideoPlayer",
           "Plays a clip or URL into a render texture on the game clock, its sound into streams")
      .Base<engine::Behaviour>()
      .Property("source", &P::source, &P::set_source, "VideoSource.VideoClip or VideoSource.Url")
      .Property("clip", &P::clip, &P::set_clip, "the clip played from memory")
      .Property("url", &P::url, &P::set_url, "the file or URL played with VideoSource.Url")
      .Field("playOnAwake", &P::playOnAwake, "plays at its first frame when it has an input")
      .Field("isLooping", &P::isLooping, "starts again at the end")
      .Field("waitForFirstFrame", &P::waitForFirstFrame,
             "accepted; Prepare always waits for the first picture")
      .Field("renderMode", &P::renderMode, "VideoRenderMode: the target texture or the API only")
      .Property("targetTexture", &P::targetTexture, &P::set_targetTexture,
                "the RenderTexture that shows the pictures")
      .Field("audioOutputMode", &P::audioOutputMode, "VideoAudioOutputMode")
      .Property("controlledAudioTrackCount", &P::controlledAudioTrackCount,
                &P::set_controlledAudioTrackCount, "sound tracks decoded (at most 8)")
      .Method("SetTargetAudioSource", &P::SetTargetAudioSource, {"trackIndex", "source"},
              "the audio source that plays a track")
      .Method(
          "GetTargetAudioSource",
          [](const P& p, int track) { return MostDerived{p.GetTargetAudioSource(track)}; },
          {"trackIndex"}, "the audio source of a track, or nil")
      .Method("Prepare", &P::Prepare, "opens the input and decodes the first picture")
      .Method("Play", &P::Play, "prepares when needed and plays from where it is")
      .Method("Pause", &P::Pause, "holds the picture and the time")
      .Method("Stop", &P::Stop, "back to the start, the picture cleared")
      .Property("isPrepared", &P::isPrepared, "true from Prepare to Stop or the end")
      .Property("isPlaying", &P::isPlaying, "true between Play and Pause, Stop or the end")
      .Property("isPaused", &P::isPaused, "prepared and not playing")
      .Property(
          "frame", [](const P& p) { return p.frame(); }, "the frame shown, -1 before the first")
      .Property(
          "frameCount", [](const P& p) { return static_cast<std::int64_t>(p.frameCount()); },
          "frames of the clip")
      .Property("time", &P::time, "seconds into the clip")
      .Property("length", &P::length, "seconds of the clip")
      .Property("frameRate", &P::frameRate, "frames per second")
      .Property("width", &P::width, "the clip's pixels across")
      .Property("height", &P::height, "the clip's pixels down")
      .Property(
          "prepareCompleted",
          VideoSlotGetter<decltype(P::prepareCompleted), PlayerListener>(&P::prepareCompleted),
          VideoSlotSetter<decltype(P::prepareCompleted), PlayerListener>(&P::prepareCompleted),
          "function(player) called once prepared")
      .Property("started", VideoSlotGetter<decltype(P::started), PlayerListener>(&P::started),
                VideoSlotSetter<decltype(P::started), PlayerListener>(&P::started),
                "function(player) called when playing starts")
      .Property(
          "loopPointReached",
          VideoSlotGetter<decltype(P::loopPointReached), PlayerListener>(&P::loopPointReached),
          VideoSlotSetter<decltype(P::loopPointReached), PlayerListener>(&P::loopPointReached),
          "function(player) called at the clip's end")
      .Property("errorReceived",
                VideoSlotGetter<decltype(P::errorReceived), ErrorListener>(&P::errorReceived),
                VideoSlotSetter<decltype(P::errorReceived), ErrorListener>(&P::errorReceived),
                "function(player, message) called when the input cannot be played");
}

}  // namespace hearth::lua::platform
