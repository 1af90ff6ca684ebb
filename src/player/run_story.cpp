/*
 * Collects a run's story lines in a bounded list and formats them as text. Add passes a line to
 * the recording, if one is set, and then stores it through Note, which does the trimming.
 */
#include "player/run_story.h"

#include <iomanip>
#include <sstream>

#include "engine/replay/recording.h"

namespace hearth::player {

namespace {
constexpr const char* kTitle = "story:\n";
constexpr int kFrameWidth = 6;
}  // namespace

void RunStory::Add(std::int64_t frame, std::string text) {
  if (recording_ != nullptr) {
    recording_->Check(engine::RecordKind::Story, {frame, text},
                      "tells \"" + text + "\" at frame " + std::to_string(frame));
  }
  Note(frame, std::move(text));
}

void RunStory::Note(std::int64_t frame, std::string text) {
  if (lines_.size() == kKeptFirst + kKeptLast) {
    // The first block stays fixed and the oldest line after it goes: at 1000 lines, the next one
    // removes index 500.
    lines_.erase(lines_.begin() + kKeptFirst);
    ++left_out_;
  }
  lines_.push_back({frame, std::move(text)});
}

bool RunStory::Mentions(const std::string& fragment) const {
  for (const Line& line : lines_) {
    if (line.text.find(fragment) != std::string::npos) return true;
  }
  return false;
}

std::string RunStory::Text() const {
  std::ostringstream out;
  out << kTitle;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    // The gap sits exactly where Note erases.
    if (i == kKeptFirst && left_out_ > 0) out << "  ... " << left_out_ << " lines left out\n";
    const Line& line = lines_[i];
    out << "  frame " << std::left << std::setw(kFrameWidth) << line.frame << line.text << "\n";
  }
  return out.str();
}

}  // namespace hearth::player
