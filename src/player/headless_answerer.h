#pragma once
// Stands in for the player's finger on the native loading screen's message boxes in a run with
// nobody at the keys: it sees a box when the screen's box page is up, reads its text and touches
// the button the answer policy names (OK for notices; Yes or No for questions, or none under
// "ok", which ends the run). Holds the policy and the last box it met; owns nothing in the scene.
#include <cstdint>
#include <string>

#include "uikit/ui_handle.h"
#include "uikit/ui_object.h"

namespace hearth::engine {
class Engine;
}

namespace hearth::player {

class RunStory;

class HeadlessAnswerer {
 public:
  // Exit code of a run whose question nobody may answer.
  static constexpr int kUnansweredExitCode = 1;

  // `policy`: "yes", "no" or "ok".
  HeadlessAnswerer(engine::Engine& engine, RunStory& story, std::string policy);

  // Looks for a box on the loading screen and answers it; once per frame.
  void AfterFrame(std::int64_t frame);
  // The text of the last notice (OK box) answered; empty when there was none.
  const std::string& last_notice() const { return last_notice_; }
  // The text of a question left unanswered under "ok"; empty when there was none.
  const std::string& unanswered() const { return unanswered_; }
  int boxes_answered() const { return boxes_answered_; }

 private:
  struct Box {
    bool question = false;  // Yes/No, else OK
    std::string text;
  };
  bool FindBox(Box& box);
  // The button the policy answers `box` with; empty when the policy leaves it unanswered.
  std::string ButtonFor(const Box& box) const;
  // Touches the button as a finger would, at its centre through the UI root; false (and nothing
  // touched) when the touch would land elsewhere.
  bool Touch(const uikit::UiHandle<uikit::UiObject>& button);
  // Touches the box's button, or clicks it directly when a touch would miss it.
  void Press(const std::string& button);
  uikit::UiHandle<uikit::UiObject> BoxPart(const std::string& name) const;

  engine::Engine& engine_;
  RunStory& story_;
  std::string policy_;
  uikit::UiHandle<uikit::UiObject> dialog_;  // "n10"/"n10": the box itself
  std::string last_notice_;
  std::string unanswered_;
  int boxes_answered_ = 0;
  int next_touch_id_ = 1000;
};

}  // namespace hearth::player
