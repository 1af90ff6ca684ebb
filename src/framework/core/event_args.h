#pragma once
// The one declaration form of the event-argument classes. A class lists its fields once, in a
// static Fields(): the member, the name and description scripts see, and what Clear does with
// it. EventArgs<Event> gives the class its EventId, Id, Fill and Clear from that list, and the
// script bindings (lua/platform/event_args_lua.h) read the same list.
//
//   class LuaInitProgressEventArgs final : public framework::EventArgs<LuaInitProgressEventArgs> {
//    public:
//     std::int32_t Progress{0};
//     static auto Fields() { return std::tuple{Field(&Self::Progress, "Progress", "...").Kept()}; }
//   };
//
// Fill takes the fields in list order, unless the class gives kFillOrder: the indices into the
// list in the order of Fill's parameters (empty for a Fill that takes nothing).
// Pooled: take one from the reference pool, Fill it, fire it; the pool clears it afterwards.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "framework/core/game_event_args.h"

namespace hearth::framework {

// One field of an event-argument class; Clear sets it to cleared_value unless it is kept. A
// field without a name is not bound as a script field.
template <class C, class M>
struct EventField {
  using Type = M;

  M C::*member;
  std::string_view name;
  std::string_view description;
  bool cleared = true;
  M cleared_value{};

  // Clear leaves the field as it was.
  EventField Kept() const {
    EventField field = *this;
    field.cleared = false;
    return field;
  }
  // Clear sets the field to `value` rather than to its type's default.
  EventField ClearedTo(M value) const {
    EventField field = *this;
    field.cleared_value = std::move(value);
    return field;
  }
};

namespace detail {
template <class Event>
using FieldList = decltype(Event::Fields());

template <class Event>
constexpr auto FillOrderOf() {
  if constexpr (requires { Event::kFillOrder; }) {
    return Event::kFillOrder;
  } else {
    std::array<std::size_t, std::tuple_size_v<FieldList<Event>>> order{};
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    return order;
  }
}
}  // namespace detail

// The type of Fill's parameter I.
template <class Event, std::size_t I>
using FillParameter =
    typename std::tuple_element_t<detail::FillOrderOf<Event>()[I], detail::FieldList<Event>>::Type;

template <class Event>
inline constexpr std::size_t kFillCount = detail::FillOrderOf<Event>().size();

template <class Event>
class EventArgs : public GameEventArgs {
 public:
  static std::int32_t EventId() { return EventIdOf<Event>(); }
  std::int32_t Id() const override { return EventId(); }

  // Sets the filled fields, in Fill order; returns the object.
  template <class... A>
  Event& Fill(A&&... values) {
    static_assert(sizeof...(A) == kFillCount<Event>, "Fill takes each filled field once");
    Assign(std::forward_as_tuple(std::forward<A>(values)...), std::index_sequence_for<A...>{});
    return static_cast<Event&>(*this);
  }

  void Clear() override {
    auto& self = static_cast<Event&>(*this);
    std::apply(
        [&self](const auto&... field) {
          ((field.cleared ? void(self.*field.member = field.cleared_value) : void()), ...);
        },
        Event::Fields());
  }

  // No fields unless the class lists some.
  static std::tuple<> Fields() { return {}; }

 protected:
  using Self = Event;

  template <class C, class M>
  static EventField<C, M> Field(M C::*member, std::string_view name, std::string_view description) {
    return {member, name, description};
  }
  // A field that scripts do not see as a field (they may reach it through a method).
  template <class C, class M>
  static EventField<C, M> Field(M C::*member) {
    return {member, {}, {}};
  }

 private:
  template <class Values, std::size_t... I>
  void Assign([[maybe_unused]] Values values, std::index_sequence<I...>) {
    [[maybe_unused]] constexpr auto order = detail::FillOrderOf<Event>();
    [[maybe_unused]] const auto fields = Event::Fields();
    [[maybe_unused]] auto& self = static_cast<Event&>(*this);
    ((self.*std::get<order[I]>(fields).member =
          std::forward<std::tuple_element_t<I, Values>>(std::get<I>(values))),
     ...);
  }
};

}  // namespace hearth::framework
