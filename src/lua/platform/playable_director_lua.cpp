/*
 * Lets scripts play timelines and choose which objects their tracks act on. A script takes a key
 * from an asset, either the sourceObject of one of its outputs or a track from GetOutputTracks,
 * and passes it to SetGenericBinding on a director together with the object to bind. Play, Pause,
 * Stop and Evaluate then act on the director's time. Keys and bound objects are handed out as
 * their most derived script class, so a script can use them without a lookup by type.
 */
#include "engine/animation/playable_director.h"
#include "lua/class.h"
#include "lua/platform/object_types.h"
#include "lua/platform/platform_bindings.h"

namespace hearth::lua::platform {

namespace {
using engine::PlayableAsset;
using engine::PlayableBinding;
using engine::PlayableDirector;
using engine::TimelineAsset;
using engine::TrackAsset;

// Registers the asset side: bindings, tracks, and assets with TimelineAsset after PlayableAsset,
// its base.
void RegisterPlayableAssets(State& state) {
  // A binding is passed as a value; what identifies it to a director is its sourceObject, not the
  // binding itself or its streamName.
  ValueClass<PlayableBinding>(state, "PlayableBinding", "One output of a playable asset")
      .Field("streamName", &PlayableBinding::streamName, "the output's name (its track's)")
      .Property(
          "sourceObject", [](const PlayableBinding& b) { return MostDerived{b.sourceObject}; },
          "the key to bind an object to (SetGenericBinding)");
  // The script name duration reads the C++ member end. For a track whose last clip runs from 3 to
  // 5 seconds it gives 5, not 2.
  Class<TrackAsset>(state, "TrackAsset", "A track of a timeline: the key of one binding")
      .Base<engine::Object>()
      .Property("muted", &TrackAsset::muted, "whether it is left out")
      .Property("duration", &TrackAsset::end, "the end of its last clip, seconds");
  // No base is named here, whereas TrackAsset derives from engine::Object; it is tracks that serve
  // as binding keys.
  Class<PlayableAsset>(state, "PlayableAsset", "What a PlayableDirector plays")
      .Property("name", &PlayableAsset::name, "its name")
      .Property("outputs", &PlayableAsset::outputs, "its outputs, each a binding key")
      .Property("duration", &PlayableAsset::duration, "seconds");
  Class<TimelineAsset>(state, "TimelineAsset", "Tracks of clips placed in time")
      .Base<PlayableAsset>()
      .Method(
          "GetOutputTracks",
          [](const TimelineAsset& t) {
            // Wrapping the tracks in MostDerived makes them arrive as their own registered
            // classes. The list holds plain pointers and does not keep the tracks alive; a
            // timeline with no tracks gives an empty array.
            std::vector<MostDerived> tracks;
            for (const auto& track : t.tracks()) tracks.push_back({track.get()});
            return tracks;
          },
          "its tracks, in order");
}
}  // namespace

// The engine is not needed, since the calls act on the director or asset a script already holds.
void RegisterPlayableDirector(State& state, engine::Engine&) {
  RegisterPlayableAssets(state);
  Enum<engine::DirectorWrapMode>(state, "DirectorWrapMode",
                                 {{"Hold", engine::DirectorWrapMode::Hold},
                                  {"Loop", engine::DirectorWrapMode::Loop},
                                  {"None", engine::DirectorWrapMode::None}},
                                 "what a director does at the end of its asset");
  Enum<engine::PlayState>(
      state, "PlayState",
      {{"Paused", engine::PlayState::Paused}, {"Playing", engine::PlayState::Playing}},
      "whether a director's time runs");
  // Most calls bind straight to the director's methods. Play and Resume differ from a restart: to
  // begin again from 0, a script calls Stop first or sets time.
  Class<PlayableDirector>(state, "PlayableDirector",
                          "Plays a timeline with objects bound to its tracks")
      .Base<engine::Behaviour>()
      .Property("playableAsset", &PlayableDirector::playableAsset,
                &PlayableDirector::set_playableAsset,
                "the asset it plays; setting one stops it at time 0")
      .Method("SetGenericBinding", &PlayableDirector::SetGenericBinding, {"key", "value"},
              "binds an output's sourceObject to an object (nil unbinds)")
      .Method(
          "GetGenericBinding",
          [](const PlayableDirector& d, engine::Object* key) {
            // The engine returns a plain Object pointer. Wrapping it lets a bound camera, say,
            // come back as a Camera, and a null result becomes nil.
            return MostDerived{d.GetGenericBinding(key)};
          },
          {"key"}, "the object bound to an output's sourceObject, or nil")
      .Method("ClearGenericBinding", &PlayableDirector::ClearGenericBinding, {"key"},
              "unbinds an output")
      .Method("Play", &PlayableDirector::Play, "runs its time from where it is")
      .Method("Pause", &PlayableDirector::Pause, "holds its time")
      .Method("Resume", &PlayableDirector::Resume, "runs its time again")
      .Method("Stop", &PlayableDirector::Stop, "back to time 0, paused")
      .Method("Evaluate", &PlayableDirector::Evaluate, "applies the tracks at the current time")
      .Property("time", &PlayableDirector::time, &PlayableDirector::set_time,
                "seconds into the asset")
      .Property("duration", &PlayableDirector::duration, "the asset's seconds")
      .Property("state", &PlayableDirector::state, "PlayState.Playing or PlayState.Paused")
      .Property("extrapolationMode", &PlayableDirector::extrapolationMode,
                &PlayableDirector::set_extrapolationMode,
                "what happens at the end (DirectorWrapMode)")
      .Field("playOnAwake", &PlayableDirector::playOnAwake, "whether it plays when it wakes");
}

}  // namespace hearth::lua::platform
