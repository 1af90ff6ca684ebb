/*
 * Answers the loading screen's message box, looking for one after every frame. FindBox reads the
 * box and keeps a handle to its dialog, ButtonFor applies the policy, and Press finds the button
 * through that handle, so FindBox must succeed before Press. Touch plays a real press through the
 * UI root, with a directly dispatched click as the fallback. A question the policy leaves open
 * ends the run instead.
 */
#include "player/headless_answerer.h"

#include <initializer_list>
#include <string_view>

#include "engine/engine.h"
#include "host/ui/loading_ui_logic.h"
#include "player/run_story.h"
#include "uikit/stage.h"
#include "uikit/ui_component.h"
#include "uikit/ui_event.h"
#include "uikit/ui_root.h"
#include "uikit/ui_text_field.h"

namespace hearth::player {

namespace {
// The loading screen's box, as its package lays it out.
constexpr const char* kFrame = "n10";
// The same name as the frame, one level deeper: FindBox looks up this child inside the frame.
constexpr const char* kDialog = "n10";
constexpr const char* kText = "n17";
constexpr const char* kYes = "n16";
constexpr const char* kNo = "n15";
constexpr const char* kOk = "n18";
constexpr const char* kController = "c1";
constexpr int kBoxPage = 1;    // of the frame: the box is up
constexpr int kYesNoPage = 0;  // of the dialog: a question
constexpr const char* kOkPolicy = "ok";
constexpr const char* kYesPolicy = "yes";

// A null object or one that is not a component gives null, so lookups can be chained without a
// check at each step.
std::shared_ptr<uikit::UiObject> ChildOf(const std::shared_ptr<uikit::UiObject>& from,
                                         std::string_view name) {
  auto* component = dynamic_cast<uikit::UiComponent*>(from.get());
  return component != nullptr ? component->GetChild(name).get() : nullptr;
}

// Gives -1 when there is no component or controller, which matches neither page constant.
int PageOf(const std::shared_ptr<uikit::UiObject>& object) {
  auto* component = dynamic_cast<uikit::UiComponent*>(object.get());
  const uikit::UiController* c =
      component != nullptr ? component->GetController(kController) : nullptr;
  return c != nullptr ? c->selected_index() : -1;
}

// Whether `object` is `container` or lies inside it.
bool Contains(const uikit::UiObject& container, const uikit::UiObject* object) {
  // Walks up the parents, so a hit on a label inside the button counts as a hit on the button.
  for (const uikit::UiObject* up = object; up != nullptr; up = up->parent()) {
    if (up == &container) return true;
  }
  return false;
}

std::string ButtonLabel(const std::string& name) {
  if (name == kYes) return "Yes";
  if (name == kNo) return "No";
  return "OK";
}
}  // namespace

HeadlessAnswerer::HeadlessAnswerer(engine::Engine& engine, RunStory& story, std::string policy)
    : engine_(engine), story_(story), policy_(std::move(policy)) {}

uikit::UiHandle<uikit::UiObject> HeadlessAnswerer::BoxPart(const std::string& name) const {
  return uikit::UiHandle<uikit::UiObject>(ChildOf(dialog_.get(), name));
}

bool HeadlessAnswerer::FindBox(Box& box) {
  LoadingUILogic* screen = LoadingUILogic::Instance();
  if (screen == nullptr) return false;
  const auto frame = ChildOf(screen->MainWin().get(), kFrame);
  if (PageOf(frame) != kBoxPage) return false;
  const auto dialog = ChildOf(frame, kDialog);
  if (!dialog) return false;
  dialog_ = uikit::UiHandle<uikit::UiObject>(dialog);
  // Any page other than the question page, -1 included, is treated as a notice.
  box.question = PageOf(dialog) == kYesNoPage;
  auto* text = dynamic_cast<uikit::UiTextField*>(ChildOf(dialog, kText).get());
  box.text = text != nullptr ? text->text() : std::string();
  return true;
}

std::string HeadlessAnswerer::ButtonFor(const Box& box) const {
  if (!box.question) return kOk;
  // An empty name tells AfterFrame to stop the run. Any policy other than "ok" and "yes" answers
  // No.
  if (policy_ == kOkPolicy) return {};
  return policy_ == kYesPolicy ? kYes : kNo;
}

bool HeadlessAnswerer::Touch(const uikit::UiHandle<uikit::UiObject>& button) {
  auto target = button.get();
  if (!target) return false;
  uikit::UiRoot& root = uikit::Stage::Of(engine_).root();
  // The hit test works in the root's own units, while the touch calls take screen pixels, hence
  // the scale below: a centre of (300, 200) at scale 1.5 is touched at (450, 300).
  const uikit::Point centre = target->LocalToTop({target->size().x / 2, target->size().y / 2});
  // Only a touch that lands on the button (not on something above it) is a finger's press.
  if (!Contains(*target, root.HitTestAt(centre).get())) return false;
  const float scale = root.content_scale_factor();
  const uikit::Point screen{centre.x * scale, centre.y * scale};
  // Each touch takes a fresh id, from 1000 upwards, and uses it for both begin and end.
  const int id = next_touch_id_++;
  root.TouchBegin(id, screen);
  root.TouchEnd(id, screen);
  return true;
}

void HeadlessAnswerer::AfterFrame(std::int64_t frame) {
  Box box;
  if (!FindBox(box)) return;
  const std::string kind = box.question ? "question" : "notice";
  const std::string button = ButtonFor(box);
  if (button.empty()) {
    // The text is recorded before Quit so that unanswered() can tell why the run ended.
    story_.Add(frame, kind + " \"" + box.text + "\": left unanswered (answer policy ok)");
    unanswered_ = box.text;
    engine_.log().Error(
        "headless answer: a question needs Yes or No and the answer policy is \"ok\" (give "
        "--answer yes or --answer no): {}",
        box.text);
    engine_.application().Quit(kUnansweredExitCode);
    return;
  }
  // Written before the press, so the answer precedes in the story whatever the click sets off.
  story_.Add(frame, kind + " \"" + box.text + "\": answered " + ButtonLabel(button) +
                        " (headless answer)");
  if (!box.question) last_notice_ = box.text;
  // Counts answers given, not distinct boxes: a box still up after the next frame is answered and
  // counted again.
  ++boxes_answered_;
  Press(button);
}

void HeadlessAnswerer::Press(const std::string& button) {
  const auto part = BoxPart(button);
  if (Touch(part)) return;
  engine_.log().Warning(
      "headless answer: a touch would not reach the box's button; clicking it directly: {}",
      button);
  // Touch also fails when the button does not exist; the handle is then null and no click is sent.
  if (auto target = part.get()) {
    uikit::UiEvent click;
    click.type = std::string(uikit::kEventClick);
    click.target = target;
    target->Dispatch(click);
  }
}

}  // namespace hearth::player
