/*
 * Turns the key presses and typed texts given to a headless run into timed engine input. The
 * constructor parses both kinds into one list sorted by time; AfterFrame, called once per frame,
 * injects the entries that have come due and moves next_ past them. A key put down stays in held_
 * until the following call lets it up.
 */
#include "player/key_presses.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "player/run_story.h"

namespace hearth::player {

namespace {
// SECONDS of an entry, or a negative number when it is none.
double KeyPressSeconds(const std::string& text) {
  try {
    std::size_t used = 0;
    const double seconds = std::stod(text, &used);
    if (used == text.size() && std::isfinite(seconds) && seconds >= 0) return seconds;
  } catch (...) {
  }
  return -1;
}
}  // namespace

KeyPresses::KeyPresses(const std::vector<std::string>& entries,
                       const std::vector<std::string>& typed) {
  for (const std::string& entry : typed) {
    // The last '@' splits the entry, so the text may hold one itself: a@b@3 types a@b at second 3.
    const std::size_t at = entry.rfind('@');
    const double seconds = at == std::string::npos ? -1 : KeyPressSeconds(entry.substr(at + 1));
    if (at == 0 || seconds < 0)
      throw KeyPressError("--type expects TEXT@SECONDS (return 1+1@2.5), got '{}'", entry);
    presses_.push_back({engine::KeyCode::None, "typing", seconds, entry.substr(0, at)});
  }
  for (const std::string& entry : entries) {
    const std::size_t at = entry.find('@');
    if (at == std::string::npos || at == 0)
      throw KeyPressError("--press expects KEY@SECONDS (Escape@2.5), got '{}'", entry);
    const std::string name = entry.substr(0, at);
    const auto key = engine::KeyCodeFromName(name);
    if (!key) throw KeyPressError("--press: no key named '{}'", name);
    double seconds = 0;
    try {
      std::size_t used = 0;
      seconds = std::stod(entry.substr(at + 1), &used);
      if (used != entry.size() - at - 1 || !std::isfinite(seconds) || seconds < 0) throw 0;
    } catch (...) {
      throw KeyPressError("--press expects KEY@SECONDS (Escape@2.5), got '{}'", entry);
    }
    presses_.push_back({*key, name, seconds, {}});
  }
  // Stable, so at equal times typed text, which was read first, goes in before a key: x@3 precedes
  // Return@3.
  std::stable_sort(presses_.begin(), presses_.end(),
                   [](const Press& a, const Press& b) { return a.seconds < b.seconds; });
}

void KeyPresses::AfterFrame(engine::Engine& engine, bool main_started, std::int64_t frame,
                            RunStory& story) {
  // A key pressed last frame goes up in the next.
  for (engine::KeyCode key : held_) engine.input().InjectKey(key, false);
  held_.clear();
  if (!main_started || next_ == presses_.size()) return;
  const double now = engine.time().realtimeSinceStartup();
  if (started_at_ < 0) started_at_ = now;
  while (next_ < presses_.size() && now - started_at_ >= presses_[next_].seconds) {
    const Press& press = presses_[next_++];
    if (!press.text.empty()) {
      engine.input().InjectText(press.text);
      story.Add(frame + 1, "text typed (headless input): " + press.text);
      continue;
    }
    engine.input().InjectKey(press.key, true);
    held_.push_back(press.key);
    story.Add(frame + 1, "key " + press.name + " pressed (headless input)");
  }
}

}  // namespace hearth::player
