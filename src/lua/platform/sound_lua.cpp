/*
 * Gives scripts two layers of sound: the engine's clips and sources, registered by RegisterAudio,
 * and the framework's sound manager with its groups, play parameters and events, registered by
 * RegisterSounds. A script adds groups, plays an asset by name in one of them and gets a serial
 * id, which it passes to the calls that stop, pause or query that sound. A sound may still be
 * loading after its id is returned, so there are separate calls for loading and playing sounds.
 * The manager's methods are added by three helpers that share one Class object.
 */
#include <memory>
#include <string>
#include <utility>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "framework/entity/entity.h"
#include "framework/resource/asset.h"
#include "framework/sound/sound_component.h"
#include "framework/sound/sound_events.h"
#include "lua/class.h"
#include "lua/error.h"
#include "lua/platform/event_args_lua.h"
#include "lua/platform/platform_bindings.h"
#include "lua/platform/ui_user_data_lua.h"

namespace hearth::lua::platform {

namespace {
using engine::AudioClip;
using engine::AudioSource;
using framework::PlaySoundParams;
using framework::SoundComponent;
using framework::SoundGroup;
using SoundText = const std::string&;
using ScriptClip = std::shared_ptr<AudioClip>;

// Scripts hold clips as shared objects; the engine shares them read-only.
ScriptClip ToScriptClip(std::shared_ptr<const AudioClip> clip) {
  // The cast copies no audio: the result shares ownership with the pointer passed in, and an empty
  // pointer stays empty. AudioClip is registered below with getters and no setters, which keeps
  // the shared data unchanged even though the type is no longer const. A setter added there would
  // alter the clip for everyone who holds it.
  return std::const_pointer_cast<AudioClip>(std::move(clip));
}

// A Sound asset's clip, or an audio asset decoded now; a script error naming the asset otherwise.
ScriptClip ClipOfAsset(const framework::Asset& asset) {
  // An asset that already carries a clip hands out that shared one, and nothing is decoded.
  if (auto clip = asset.sound()) return ToScriptClip(clip);
  // Reached when the asset carries no clip. The result is not stored in the asset here, so a
  // second call for the same asset comes back to Decode.
  auto decoded = AudioClip::Decode(asset.bytes(), asset.name());
  // Has to precede the dereference below, which needs a decoded value. The decoder's own message
  // becomes the text of the script error.
  if (!decoded) throw Error(decoded.error());
  return ToScriptClip(*decoded);
}

// A clip read from a source passes through ToScriptClip, so scripts hold the same shared type
// whether it came from a source or from FromAsset.
void RegisterAudioClasses(State& state) {
  Class<AudioClip>(state, "AudioClip", "A sound decoded whole, ready for the mixer")
      .Property("name", &AudioClip::name, "the asset it came from")
      .Property("channels", &AudioClip::channels, "channels of the source data")
      .Property("frequency", &AudioClip::frequency, "sample rate of the source data, Hz")
      .Property("samples", &AudioClip::samples, "frames of the source data")
      .Property("length", &AudioClip::length, "seconds")
      .Static("FromAsset", &ClipOfAsset, {"asset"},
              "the clip of a sound asset (a .wav or .ogg); raises naming a damaged one");
  using S = AudioSource;
  // Play and Stop are wrapped in lambdas that take the source alone, so scripts get only the form
  // without further arguments; Pause and UnPause bind directly.
  Class<S>(state, "AudioSource", "Plays a clip through the engine's audio")
      .Base<engine::Behaviour>()
      .Property(
          "clip", [](const S& s) { return ToScriptClip(s.clip()); },
          [](S& s, ScriptClip clip) { s.set_clip(std::move(clip)); },
          "the clip it plays; a new one stops what plays")
      .Property("volume", &S::volume, &S::set_volume, "0..1")
      .Property("pitch", &S::pitch, &S::set_pitch, "playback rate, 0.05..4")
      .Property("loop", &S::loop, &S::set_loop, "starts over at the end")
      .Property("mute", &S::mute, &S::set_mute, "plays on silently")
      .Property("priority", &S::priority, &S::set_priority, "0 most important .. 256 least")
      .Field("playOnAwake", &S::playOnAwake, "plays each time it is enabled")
      .Property("isPlaying", &S::isPlaying, "playing and not paused")
      .Property("time", &S::time, &S::set_time, "seconds into the clip")
      .Method(
          "Play", [](S& s) { s.Play(); }, "starts the clip (again)")
      .Method(
          "Stop", [](S& s) { s.Stop(); }, "stops it")
      .Method("Pause", &S::Pause, "pauses it where it is")
      .Method("UnPause", &S::UnPause, "goes on after a pause");
}

// SoundGroup has no constructor here: a script creates a group with the manager's AddSoundGroup,
// which returns a success flag, and then fetches it with GetSoundGroup. PlaySoundParams, by
// contrast, is a value the script builds, fills in and passes to a play call.
void RegisterSoundGroupClass(State& state) {
  Class<SoundGroup>(state, "SoundGroup", "A group of sounds with its volume, mute and agents")
      .Property("Name", &SoundGroup::Name, "its name")
      .Field("AvoidBeingReplacedBySamePriority", &SoundGroup::AvoidBeingReplacedBySamePriority,
             "an equal priority does not replace a playing sound")
      .Property("Mute", &SoundGroup::Mute, &SoundGroup::SetMute, "silences its sounds")
      .Property("Volume", &SoundGroup::Volume, &SoundGroup::SetVolume, "0..1, over its sounds")
      .Property("SoundAgentCount", &SoundGroup::SoundAgentCount, "sounds it plays at once")
      .Property("PlayingCount", &SoundGroup::PlayingCount, "sounds it plays now");
  // Priority runs the opposite way from AudioSource.priority: here a larger number matters more,
  // while there 0 is the most important and 256 the least. A number meant for one must not be
  // passed to the other unchanged.
  ValueClass<PlaySoundParams>(state, "PlaySoundParams", "How a sound plays")
      .Constructor<>("the defaults: from the start, once, priority 0, full volume")
      .Field("Time", &PlaySoundParams::Time, "seconds into the sound")
      .Field("MuteInSoundGroup", &PlaySoundParams::MuteInSoundGroup, "silent in its group")
      .Field("Loop", &PlaySoundParams::Loop, "starts over at the end")
      .Field("Priority", &PlaySoundParams::Priority, "larger is more important")
      .Field("VolumeInSoundGroup", &PlaySoundParams::VolumeInSoundGroup, "0..1 of the group's")
      .Field("FadeInSeconds", &PlaySoundParams::FadeInSeconds, "seconds to full volume")
      .Field("Pitch", &PlaySoundParams::Pitch, "playback rate");
}

// PlaySound is registered three times under one name, taking two, three or four arguments. The
// versions bound to an entity or an object have names of their own. All five end in
// SoundComponent::PlaySound and return its result, the serial id that the control methods expect.
void RegisterSoundPlays(Class<SoundComponent>& c) {
  c.Method(
       "PlaySound",
       [](SoundComponent& m, SoundText asset, SoundText group) {
         return m.PlaySound(asset, group);
       },
       {"soundAssetName", "soundGroupName"}, "plays the sound asset in the group; its serial id")
      .Method(
          "PlaySound",
          [](SoundComponent& m, SoundText asset, SoundText group, const PlaySoundParams& p) {
            return m.PlaySound(asset, group, p);
          },
          {"soundAssetName", "soundGroupName", "playSoundParams"}, "the same, played so")
      .Method(
          "PlaySound",
          [](SoundComponent& m, SoundText asset, SoundText group, const PlaySoundParams& p,
             ScriptUserData userData) {
            // The empty braces fill the binding argument, so this sound follows nothing. The user
            // data was received by value, so its content can be moved on instead of copied.
            return m.PlaySound(asset, group, p, {}, std::move(userData.value));
          },
          {"soundAssetName", "soundGroupName", "playSoundParams", "userData"},
          "the same, with userData for its events")
      .Method(
          "PlaySoundOnEntity",
          [](SoundComponent& m, SoundText asset, SoundText group, const PlaySoundParams& p,
             framework::Entity& entity, ScriptUserData userData) {
            // Only the entity member of the binding is set. The entity comes in as a reference, so
            // the pointer taken from it is not null.
            return m.PlaySound(asset, group, p, {.entity = &entity}, std::move(userData.value));
          },
          {"soundAssetName", "soundGroupName", "playSoundParams", "bindingEntity", "userData"},
          "plays it following the entity; it stops when the entity hides")
      .Method(
          "PlaySoundOnObject",
          [](SoundComponent& m, SoundText asset, SoundText group, const PlaySoundParams& p,
             engine::SceneObject& object, ScriptUserData userData) {
            // The object member is set in place of the entity one, so a sound started through
            // these methods follows one or the other, not both.
            return m.PlaySound(asset, group, p, {.object = &object}, std::move(userData.value));
          },
          {"soundAssetName", "soundGroupName", "playSoundParams", "bindingObject", "userData"},
          "plays it following the object; it stops when the object hides");
}

// StopSound and StopAllLoadedSounds are each registered with and without a fade time; the short
// forms are lambdas that leave that argument out of the engine-side call. Playing and loading
// sounds are stopped separately, so a script that wants silence calls both StopAllLoadedSounds and
// StopAllLoadingSounds, or a sound still loading could start afterwards.
void RegisterSoundControl(Class<SoundComponent>& c) {
  c.Method(
       "StopSound", [](SoundComponent& m, int id) { return m.StopSound(id); }, {"serialId"},
       "stops a playing sound or cancels a loading one; false for an unknown id")
      .Method("StopSound", &SoundComponent::StopSound, {"serialId", "fadeOutSeconds"},
              "the same, fading a playing sound out")
      .Method(
          "StopAllLoadedSounds", [](SoundComponent& m) { m.StopAllLoadedSounds(); },
          "stops every playing sound")
      .Method("StopAllLoadedSounds", &SoundComponent::StopAllLoadedSounds, {"fadeOutSeconds"},
              "the same, fading out")
      .Method("StopAllLoadingSounds", &SoundComponent::StopAllLoadingSounds,
              "cancels every sound still loading")
      .Method("PauseSound", &SoundComponent::PauseSound, {"serialId"}, "pauses a playing sound")
      .Method("ResumeSound", &SoundComponent::ResumeSound, {"serialId"}, "resumes it")
      .Method("IsLoadingSound", &SoundComponent::IsLoadingSound, {"serialId"},
              "its asset is still loading")
      .Method("IsPlayingSound", &SoundComponent::IsPlayingSound, {"serialId"},
              "it plays (or is paused) on an agent")
      .Method("GetAllLoadingSoundSerialIds", &SoundComponent::GetAllLoadingSoundSerialIds,
              "the serial ids still loading");
}

// The two forms of AddSoundGroup differ in their argument count, two or five; the short one passes
// no settings and leaves them to the component.
void RegisterSoundGroups(Class<SoundComponent>& c) {
  c.Property("SoundGroupCount", &SoundComponent::SoundGroupCount, "the number of groups")
      .Method(
          "AddSoundGroup",
          [](SoundComponent& m, SoundText name, int agents) {
            return m.AddSoundGroup(name, agents);
          },
          {"soundGroupName", "soundAgentHelperCount"}, "a new group; false when the name is taken")
      .Method(
          "AddSoundGroup",
          [](SoundComponent& m, SoundText name, bool avoid, bool mute, float volume, int agents) {
            // The order matters: avoid and mute are neighbouring booleans, so swapping them would
            // compile and go unnoticed.
            return m.AddSoundGroup(name, avoid, mute, volume, agents);
          },
          {"soundGroupName", "soundGroupAvoidBeingReplacedBySamePriority", "soundGroupMute",
           "soundGroupVolume", "soundAgentHelperCount"},
          "the same, with its settings")
      .Method("HasSoundGroup", &SoundComponent::HasSoundGroup, {"soundGroupName"},
              "a group of that name exists")
      .Method("GetSoundGroup", &SoundComponent::GetSoundGroup, {"soundGroupName"},
              "the group, or nil")
      .Method("GetAllSoundGroups", &SoundComponent::GetAllSoundGroups,
              "the groups in the order they were added");
}
}  // namespace

// Covers the engine's own audio classes, which work without the sound manager. The engine argument
// is not used.
void RegisterAudio(State& state, engine::Engine&) {
  RegisterAudioClasses(state);
}

// Registers the group and parameter types first, then the manager whose methods take or return
// them, and last its events. The class object is a local that the three helpers fill while this
// function runs.
void RegisterSounds(State& state, engine::Engine&) {
  RegisterSoundGroupClass(state);
  Class<SoundComponent> c(state, "SoundComponent",
                          "The sound manager: groups with agents, sounds played from assets by "
                          "serial id, bound to entities or objects");
  c.Base<framework::FrameworkComponent>();
  RegisterSoundGroups(c);
  RegisterSoundPlays(c);
  RegisterSoundControl(c);
  // The two outcomes of a play request, started or failed, are event types that scripts can read
  // but not change.
  ReadOnlyEventArgsClass<framework::PlaySoundSuccessEventArgs>(state, "PlaySoundSuccessEventArgs",
                                                               "A sound started playing");
  ReadOnlyEventArgsClass<framework::PlaySoundFailureEventArgs>(state, "PlaySoundFailureEventArgs",
                                                               "A sound could not be played");
}

}  // namespace hearth::lua::platform
