#pragma once
// The user data of a window's entity show: the graph the entity goes into and the script's own
// value, so the show-success event finds its way back to the graph.
#include <any>
#include <memory>

#include "lua/value.h"
#include "uikit/ui_graph.h"

namespace hearth {

class GoWarperData {
 public:
  GoWarperData() = default;
  GoWarperData(std::shared_ptr<uikit::UiGraph> ui, lua::Value userData)
      : ui(std::move(ui)), userData(std::move(userData)) {}

  std::shared_ptr<uikit::UiGraph> ui;
  lua::Value userData;

  // The record a show's user data carries, or null.
  static std::shared_ptr<GoWarperData> From(const std::any& userData) {
    const auto* shared = std::any_cast<std::shared_ptr<GoWarperData>>(&userData);
    return shared != nullptr ? *shared : nullptr;
  }
};

}  // namespace hearth
