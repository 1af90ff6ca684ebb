#pragma once
// A named, timed effect of a component. Headless, it only keeps time: Play starts it, Advance
// moves it on, and it completes (calling the play's callback) when its duration has passed or
// when it is stopped with completion.
#include <functional>
#include <memory>
#include <string>

namespace hearth::uikit {

class UiTransition : public std::enable_shared_from_this<UiTransition> {
 public:
  using CompleteCallback = std::function<void()>;

  UiTransition(std::string name, float duration);

  const std::string& name() const { return name_; }
  float duration() const { return duration_; }
  bool playing() const { return playing_; }
  float elapsed() const { return elapsed_; }
  // Restarts from the beginning; a play still running is stopped without its callback.
  void Play(CompleteCallback on_complete = {});
  // With complete, the callback of the current play runs; otherwise it is dropped.
  void Stop(bool complete = true);
  void Advance(float seconds);

 private:
  void Finish();

  std::string name_;
  float duration_;
  float elapsed_ = 0;
  bool playing_ = false;
  CompleteCallback on_complete_;
};

}  // namespace hearth::uikit
