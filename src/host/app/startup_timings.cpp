/*
 * Keeps one total per named part for each engine: times of 2 ms and 3 ms under one name give a
 * single 5 ms entry.
 */
#include "host/app/startup_timings.h"

#include <algorithm>

#include "engine/engine.h"

namespace hearth {

StartupTimings& StartupTimings::Of(engine::Engine& engine) {
  return engine.Context<StartupTimings>();
}

void StartupTimings::Add(std::string_view part, Clock::duration took) {
  auto it = std::find_if(parts_.begin(), parts_.end(),
                         [part](const auto& entry) { return entry.first == part; });
  if (it == parts_.end()) {
    // Copies the name, because the view may not outlive the call.
    parts_.emplace_back(std::string(part), took);
  } else {
    it->second += took;
  }
}

}  // namespace hearth
