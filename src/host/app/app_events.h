#pragma once
// The application's own event (the quality level changed), and the shape of the subsystems'
// "all complete" reports, whose Fill takes nothing and whose Clear leaves Progress as it was.
// Pooled: take one from the reference pool, Fill it, fire it; the pool clears it afterwards.
#include <array>
#include <cstddef>
#include <cstdint>
#include <tuple>

#include "framework/core/event_args.h"

namespace hearth {

class QualityChangeEventArgs final : public framework::EventArgs<QualityChangeEventArgs> {};

template <class Event>
class AllCompleteEventArgs : public framework::EventArgs<Event> {
 public:
  std::int32_t Progress{0};

  static constexpr std::array<std::size_t, 0> kFillOrder{};
  static auto Fields() {
    return std::tuple{framework::EventArgs<Event>::Field(
                          &Event::Progress, "Progress",
                          "whatever the pooled object last held: neither Fill nor Clear touches it")
                          .Kept()};
  }
};

}  // namespace hearth
