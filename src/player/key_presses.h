#pragma once
// The keys a headless run presses for the player ("Escape@2.5": the escape key, 2.5 seconds
// after the main script started), so a scripted session can meet the escape key the way a game
// on a device does: key down for one frame through the engine's input, then up. Also the text it
// types ("return 1+1@3": the text of one frame's typing, for text lines such as the debugger's
// console). Owns the lists.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/error.h"
#include "engine/input.h"

namespace hearth::engine {
class Engine;
}

namespace hearth::player {

class RunStory;

// A malformed press; the message names it.
class KeyPressError : public Error {
 public:
  using Error::Error;
};

class KeyPresses {
 public:
  // Throws KeyPressError for an entry that is not KEY@SECONDS with a known key, or a typed one
  // that is not TEXT@SECONDS.
  explicit KeyPresses(const std::vector<std::string>& entries,
                      const std::vector<std::string>& typed = {});

  // Once per frame; `main_started`: the main script has run (presses count from then on).
  void AfterFrame(engine::Engine& engine, bool main_started, std::int64_t frame, RunStory& story);
  std::size_t pending() const { return presses_.size() - next_; }

 private:
  struct Press {
    engine::KeyCode key;
    std::string name;
    double seconds = 0;
    std::string text;  // typed text in place of a key when not empty
  };
  std::vector<Press> presses_;  // by time
  std::size_t next_ = 0;
  double started_at_ = -1;  // realtimeSinceStartup when the main script was first seen running
  std::vector<engine::KeyCode> held_;
};

}  // namespace hearth::player
