// AnimationState, AnimationStateData, TrackEntry, SkeletonEvent and Animation. Script callbacks
// run from the state's own callback queue; an error in one is logged and the state goes on.
#include <memory>
#include <string>

#include "engine/log.h"
#include "lua/class.h"
#include "lua/error.h"
#include "lua/function.h"
#include "lua/script_errors.h"
#include "lua/skeleton/skeleton_bindings.h"
#include "skeleton/animation_state.h"

namespace hearth::lua::skeleton {

namespace {
using hearth::skeleton::Animation;
using hearth::skeleton::AnimationState;
using hearth::skeleton::AnimationStateData;
using hearth::skeleton::SkeletonEvent;
using hearth::skeleton::TrackEntry;

using EntryHandler = Function<void(std::shared_ptr<TrackEntry>)>;
using EventHandler = Function<void(std::shared_ptr<TrackEntry>, SkeletonEvent)>;

// Wraps a Lua function as a C++ callback that the entry or state can store. An empty handler gives
// nullptr rather than a wrapper around nothing, because the property getters tell whether a slot
// is set by testing the stored callback.
TrackEntry::Callback SkelEntryCallback(EntryHandler handler, engine::Logger& log,
                                       std::string what) {
  if (!handler) return nullptr;
  // The closure outlives this call, so it owns the handler and the label. The logger is held only
  // as a pointer and must outlive every callback made here.
  return [handler = std::move(handler), log = &log, what = std::move(what)](TrackEntry& e) {
    try {
      // The script receives shared ownership and may keep the entry after the callback returns.
      // This needs the entry to be owned by a shared_ptr already; otherwise shared_from_this
      // throws std::bad_weak_ptr.
      handler(e.shared_from_this());
    } catch (const lua::Error& error) {
      // The error stops here instead of unwinding into the code that fired the callback. The
      // handler's ref selects the reporter of the Lua state it belongs to, and the log is used
      // only when that state has none. Exceptions other than lua::Error are not caught by this
      // handler.
      ReportScriptError(handler.ref(), *log, what, error);
    }
  };
}

// The counterpart of SkelEntryCallback for event keys, with the same rules for an empty handler,
// ownership and errors. It takes no label, since there is one event slot per class and its errors
// carry a fixed frame.
TrackEntry::EventCallback SkelEventCallback(EventHandler handler, engine::Logger& log) {
  if (!handler) return nullptr;
  return [handler = std::move(handler), log = &log](TrackEntry& e, const SkeletonEvent& event) {
    try {
      // EventHandler takes the event by value, so the call works on its own copy and not on the
      // caller's reference.
      handler(e.shared_from_this(), event);
    } catch (const lua::Error& error) {
      ReportScriptError(handler.ref(), *log, "skeleton event", error);
    }
  };
}

// A callback slot as a property: written with a function (or nil), read as whether one is set.
template <class T>
void SkelCallbackProperty(Class<T>& cls, const char* name, TrackEntry::Callback T::*member,
                          engine::Engine& engine, const char* description) {
  // The member pointer lets one helper serve both TrackEntry and AnimationState, whose slots have
  // the same callback type. Reading yields a boolean, so a script cannot fetch the earlier
  // function in order to chain or restore it. The setter keeps the engine by reference and the
  // name as a bare pointer, so the engine must outlive the binding and the name must be a string
  // literal or live as long.
  cls.Property(
      name, [member](T& t) { return static_cast<bool>(t.*member); },
      [member, &engine, name](T& t, std::optional<EntryHandler> handler) {
        // A nil arrives as an empty optional, becomes an empty handler and so stores nullptr,
        // which clears the slot. With the name "Start" the label is "skeleton Start", and a
        // failing handler is logged as "skeleton Start: <message>".
        t.*member = SkelEntryCallback(handler.value_or(EntryHandler()), engine.log(),
                                      std::string("skeleton ") + name);
      },
      description);
}
// Does for event slots what SkelCallbackProperty does for entry slots; the property name is fixed
// because each class has a single event slot.
template <class T>
void SkelEventProperty(Class<T>& cls, TrackEntry::EventCallback T::*member, engine::Engine& engine,
                       const char* description) {
  cls.Property(
      "Event", [member](T& t) { return static_cast<bool>(t.*member); },
      [member, &engine](T& t, std::optional<EventHandler> handler) {
        // Assigning replaces the previous callback, and nil clears it by the same route as for
        // entry slots.
        t.*member = SkelEventCallback(handler.value_or(EventHandler()), engine.log());
      },
      description);
}
}  // namespace

// Registers the value types first, then the entry, the mix data and finally the state, so that a
// class comes after the ones its members hand out. Keep that order when adding a class.
void RegisterAnimationState(State& state, engine::Engine& engine) {
  Class<Animation>(state, "Animation", "An animation of a skeleton file")
      .ReadOnlyField("name", &Animation::name, "its name in the file")
      .ReadOnlyField("duration", &Animation::duration, "seconds, to its last key");

  Class<SkeletonEvent>(state, "SkeletonEvent", "An event key as it fires")
      .ReadOnlyField("name", &SkeletonEvent::name, "the event's name")
      .ReadOnlyField("time", &SkeletonEvent::time, "the key's time in the animation")
      .ReadOnlyField("intValue", &SkeletonEvent::intValue, "the key's integer, or the default")
      .ReadOnlyField("floatValue", &SkeletonEvent::floatValue, "the key's number, or the default")
      .ReadOnlyField("stringValue", &SkeletonEvent::stringValue, "the key's text, or the default");

  // Held in a variable because the callback helpers below take the class builder by reference and
  // cannot be part of the chain.
  Class<TrackEntry> entry(state, "TrackEntry", "One animation playing, or queued, on a track");
  // A Property given one accessor can only be read, one given two also runs the setter on
  // assignment, and a Field reads and writes the member directly. TrackTime therefore goes through
  // set_trackTime, while Loop or Alpha changes with no further code run.
  entry.Property("Animation", &TrackEntry::shared_animation, "what it plays")
      .Property("TrackIndex", &TrackEntry::trackIndex, "its track")
      .Property("TrackTime", &TrackEntry::trackTime, &TrackEntry::set_trackTime,
                "seconds played (scaled); negative while it waits to start")
      .Property("AnimationTime", &TrackEntry::animationTime,
                "the time within the animation: wrapped when looping, held at the end otherwise")
      .Field("Loop", &TrackEntry::loop, "plays again from the start at its end")
      .Field("TimeScale", &TrackEntry::timeScale, "speed, times the state's")
      .Field("Alpha", &TrackEntry::alpha, "how much it weighs over the tracks below, 0 to 1")
      .Field("Delay", &TrackEntry::delay, "queued: seconds after the previous entry's start")
      .Field("MixDuration", &TrackEntry::mixDuration, "seconds to mix in over what it replaced")
      .Property("MixTime", &TrackEntry::mixTime, "seconds mixed so far")
      .Property("IsComplete", &TrackEntry::isComplete, "played at least its duration")
      .Property(
          "Next", [](TrackEntry& e) { return e.next(); }, "the entry queued after it, or nil")
      .Property(
          "MixingFrom", [](TrackEntry& e) { return e.mixingFrom(); },
          "the entry it is mixing in over, or nil");
  // These slots belong to a single entry; the slots of the same names on AnimationState further
  // down hear of every entry.
  SkelCallbackProperty(
      entry, "Start", &TrackEntry::onStart, engine,
      "set to a function(entry) called when it starts playing, or nil; reads whether one is set");
  SkelCallbackProperty(
      entry, "Interrupt", &TrackEntry::onInterrupt, engine,
      "set to a function(entry) called when another entry replaces it; reads whether one is set");
  SkelCallbackProperty(
      entry, "End", &TrackEntry::onEnd, engine,
      "set to a function(entry) called once when it stops being applied; reads whether one is set");
  SkelCallbackProperty(entry, "Complete", &TrackEntry::onComplete, engine,
                       "set to a function(entry) called at its end, each loop when looping; reads "
                       "whether one is set");
  SkelEventProperty(entry, &TrackEntry::onEvent, engine,
                    "set to a function(entry, event) called for each event key it passes; reads "
                    "whether one is set");

  Class<AnimationStateData>(state, "AnimationStateData", "Mix durations between animations")
      .Field("DefaultMix", &AnimationStateData::defaultMix, "seconds, for pairs without their own")
      .Method("SetMix", &AnimationStateData::SetMix, {"fromName", "toName", "duration"},
              "the seconds a change from one animation to the other mixes; errors on unknown names")
      .Method(
          "GetMix",
          [](AnimationStateData& d, const std::string& from, const std::string& to) {
            // The C++ GetMix takes animations rather than names, so both names are looked up in
            // the skeleton data this object was made for. SetMix accepts names itself and is bound
            // directly.
            return d.GetMix(d.skeletonData().FindAnimation(from),
                            d.skeletonData().FindAnimation(to));
          },
          {"fromName", "toName"}, "the seconds a change between the two mixes");

  Class<AnimationState> cls(state, "AnimationState", "The animation tracks of one skeleton");
  // The names in braces are the script-facing parameters, without the object. The registry throws
  // std::logic_error when a given list does not match the function's parameter count, so changing
  // a bound signature means changing its list too: SetAnimation has three parameters and three
  // names. ClearTracks gives no list, which skips the check.
  cls.Method("SetAnimation", &AnimationState::SetAnimation, {"trackIndex", "animationName", "loop"},
             "plays the animation on the track now, mixing from what it replaces; the entry")
      .Method("AddAnimation", &AnimationState::AddAnimation,
              {"trackIndex", "animationName", "loop", "delay"},
              "queues the animation after the track's last entry: delay seconds after that one "
              "starts, or (delay <= 0) when it ends; the entry")
      .Method("SetEmptyAnimation", &AnimationState::SetEmptyAnimation,
              {"trackIndex", "mixDuration"},
              "mixes the track out to the setup pose over mixDuration seconds, then frees it")
      .Method("AddEmptyAnimation", &AnimationState::AddEmptyAnimation,
              {"trackIndex", "mixDuration", "delay"}, "queues a mix out to the setup pose")
      .Method("GetCurrent", &AnimationState::GetCurrent, {"trackIndex"},
              "the entry playing on the track, or nil")
      .Method("ClearTrack", &AnimationState::ClearTrack, {"trackIndex"},
              "stops the track and drops its queue (their End callbacks run)")
      .Method("ClearTracks", &AnimationState::ClearTracks, "stops every track")
      .Method(
          "SetMix",
          [](AnimationState& s, const std::string& from, const std::string& to, float duration) {
            // Writes into the state's mix data rather than into the state, so the change also
            // shows through the Data property.
            s.data().SetMix(from, to, duration);
          },
          {"fromName", "toName", "duration"}, "the same as Data:SetMix")
      .Property("Data", &AnimationState::shared_data, "the mix durations")
      .Field("timeScale", &AnimationState::timeScale, "speed of every track")
      .Property("trackCount", &AnimationState::trackCount, "tracks in use, up to the highest");
  // The same helper and names as for TrackEntry, so the error labels are the same too: "skeleton
  // Start" does not tell whether the failing handler was set on an entry or on the state.
  SkelCallbackProperty(cls, "Start", &AnimationState::onStart, engine,
                       "set to a function(entry) called for every entry, after the entry's own; "
                       "reads whether one is set");
  SkelCallbackProperty(cls, "Interrupt", &AnimationState::onInterrupt, engine,
                       "set to a function(entry) called for every entry, after the entry's own; "
                       "reads whether one is set");
  SkelCallbackProperty(cls, "End", &AnimationState::onEnd, engine,
                       "set to a function(entry) called for every entry, after the entry's own; "
                       "reads whether one is set");
  SkelCallbackProperty(cls, "Complete", &AnimationState::onComplete, engine,
                       "set to a function(entry) called for every entry, after the entry's own; "
                       "reads whether one is set");
  SkelEventProperty(cls, &AnimationState::onEvent, engine,
                    "set to a function(entry, event) called for every entry, after the entry's "
                    "own; reads whether one is set");
}

}  // namespace hearth::lua::skeleton
