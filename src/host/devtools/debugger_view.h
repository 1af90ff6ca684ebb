#pragma once
// The debugger window as toolkit objects on the stage's root, over every game window (the top
// sorting order): a panel with the tab buttons and a close button, the console's level filter
// buttons and its input line, and rows of text (with an optional bar behind each, for the
// profile). The view shows what it is given and reports clicks; the component decides what.
// Owns its objects while open; closing removes them from the root.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "uikit/point.h"

namespace hearth::uikit {
class UiButton;
class UiComponent;
class UiGraph;
class UiRoot;
class UiTextField;
}  // namespace hearth::uikit

namespace hearth::devtools {

struct DebuggerRow {
  std::string text;
  std::uint32_t color = 0xD8DCE0FF;  // RGBA
  float bar = -1;                    // 0..1 of the bar's full width; below 0 no bar
};

class DebuggerView {
 public:
  static constexpr const char* kPanelName = "[Debugger]";
  static constexpr int kSortingOrder = 1 << 21;  // above the frame-rate labels
  static constexpr int kTabCount = 4;
  static constexpr int kFilterCount = 4;
  static constexpr float kRowHeight = 20;
  static constexpr int kTextSize = 15;

  struct Callbacks {
    std::function<void(int tab)> tab;
    std::function<void(int level)> filter;
    std::function<void()> clear;
    std::function<void()> close;
    // A finger dragged over the panel by this many rows (down: positive, towards older lines).
    std::function<void(int rows)> scroll;
  };

  DebuggerView(std::array<std::string, kTabCount> tab_titles, Callbacks callbacks);
  ~DebuggerView();
  DebuggerView(const DebuggerView&) = delete;
  DebuggerView& operator=(const DebuggerView&) = delete;

  bool open() const { return panel_ != nullptr; }
  // Builds the objects (once) and places them on `root`, fitted to its size.
  void Open(uikit::UiRoot& root);
  void Close();
  // Fits the panel to the root again when the root changed size; true when it did.
  bool Fit();

  // The tab shown; the console tab has the filter row and the input line.
  void ShowTab(int tab);
  void SetFilters(const std::array<std::string, kFilterCount>& titles,
                  const std::array<bool, kFilterCount>& shown);
  // The rows from the top of the content area; those beyond its capacity are not shown.
  void SetRows(const std::vector<DebuggerRow>& rows);
  void SetInput(const std::string& line);
  // How many rows the content area shows now.
  int row_capacity() const { return static_cast<int>(rows_.size()); }

  std::shared_ptr<uikit::UiComponent> panel() const { return panel_; }

 private:
  void Build();
  void Layout();
  void MakeRows(int count);
  std::shared_ptr<uikit::UiButton> MakeButton(const std::string& name, const std::string& title,
                                              std::function<void()> on_click);

  struct Row {
    std::shared_ptr<uikit::UiGraph> bar;
    std::shared_ptr<uikit::UiTextField> text;
  };

  std::array<std::string, kTabCount> tab_titles_;
  Callbacks callbacks_;
  int tab_ = 0;
  uikit::Point fitted_{};
  float drag_y_ = 0;  // where the drag over the panel was when it last scrolled a row
  std::shared_ptr<uikit::UiComponent> panel_;
  std::shared_ptr<uikit::UiGraph> background_;
  std::array<std::shared_ptr<uikit::UiButton>, kTabCount> tabs_;
  std::shared_ptr<uikit::UiButton> close_;
  std::array<std::shared_ptr<uikit::UiButton>, kFilterCount> filters_;
  std::shared_ptr<uikit::UiButton> clear_;
  std::shared_ptr<uikit::UiComponent> area_;
  std::vector<Row> rows_;
  std::shared_ptr<uikit::UiGraph> input_back_;
  std::shared_ptr<uikit::UiTextField> input_;
};

}  // namespace hearth::devtools
