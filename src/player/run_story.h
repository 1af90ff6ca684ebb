#pragma once
// What happened in a run, as short lines for people, in order: procedures entered, boxes shown
// and how they were answered, bytes downloaded, windows opened and closed, the end. Owns the
// lines; the player and its watchers add to it. A run that goes on for hours (frames 0, a soak)
// keeps its first and its last lines only, so the story does not grow with the run; the lines
// between are counted.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace hearth::engine {
class Recording;
}

namespace hearth::player {

class RunStory {
 public:
  struct Line {
    std::int64_t frame = 0;
    std::string text;
  };

  static constexpr std::size_t kKeptFirst = 500;
  static constexpr std::size_t kKeptLast = 500;

  void Add(std::int64_t frame, std::string text);
  // Lines from now on are recorded, or in a replay checked against the recording's (nullptr:
  // neither). Lines added with Note are neither (what a replay says about itself).
  void set_recording(engine::Recording* recording) { recording_ = recording; }
  void Note(std::int64_t frame, std::string text);
  // The kept lines: the first kKeptFirst, then the last kKeptLast.
  const std::vector<Line>& lines() const { return lines_; }
  // Lines added between the kept ones and not kept.
  std::size_t left_out() const { return left_out_; }
  // True when some line contains `fragment`.
  bool Mentions(const std::string& fragment) const;
  // "story:" and one indented line per event with its frame.
  std::string Text() const;

 private:
  std::vector<Line> lines_;
  std::size_t left_out_ = 0;
  engine::Recording* recording_ = nullptr;
};

}  // namespace hearth::player
