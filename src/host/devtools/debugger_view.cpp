/*
 * Draws the debugger window as one panel of toolkit objects and reports clicks and drags through
 * callbacks, deciding nothing about their meaning itself. Open builds the panel if needed,
 * attaches it to the root and calls Fit, which leads through Layout and ShowTab to MakeRows, so
 * all sizes follow from the root's size. The rows are a pool just large enough for the area;
 * SetRows refills them rather than making new ones. Close takes the objects down but keeps the
 * chosen tab for the next Open.
 */
#include "host/devtools/debugger_view.h"

#include <algorithm>
#include <cmath>

#include "uikit/ui_button.h"
#include "uikit/ui_component.h"
#include "uikit/ui_graph.h"
#include "uikit/ui_root.h"
#include "uikit/ui_text_field.h"

namespace hearth::devtools {

namespace {
// Design units of the root.
constexpr float kDebuggerMargin = 8;
constexpr float kDebuggerTabHeight = 36;
constexpr float kDebuggerTabWidth = 160;
constexpr float kDebuggerCloseWidth = 44;
constexpr float kDebuggerFilterHeight = 30;
constexpr float kDebuggerFilterWidth = 150;
constexpr float kDebuggerClearWidth = 90;
constexpr float kDebuggerInputHeight = 32;
constexpr float kDebuggerGap = 6;
// The panel covers this part of the root's height, at least kDebuggerMinHeight.
constexpr float kDebuggerHeightShare = 0.6f;
constexpr float kDebuggerMinHeight = 320;
// The profile's bars start here, as a share of the content's width.
constexpr float kDebuggerBarStart = 0.42f;

constexpr std::uint32_t kDebuggerPanelColor = 0x14181DF8;
constexpr std::uint32_t kDebuggerButtonColor = 0x2C333CFF;
constexpr std::uint32_t kDebuggerSelectedColor = 0x3D6FB4FF;
constexpr std::uint32_t kDebuggerButtonTitle = 0xE8EAEDFF;
constexpr std::uint32_t kDebuggerOffTitle = 0x8A9099FF;
constexpr std::uint32_t kDebuggerInputColor = 0x07090CFF;
constexpr std::uint32_t kDebuggerInputText = 0x9FE3FFFF;
constexpr std::uint32_t kDebuggerBarColor = 0x3D6FB4B0;
}  // namespace

// Makes no toolkit objects; those wait for Open, so a window that is never shown builds none.
DebuggerView::DebuggerView(std::array<std::string, kTabCount> tab_titles, Callbacks callbacks)
    : tab_titles_(std::move(tab_titles)), callbacks_(std::move(callbacks)) {}

// The panel's listeners capture `this`, so they have to go before the view does.
DebuggerView::~DebuggerView() {
  Close();
}

// Adds the button to `panel_`, which must already exist, so this is called from Build only.
std::shared_ptr<uikit::UiButton> DebuggerView::MakeButton(const std::string& name,
                                                          const std::string& title,
                                                          std::function<void()> on_click) {
  auto button = std::make_shared<uikit::UiButton>();
  button->set_name(name);
  button->set_title(title);
  button->look().up_color = kDebuggerButtonColor;
  button->look().down_color = kDebuggerSelectedColor;
  button->look().title_color = kDebuggerButtonTitle;
  button->look().title_size = kTextSize + 1;
  button->OnClick([on_click = std::move(on_click)](uikit::UiEvent& event) {
    event.StopPropagation();
    on_click();
  });
  panel_->AddChild(button);
  return button;
}

// Children are added from back to front: the background first, the rows' area and the input line
// after it. The objects have no final size yet; Layout gives it to them once the root's size is
// known.
void DebuggerView::Build() {
  panel_ = std::make_shared<uikit::UiComponent>();
  panel_->set_name(kPanelName);
  panel_->set_sorting_order(kSortingOrder);
  // The panel catches the touches on it, so none reaches the game's windows below.
  panel_->set_opaque(true);
  // A drag over the panel (the rows are no targets of their own) scrolls by whole rows.
  panel_->AddListener(uikit::kEventTouchBegin,
                      [this](uikit::UiEvent& event) { drag_y_ = event.y; });
  // The cast rounds towards zero, so less than a full row in either direction does nothing yet.
  // After a drag of two and a half rows, `rows` is 2 and `drag_y_` moves on by two, leaving the
  // half row to count towards the next move. Dragging down gives positive rows.
  panel_->AddListener(uikit::kEventTouchMove, [this](uikit::UiEvent& event) {
    const int rows = static_cast<int>((event.y - drag_y_) / kRowHeight);
    if (rows == 0) return;
    drag_y_ += static_cast<float>(rows) * kRowHeight;
    if (callbacks_.scroll) callbacks_.scroll(rows);
  });
  background_ = std::make_shared<uikit::UiGraph>();
  background_->set_name("background");
  background_->set_shape(uikit::GraphShape::Rect);
  background_->set_fill_color(kDebuggerPanelColor);
  background_->set_touchable(false);
  panel_->AddChild(background_);
  // Each lambda takes its own copy of `i`, so a click reports the index its button was made with.
  for (int i = 0; i < kTabCount; ++i) {
    tabs_[static_cast<std::size_t>(i)] =
        MakeButton("tab." + tab_titles_[static_cast<std::size_t>(i)],
                   tab_titles_[static_cast<std::size_t>(i)], [this, i] {
                     if (callbacks_.tab) callbacks_.tab(i);
                   });
  }
  close_ = MakeButton("close", "X", [this] {
    if (callbacks_.close) callbacks_.close();
  });
  // The titles stay empty until SetFilters supplies them, which has to happen again after each
  // Close and Open.
  for (int i = 0; i < kFilterCount; ++i) {
    filters_[static_cast<std::size_t>(i)] =
        MakeButton("filter." + std::to_string(i), "", [this, i] {
          if (callbacks_.filter) callbacks_.filter(i);
        });
  }
  clear_ = MakeButton("clear", "Clear", [this] {
    if (callbacks_.clear) callbacks_.clear();
  });
  area_ = std::make_shared<uikit::UiComponent>();
  area_->set_name("rows");
  // Long lines are cut at the area's edge instead of running out over the panel's margin.
  area_->set_clips(true);
  area_->set_touchable(false);
  panel_->AddChild(area_);
  input_back_ = std::make_shared<uikit::UiGraph>();
  input_back_->set_name("input.background");
  input_back_->set_shape(uikit::GraphShape::Rect);
  input_back_->set_fill_color(kDebuggerInputColor);
  input_back_->set_touchable(false);
  panel_->AddChild(input_back_);
  input_ = std::make_shared<uikit::UiTextField>();
  input_->set_name("input");
  input_->set_touchable(false);
  input_->set_auto_size(uikit::TextAutoSize::Both);
  input_->format().size = kTextSize + 1;
  input_->format().color = kDebuggerInputText;
  panel_->AddChild(input_);
  // Marks the selected tab and hides what it does not use. The panel has no size of its own yet,
  // so the positions set here are replaced when Open calls Fit.
  ShowTab(tab_);
}

void DebuggerView::Open(uikit::UiRoot& root) {
  if (!panel_) Build();
  // Calling Open on a window already on this root does not add the panel twice.
  if (panel_->parent() != &root) root.AddChild(panel_);
  // Forgetting the last size makes Fit lay out again even when the root's size is the same as
  // before.
  fitted_ = {};
  Fit();
}

// Does nothing when already closed, so the destructor may follow an earlier Close. Every handle is
// dropped along with the panel, since Build tests only `panel_` and makes the whole set anew;
// `tab_` and the callbacks stay.
void DebuggerView::Close() {
  if (!panel_) return;
  // Disposing drops the buttons' listeners, which hold this view.
  panel_->Dispose();
  panel_.reset();
  background_.reset();
  tabs_ = {};
  close_.reset();
  filters_ = {};
  clear_.reset();
  area_.reset();
  rows_.clear();
  input_back_.reset();
  input_.reset();
  fitted_ = {};
}

// Returns true only when it laid the window out again. The number of rows may then have changed,
// so the caller should fill them again. With an unchanged size it costs one comparison.
bool DebuggerView::Fit() {
  if (!panel_ || panel_->parent() == nullptr) return false;
  const uikit::Point size = panel_->parent()->size();
  if (size == fitted_) return false;
  fitted_ = size;
  Layout();
  return true;
}

void DebuggerView::Layout() {
  const float width = std::max(fitted_.x, 200.0f);
  // The share of the root's height is raised to the minimum, then limited by the root itself: a
  // root 1000 high gives 600, 400 gives 320 and 250 gives 250. Below 100 the height stays at 100.
  const float height =
      std::min(std::max(fitted_.y, 100.0f),
               std::max(kDebuggerMinHeight, std::round(fitted_.y * kDebuggerHeightShare)));
  panel_->set_position({0, 0});
  panel_->set_size({width, height});
  background_->set_size({width, height});
  const float inner = width - 2 * kDebuggerMargin;
  // A row of equal buttons from the left margin, leaving `beside` for the button after them.
  const auto row = [inner](auto& buttons, float y, float widest, float beside, float height) {
    const auto count = static_cast<float>(buttons.size());
    // Four buttons in a width of 600 with 44 beside them: `inner` is 584, so each gets (584 - 44 -
    // 24) / 4 = 129. At a width of 1000 the sum gives 229 and the cap of 160 applies.
    const float each = std::min(widest, (inner - beside - count * kDebuggerGap) / count);
    for (std::size_t i = 0; i < buttons.size(); ++i) {
      buttons[i]->set_position(
          {kDebuggerMargin + static_cast<float>(i) * (each + kDebuggerGap), y});
      buttons[i]->set_size({each, height});
    }
    // Where the next button may start. In the example above it is 8 + 4 * 135 = 548, exactly where
    // the close button stands.
    return kDebuggerMargin + count * (each + kDebuggerGap);
  };
  // The returned position is not used here, because the close button keeps to the right edge even
  // when the tabs are capped. The clear button below follows its filters directly.
  row(tabs_, kDebuggerMargin, kDebuggerTabWidth, kDebuggerCloseWidth, kDebuggerTabHeight);
  close_->set_position({width - kDebuggerMargin - kDebuggerCloseWidth, kDebuggerMargin});
  close_->set_size({kDebuggerCloseWidth, kDebuggerTabHeight});
  const float filters_y = kDebuggerMargin + kDebuggerTabHeight + kDebuggerGap;
  const float clear_x =
      row(filters_, filters_y, kDebuggerFilterWidth, kDebuggerClearWidth, kDebuggerFilterHeight);
  clear_->set_position({clear_x, filters_y});
  clear_->set_size({kDebuggerClearWidth, kDebuggerFilterHeight});
  // Comes last because ShowTab reads the panel's new size to place the rows and the input line.
  ShowTab(tab_);
}

void DebuggerView::ShowTab(int tab) {
  // An index out of range goes to the nearest tab. Without a panel the choice is only remembered,
  // and Build applies it.
  tab_ = std::clamp(tab, 0, kTabCount - 1);
  if (!panel_) return;
  const bool console = tab_ == 0;
  for (int i = 0; i < kTabCount; ++i) tabs_[static_cast<std::size_t>(i)]->set_selected(i == tab_);
  for (auto& filter : filters_) filter->set_visible(console);
  clear_->set_visible(console);
  input_back_->set_visible(console);
  input_->set_visible(console);
  const float width = panel_->size().x;
  const float height = panel_->size().y;
  const float inner = width - 2 * kDebuggerMargin;
  // The other tabs take over the space of the filters and the input line. In a panel 600 high the
  // console's rows run from 86 to 554, those of another tab from 50 to 592.
  const float top = kDebuggerMargin + kDebuggerTabHeight + kDebuggerGap +
                    (console ? kDebuggerFilterHeight + kDebuggerGap : 0);
  const float bottom =
      height - kDebuggerMargin - (console ? kDebuggerInputHeight + kDebuggerGap : 0);
  area_->set_position({kDebuggerMargin, top});
  area_->set_size({inner, std::max(0.0f, bottom - top)});
  input_back_->set_position({kDebuggerMargin, height - kDebuggerMargin - kDebuggerInputHeight});
  input_back_->set_size({inner, kDebuggerInputHeight});
  input_->set_position({kDebuggerMargin + 6, height - kDebuggerMargin - kDebuggerInputHeight + 7});
  // Rounded down, so the last row is never cut in half. A tab change can alter the number of rows,
  // and new ones stay blank until SetRows.
  MakeRows(static_cast<int>(std::floor(area_->size().y / kRowHeight)));
}

// Grows and shrinks the pool at its end, so the rows that remain keep their objects, names and
// text.
void DebuggerView::MakeRows(int count) {
  count = std::max(count, 0);
  while (static_cast<int>(rows_.size()) > count) {
    // The area holds its children too, so both must be taken out of it before `pop_back` drops the
    // handles, or they would stay on the screen.
    area_->RemoveChild(*rows_.back().bar, true);
    area_->RemoveChild(*rows_.back().text, true);
    rows_.pop_back();
  }
  while (static_cast<int>(rows_.size()) < count) {
    Row row;
    row.bar = std::make_shared<uikit::UiGraph>();
    row.bar->set_shape(uikit::GraphShape::Rect);
    row.bar->set_fill_color(kDebuggerBarColor);
    row.bar->set_touchable(false);
    row.bar->set_visible(false);
    row.text = std::make_shared<uikit::UiTextField>();
    row.text->set_name("row." + std::to_string(rows_.size()));
    row.text->set_touchable(false);
    row.text->set_auto_size(uikit::TextAutoSize::Both);
    row.text->format().size = kTextSize;
    // The bar goes in before its text, so that the text is drawn over it.
    area_->AddChild(row.bar);
    area_->AddChild(row.text);
    rows_.push_back(std::move(row));
  }
  // Old rows are placed again along with the new ones, because the bars' start depends on the
  // area's width.
  const float width = area_->size().x;
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    const float y = static_cast<float>(i) * kRowHeight;
    rows_[i].text->set_position({0, y + 1});
    rows_[i].bar->set_position({width * kDebuggerBarStart, y + 3});
  }
}

