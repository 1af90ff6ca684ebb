#pragma once
// What happened in a run, as short lines for people, in order: procedures entered, boxes shown
// and how they were answered, bytes downloaded, windows opened and closed, the end. Owns the
// lines; the player and its watchers add to it.
#include <cstdint>
#include <string>
#include <vector>

namespace hearth::player {

class RunStory {
 public:
  struct Line {
    std::int64_t frame = 0;
    std::string text;
  };

  void Add(std::int64_t frame, std::string text);
  const std::vector<Line>& lines() const { return lines_; }
  // True when some line contains `fragment`.
  bool Mentions(const std::string& fragment) const;
  // "story:" and one indented line per event with its frame.
  std::string Text() const;

 private:
  std::vector<Line> lines_;
};

}  // namespace hearth::player
