#pragma once
// The script face of the event-argument classes, generated from each class's field list
// (framework/core/event_args.h). EventArgsClass gives the class-wide EventId, Id, Clear, a plain
// constructor, Acquire (an instance from the reference pool that goes back there, cleared, once
// neither the script nor the host holds it) and the fields, read and written; such a class may be
// fired by scripts on the event bus (which then dispatches a pooled copy). ReadOnlyEventArgsClass
// gives only EventId and the fields to read, for events that only the framework makes.
#include <memory>
#include <string_view>
#include <tuple>
#include <utility>

#include "framework/core/event_args.h"
#include "framework/core/reference_pool.h"
#include "lua/class.h"
#include "lua/platform/fireable_event_args.h"

namespace hearth::lua::platform {

template <class T>
std::shared_ptr<T> AcquireEventArgs() {
  return std::shared_ptr<T>(framework::ReferencePool::Acquire<T>().release(), [](T* args) {
    framework::ReferencePool::Release(std::unique_ptr<framework::IReference>(args));
  });
}

// Fill as scripts call it: the class's filled fields as parameters; returns the object.
template <class T>
auto FillFunction() {
  return []<std::size_t... I>(std::index_sequence<I...>) {
    return [](T& args, framework::FillParameter<T, I>... values) -> T& {
      return args.Fill(std::move(values)...);
    };
  }
  (std::make_index_sequence<framework::kFillCount<T>>{});
}

namespace event_args_detail {
template <class T, class Field>
void BindField(Class<T>& cls, const Field& field, bool read_only) {
  if (field.name.empty()) return;
  if (read_only) {
    cls.ReadOnlyField(field.name, field.member, field.description);
  } else {
    cls.Field(field.name, field.member, field.description);
  }
}

// Each named field of T's list, in list order; `read_only` leaves out the setters.
template <class T>
void BindFields(Class<T>& cls, bool read_only) {
  std::apply([&cls, read_only](const auto&... field) { (BindField(cls, field, read_only), ...); },
             T::Fields());
}
}  // namespace event_args_detail

template <class T>
Class<T> EventArgsClass(State& state, std::string_view name, std::string_view description) {
  FireableEventArgs::Allow<T>();
  Class<T> cls(state, name, description);
  cls.template Base<framework::GameEventArgs>()
      .template Constructor<>("a new instance outside the reference pool")
      .Static("Acquire", &AcquireEventArgs<T>,
              "an instance from the reference pool; it goes back there when no longer held")
      .StaticProperty("EventId", &T::EventId, "the event id of this class (fixed for the run)")
      .Property("Id", &T::Id, "the class's EventId, by which the event bus dispatches")
      .Method("Clear", &T::Clear, "resets the fields the pool resets before reuse");
  event_args_detail::BindFields(cls, false);
  return cls;
}

// The same, then Fill (documented by `fill_description`) after the fields.
template <class T>
Class<T> EventArgsClass(State& state, std::string_view name, std::string_view description,
                        std::string_view fill_description) {
  Class<T> cls = EventArgsClass<T>(state, name, description);
  cls.Method("Fill", FillFunction<T>(), fill_description);
  return cls;
}

template <class T>
Class<T> ReadOnlyEventArgsClass(State& state, std::string_view name, std::string_view description) {
  Class<T> cls(state, name, description);
  cls.template Base<framework::GameEventArgs>().StaticProperty(
      "EventId", &T::EventId, "the event id of this class (fixed for the run)");
  event_args_detail::BindFields(cls, true);
  return cls;
}

}  // namespace hearth::lua::platform
