/*
 * Scrolls endless background layers to the left, either as a row of tiles or as one wide object.
 * Start resolves the designers' paths and lays out the row; Update then moves the layer and sends
 * whatever has left on the left side back to the right. SceneGroupMgr chooses between row and
 * background by whether its tile list is empty, while BGSceneGroup handles tiles of differing
 * widths. Both drop destroyed tiles before using a row.
 */
#include "host/gameplay/scene_groups.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/physics/collider.h"
#include "engine/scene_object.h"
#include "host/gameplay/object_path.h"

namespace hearth {

namespace {
// Moves along the transform's own axes, as a tile's "forward" is its own.
void SceneGroupTranslateSelf(engine::Transform& t, engine::Vector3 delta) {
  // localPosition is measured in the parent's axes, so the step is first turned by the tile's own
  // rotation.
  t.set_localPosition(t.localPosition() + t.localRotation() * delta);
}
}  // namespace

// Looks for a box, then a sphere, then a capsule, and measures the first one found. Scale is taken
// as absolute, so a mirrored object still has a positive width.
float GameplayColliderWidth(const engine::SceneObject& object) {
  const engine::Vector3 scale = glm::abs(object.transform().lossyScale());
  if (auto* box = object.GetComponent<engine::BoxCollider>()) return box->size().x * scale.x;
  if (auto* sphere = object.GetComponent<engine::SphereCollider>()) {
    return 2 * sphere->radius() * std::max({scale.x, scale.y, scale.z});
  }
  if (auto* capsule = object.GetComponent<engine::CapsuleCollider>()) {
    const float radius = capsule->radius() * std::max({scale.x, scale.y, scale.z});
    // Direction 0 lays the capsule along x, where its length counts: height 4 and radius 0.5 at
    // scale 1 give 4, against 1 for the other directions. The max keeps a short capsule at least
    // as wide as its caps.
    return capsule->direction() == 0 ? std::max(capsule->height() * scale.x, 2 * radius)
                                     : 2 * radius;
  }
  return 0;
}

// --- SceneGroupMgr

void SceneGroupMgr::Start() {
  // A handle that is already set wins over the path. If the path finds nothing, Start warns and
  // falls through to the row of children.
  if (!backgroudPath.empty() && backgroud.IsNull()) {
    if (engine::SceneObject* found = FindGameplayObject(scene_object(), backgroudPath)) {
      backgroud = engine::Handle<engine::Transform>(&found->transform());
    } else {
      engine().log().Warning("SceneGroupMgr on '{}': no background object '{}'",
                             scene_object().name(), backgroudPath);
    }
  }
  if (engine::Transform* background = backgroud.Get()) {
    backgroundSize = GameplayColliderWidth(background->scene_object()) * mul;
    if (backgroundSize <= 0) {
      engine().log().Warning("SceneGroupMgr on '{}': the background '{}' has no collider width",
                             scene_object().name(), background->scene_object().name());
    }
    // The jump equals the width used as the threshold in ScrollBackground, so the two must change
    // together.
    groundOffset = {backgroundSize, 0, 0};
    dir = {-1, 0, 0};
  } else {
    tiles.clear();
    for (engine::Transform* c : transform().children()) tiles.emplace_back(c);
    LayOut();
  }
  // This layer moves as soon as it starts, unlike BGSceneGroup, which waits for Play or SetSpeeds.
  m_curspeeds = m_speeds;
}

// The first tile is the anchor: the others take their x from the neighbour on the left and keep
// their own y and z. With spacing 10 and the first at -3, the next ones stand at 7 and 17.
void SceneGroupMgr::LayOut() {
  std::erase_if(tiles, [](const auto& tile) { return tile.IsNull(); });
  for (std::size_t i = 1; i < tiles.size(); ++i) {
    const engine::Vector3 previous = tiles[i - 1]->localPosition();
    const engine::Vector3 own = tiles[i]->localPosition();
    tiles[i]->set_localPosition({previous.x + m_spacing, own.y, own.z});
  }
}

void SceneGroupMgr::Update() {
  // Written as a negated comparison so that a NaN speed stops the layer too.
  if (!(m_curspeeds > 0)) return;
  const float dt = engine().time().deltaTime();
  std::erase_if(tiles, [](const auto& tile) { return tile.IsNull(); });
  if (tiles.size() > 1) {
    ScrollTiles(dt);
  } else if (tiles.empty() && !backgroud.IsNull()) {
    ScrollBackground(dt);
  }
}

void SceneGroupMgr::ScrollTiles(float dt) {
  // Whole thousandths per frame, so the row never drifts by rounding.
  const float n = std::trunc(m_curspeeds * dt * 1000);
  // Kept in thousandths, not units: speed 3 over 0.0167 s gives 50.1, cut to 50, so translate.x is
  // -50 while the tile moves by 0.05.
  translate = {-n, 0, 0};
  child = tiles.front();
  SceneGroupTranslateSelf(*child, {-n / 1000, 0, 0});
  // Only the front tile is moved directly. Once it is past the spacing it goes to the back of the
  // list, and LayOut then places it by its new neighbour.
  if (child->localPosition().x < -m_spacing) {
    tiles.erase(tiles.begin());
    tiles.push_back(child);
  }
  LayOut();
}

void SceneGroupMgr::ScrollBackground(float dt) {
  SceneGroupTranslateSelf(transform(), dir * (dt * m_curspeeds));
  // Adding the width instead of resetting to zero keeps the overshoot: with width 20, a position
  // of -20.1 becomes -0.1.
  if (transform().position().x <= -backgroundSize) {
    transform().set_position(transform().position() + groundOffset);
  }
}

// --- BGSceneGroup

std::vector<SceneNode*> BGSceneGroup::LiveTiles() {
  std::erase_if(tiles, [](const auto& tile) { return tile.IsNull(); });
  std::vector<SceneNode*> live;
  for (const auto& tile : tiles) live.push_back(tile.Get());
  return live;
}

void BGSceneGroup::Start() {
  for (const std::string& path : tilePaths) {
    engine::SceneObject* found = FindGameplayObject(scene_object(), path);
    SceneNode* node = found != nullptr ? found->GetComponent<SceneNode>() : nullptr;
    if (node == nullptr) {
      engine().log().Warning("BGSceneGroup on '{}': no SceneNode at '{}'", scene_object().name(),
                             path);
      continue;
    }
    tiles.emplace_back(node);
  }
  // The paths are used up here; from now on the row is known by its handles alone.
  tilePaths.clear();
  const std::vector<SceneNode*> row = LiveTiles();
  if (isAdjustPos && !row.empty()) {
    float x = row.front()->transform().localPosition().x;
    for (SceneNode* tile : row) {
      engine::Transform& t = tile->transform();
      t.set_localPosition({x, t.localPosition().y, 0});
      // A tile 10 wide with an offset of 2 puts the next one 12 further right.
      x += tile->_width + tile->_offset;
    }
  }
  m_curspeeds = 0;
}

void BGSceneGroup::Update() {
  if (!(m_curspeeds > 0)) return;
  const std::vector<SceneNode*> row = LiveTiles();
  if (row.size() <= 1) return;
  translate = engine::Vector3(-1, 0, 0) * (m_curspeeds * engine().time().deltaTime());
  for (SceneNode* tile : row) SceneGroupTranslateSelf(tile->transform(), translate);
  SceneNode* first = row.front();
  if (first->transform().localPosition().x < -first->_width) {
    const SceneNode* last = row.back();
    // The place is worked out after the whole row has moved, so the gap stays exact: a last tile
    // at 19.9 with width 10 and offset 2 gives 31.9.
    const float x = last->transform().localPosition().x + last->_width + last->_offset;
    tiles.erase(tiles.begin());
    tiles.emplace_back(first);
    // The row's height is the group's own, not the tile's.
    first->transform().set_localPosition({x, transform().localPosition().y, 0});
  }
}

}  // namespace hearth
