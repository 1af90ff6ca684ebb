#pragma once
// Reads the loading screen back from the toolkit tree (texts, controller pages, boxes) and
// clicks its buttons, for tests of whatever drives the screen.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "host/ui/loading_ui_logic.h"
#include "uikit/ui_button.h"
#include "uikit/ui_component.h"
#include "uikit/ui_controller.h"
#include "uikit/ui_event.h"
#include "uikit/ui_text_field.h"

namespace hearth::testing {

class LoadingScreenProbe {
 public:
  using Path = std::initializer_list<std::string_view>;

  // The object at a path of child names below the screen's "Main"; null without a screen.
  static std::shared_ptr<uikit::UiObject> At(Path path) {
    LoadingUILogic* loading = LoadingUILogic::Instance();
    if (loading == nullptr) return nullptr;
    std::shared_ptr<uikit::UiObject> at = loading->MainWin().get();
    for (std::string_view step : path) {
      auto* component = dynamic_cast<uikit::UiComponent*>(at.get());
      at = component != nullptr ? component->GetChild(step).get() : nullptr;
      if (!at) return nullptr;
    }
    return at;
  }
  template <class T>
  static std::shared_ptr<T> Get(Path path) {
    return std::dynamic_pointer_cast<T>(At(path));
  }
  static std::string Text(Path path) {
    auto field = Get<uikit::UiTextField>(path);
    return field ? field->text() : "<no text field>";
  }
  static std::string Title(Path path) {
    auto button = Get<uikit::UiButton>(path);
    return button ? button->title() : "<no button>";
  }
  static int Page(Path path) {
    auto component = Get<uikit::UiComponent>(path);
    uikit::UiController* c = component ? component->GetController("c1") : nullptr;
    return c != nullptr ? c->selected_index() : -1;
  }

  static int ScreenPage() { return Page({"n10"}); }
  static int BoxPage() { return Page({"n10", "n10"}); }
  static bool BoxShown() { return ScreenPage() == 1; }
  // "OK" or "YesNo" while a box is shown, "" otherwise.
  static std::string BoxKind() {
    if (!BoxShown()) return "";
    return BoxPage() == 1 ? "OK" : "YesNo";
  }
  static std::string BoxText() { return Text({"n10", "n10", "n17"}); }
  static std::string StatusText() { return Text({"n10", "n6"}); }
  static std::string VersionLabel() { return Text({"n10", "n32_Ver"}); }

  static void Click(Path path) {
    auto object = At(path);
    ASSERT_NE(object, nullptr);
    uikit::UiEvent click;
    click.type = std::string(uikit::kEventClick);
    click.target = object;
    object->Dispatch(click);
  }
  static void ClickYes() { Click({"n10", "n10", "n16"}); }
  static void ClickNo() { Click({"n10", "n10", "n15"}); }
  static void ClickOk() { Click({"n10", "n10", "n18"}); }
};

}  // namespace hearth::testing
