/*
 * Turns changes in the scene's behaviours into story lines by comparing each frame with what was
 * remembered from earlier ones. AfterFrame stores the frame number that stamps the lines, then
 * runs the three watches. Each watch first drops records whose handle has gone null, then searches
 * the scene and adds a line only on a change of state.
 */
#include "player/gameplay_watcher.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/scene.h"
#include "engine/transform.h"
#include "host/gameplay/camera_controllers.h"
#include "host/gameplay/joystick_main.h"
#include "host/gameplay/scene_groups.h"
#include "player/run_story.h"

namespace hearth::player {

namespace {
// Finds the record whose handle field matches the object, or appends a blank one. The pointer goes
// into the vector, so the next append may invalidate it; callers use it only within one loop pass.
template <class T, class Seen>
Seen* GameplayWatchOf(std::vector<Seen>& seen, engine::Handle<T> Seen::*field, T& object) {
  const engine::Handle<T> handle(&object);
  auto it =
      std::find_if(seen.begin(), seen.end(), [&](const Seen& s) { return s.*field == handle; });
  if (it != seen.end()) return &*it;
  seen.push_back({});
  seen.back().*field = handle;
  return &seen.back();
}

// Rounds to nearest with halves away from zero: 89.5 gives 90 and -89.5 gives -90.
int GameplayWatchDegrees(float degrees) {
  return static_cast<int>(std::lround(degrees));
}

std::string GameplayWatchName(const engine::Transform* tile) {
  return tile != nullptr ? tile->scene_object().name() : std::string();
}
}  // namespace

std::string GameplayWatcher::SceneOf(const engine::SceneObject& object) {
  return object.scene() != nullptr ? object.scene()->name() : std::string("the world");
}

void GameplayWatcher::AfterFrame(std::int64_t frame) {
  frame_ = frame;
  WatchJoysticks();
  WatchGyroscopes();
  WatchRows();
}

void GameplayWatcher::WatchJoysticks() {
  std::erase_if(steered_, [](const Steered& s) { return s.mover.IsNull(); });
  for (JoystickMain* mover : engine_.FindObjectsOfType<JoystickMain>()) {
    Steered& seen = *GameplayWatchOf(steered_, &Steered::mover, *mover);
    const engine::Vector3 at = mover->transform().position();
    // Both tests compare against the previous frame's flag, so seen.moving may only be updated
    // after them. The start point is the position after the first frame seen moving, and the
    // distance is a straight line: a walk out and back to that point reads 0.0 m.
    if (mover->ismove && !seen.moving) seen.from = at;
    if (!mover->ismove && seen.moving) {
      story_.Add(frame_, fmt::format("{}'s {} walked {:.1f} m, steered by a joystick, and faces {} "
                                     "degrees",
                                     SceneOf(mover->scene_object()), mover->scene_object().name(),
                                     glm::distance(seen.from, at),
                                     GameplayWatchDegrees(mover->transform().eulerAngles().y)));
    }
    seen.moving = mover->ismove;
  }
}

void GameplayWatcher::WatchGyroscopes() {
  std::erase_if(tilted_, [](const Tilted& t) { return t.gyro.IsNull(); });
  for (CameraGyro* gyro : engine_.FindObjectsOfType<CameraGyro>()) {
    Tilted& seen = *GameplayWatchOf(tilted_, &Tilted::gyro, *gyro);
    // Only an input of exactly zero on both x and y counts as resting; z is not looked at.
    const bool turning = gyro->m_gyro_input.x != 0 || gyro->m_gyro_input.y != 0;
    if (seen.turning && !turning) {
      // The tilt is measured from the rig's initial angles: a pitch of 12.6 from an initial 10 is
      // reported as +3.
      const engine::Vector3 by = gyro->m_cur_euler - gyro->m_camera_init_euler;
      story_.Add(frame_, fmt::format("{}'s {} tilted by the gyroscope: pitch {:+d}, yaw {:+d} "
                                     "degrees",
                                     SceneOf(gyro->scene_object()), gyro->scene_object().name(),
                                     GameplayWatchDegrees(by.x), GameplayWatchDegrees(by.y)));
    }
    seen.turning = turning;
  }
}

template <class Group>
void GameplayWatcher::WatchRowsOf() {
  for (Group* group : engine_.FindObjectsOfType<Group>()) {
    // A row needs two tiles because the name of the one behind is read at size - 2 below.
    if (group->tiles.size() < 2 || !group->started()) continue;
    const engine::Handle<engine::Behaviour> handle(group);
    auto first = [&]() -> std::string {
      // The two group types keep different tile types, so the branch must be chosen at compile
      // time. A null tile yields an empty name.
      if constexpr (std::is_same_v<Group, BGSceneGroup>) {
        const SceneNode* tile = group->tiles.front().Get();
        return tile != nullptr ? tile->scene_object().name() : std::string();
      } else {
        return GameplayWatchName(group->tiles.front().Get());
      }
    };
    auto it =
        std::find_if(rows_.begin(), rows_.end(), [&](const Row& r) { return r.group == handle; });
    if (it == rows_.end()) {
      // The first sighting only records the leading tile; there is nothing to compare it with yet.
      rows_.push_back({handle, first()});
      continue;
    }
    // An empty name means the row was already reported, or its first tile had no name to report
    // when recorded.
    if (it->first.empty() || it->first == first()) continue;
    // Once the leading tile has moved to the end, its new neighbour is the last but one: A, B, C
    // becomes B, C, A, and index 3 - 2 = 1 gives C.
    std::string behind;
    if constexpr (std::is_same_v<Group, BGSceneGroup>) {
      const SceneNode* tile = group->tiles[group->tiles.size() - 2].Get();
      behind = tile != nullptr ? tile->scene_object().name() : std::string();
    } else {
      behind = GameplayWatchName(group->tiles[group->tiles.size() - 2].Get());
    }
    story_.Add(frame_, fmt::format("{}'s {} scroll: {} went round behind {}",
                                   SceneOf(group->scene_object()), group->scene_object().name(),
                                   it->first, behind));
    it->first.clear();  // once per row: the story does not grow with the scrolling
  }
}

void GameplayWatcher::WatchRows() {
  std::erase_if(rows_, [](const Row& r) { return r.group.IsNull(); });
  WatchRowsOf<SceneGroupMgr>();
  WatchRowsOf<BGSceneGroup>();
}

}  // namespace hearth::player
