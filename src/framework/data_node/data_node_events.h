#pragma once
// The data-node store's event: a node's value was set. Pooled and fired queued, like the other
// managers' events.
#include <any>
#include <string>
#include <tuple>

#include "framework/core/event_args.h"

namespace hearth::framework {

class DataNodeChangedEventArgs final : public EventArgs<DataNodeChangedEventArgs> {
 public:
  // The node's full name ('.'-separated from the root).
  std::string Path;
  // Empty for none; bool, int, float, std::string, or the script value as it was given.
  std::any OldData;
  std::any NewData;

  static auto Fields() {
    return std::tuple{
        Field(&Self::Path, "Path", "the node's full name, '.'-separated from the root"),
        Field(&Self::OldData, "OldData", "the value before, or nil"),
        Field(&Self::NewData, "NewData", "the value now, or nil")};
  }
};

}  // namespace hearth::framework
