/*
 * Builds timelines out of track specs and answers queries about them. Each track sorts its clips
 * on construction, and the timeline then takes its length from the tracks unless one was given.
 */
#include "engine/animation/playable_asset.h"

#include <algorithm>

namespace hearth::engine {

TrackAsset::TrackAsset(std::shared_ptr<ObjectTable> table, std::string name, TrackType type,
                       std::vector<TimelineClip> clips, bool muted)
    : Object(std::move(table), std::move(name)),
      type_(type),
      clips_(std::move(clips)),
      muted_(muted) {
  // Stable, so clips with the same start keep the order they were given in.
  std::stable_sort(clips_.begin(), clips_.end(),
                   [](const TimelineClip& a, const TimelineClip& b) { return a.start < b.start; });
}

double TrackAsset::end() const {
  double end = 0;
  // The last clip to start need not end last: clips over 0 to 10 and 2 to 5 give 10.
  for (const TimelineClip& clip : clips_) end = std::max(end, clip.end());
  return end;
}

TimelineAsset::TimelineAsset(std::string name, std::vector<TrackSpec> tracks, double duration)
    : PlayableAsset(std::move(name)), table_(std::make_shared<ObjectTable>()) {
  double end = 0;
  for (TrackSpec& spec : tracks) {
    tracks_.push_back(std::make_unique<TrackAsset>(table_, std::move(spec.name), spec.type,
                                                   std::move(spec.clips), spec.muted));
    end = std::max(end, tracks_.back()->end());
  }
  // Muted tracks count towards the computed end too, and an explicit 0 stays 0.
  duration_ = duration < 0 ? end : duration;
}

std::vector<PlayableBinding> TimelineAsset::outputs() const {
  std::vector<PlayableBinding> out;
  for (const auto& track : tracks_) out.push_back({track->name(), track.get()});
  return out;
}

const TrackAsset* TimelineAsset::FindTrack(std::string_view name) const {
  for (const auto& track : tracks_) {
    if (track->name() == name) return track.get();
  }
  return nullptr;
}

}  // namespace hearth::engine