// Does nothing while the window is closed. A level that is switched off loses its selected look
// and gets a dimmer title.
void DebuggerView::SetFilters(const std::array<std::string, kFilterCount>& titles,
                              const std::array<bool, kFilterCount>& shown) {
  if (!panel_) return;
  for (std::size_t i = 0; i < filters_.size(); ++i) {
    filters_[i]->set_title(titles[i]);
    filters_[i]->set_selected(shown[i]);
    filters_[i]->look().title_color = shown[i] ? kDebuggerButtonTitle : kDebuggerOffTitle;
  }
}

void DebuggerView::SetRows(const std::vector<DebuggerRow>& rows) {
  if (!panel_) return;
  const float bar_width = area_->size().x * (1 - kDebuggerBarStart);
  // Runs over the pool, not the content: rows without content are hidden, and content beyond the
  // pool is not shown. The caller picks which lines fit.
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    Row& row = rows_[i];
    if (i >= rows.size()) {
      row.text->set_visible(false);
      row.bar->set_visible(false);
      continue;
    }
    const DebuggerRow& content = rows[i];
    row.text->set_visible(true);
    // Unchanged text is not set again; the color is set each time, as the same text can return at
    // another level.
    if (row.text->text() != content.text) row.text->set_text(content.text);
    row.text->format().color = content.color;
    row.bar->set_visible(content.bar >= 0);
    if (content.bar >= 0) {
      // A negative `bar` means no bar, and 0 still shows a sliver one unit wide. In an area 500
      // wide the full bar is 290, so 0.5 gives 145; values over 1 stop at the full width.
      row.bar->set_size({std::max(1.0f, bar_width * std::min(content.bar, 1.0f)), kRowHeight - 6});
    }
  }
}

void DebuggerView::SetInput(const std::string& line) {
  // `input_` is null while the window is closed, so the line is then ignored and must be given
  // again after Open.
  if (input_ && input_->text() != line) input_->set_text(line);
}

}  // namespace hearth::devtools
