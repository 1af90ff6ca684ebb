#include <optional>
#include <string>

#include "lua/class.h"
#include "lua/uikit/script_callback.h"
#include "lua/uikit/uikit_bindings.h"
#include "uikit/ui_controller.h"

namespace hearth::lua::uikit {

namespace {
using hearth::uikit::UiController;
}  // namespace

void RegisterUiController(State& state, engine::Engine& engine) {
  Class<UiController>(state, "UiController",
                      "A named page switch of a component: page names and the selected one")
      .Property("name", &UiController::name, "the controller's name")
      .Property(
          "pageCount", [](const UiController& c) { return static_cast<int>(c.pages().size()); },
          "the number of pages")
      .Property(
          "selectedIndex", &UiController::selected_index,
          [](UiController& c, int index) { c.SetSelectedIndex(index); },
          "the selected page from 0 (-1 without pages); an index out of range changes nothing")
      .Property(
          "selectedPage", &UiController::selected_page,
          [](UiController& c, const std::string& page) { c.SetSelectedPage(page); },
          "the selected page's name; an unknown name changes nothing")
      .Method(
          "GetPageName",
          [](const UiController& c, int index) -> std::optional<std::string> {
            if (index < 0 || index >= static_cast<int>(c.pages().size())) return std::nullopt;
            return c.pages()[static_cast<std::size_t>(index)];
          },
          {"index"}, "the page's name, or nil")
      .Method(
          "OnChanged",
          [&engine](UiController& c, Function<void()> callback) {
            auto call = ScriptCallback(std::move(callback), engine.log(), "UI controller change");
            c.OnChanged([call](const UiController&) { call(); });
          },
          {"function"}, "called after every change of the selection");
}

}  // namespace hearth::lua::uikit
