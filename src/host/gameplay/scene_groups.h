#pragma once
// Endless side-scrolling background layers. SceneGroupMgr scrolls its children left at a fixed
// spacing in whole thousandths of a unit per frame, moving the tile that passed -m_spacing to
// the right end; with `backgroud` set it instead scrolls its own object and jumps it back by the
// background's collider width. BGSceneGroup scrolls a list of SceneNode tiles of their own
// widths and gaps. Both scroll only while their current speed is above 0; tiles are held by
// handle, so a destroyed tile simply leaves its row.
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/transform.h"
#include "engine/types.h"

namespace hearth {

class SceneNode : public engine::Behaviour {
 public:
  explicit SceneNode(engine::SceneObject& owner) : Behaviour(owner) {}
  float _width = 0;
  float _offset = 0;  // the gap after the tile
};

class SceneGroupMgr : public engine::Behaviour {
 public:
  explicit SceneGroupMgr(engine::SceneObject& owner) : Behaviour(owner) {}

  float m_spacing = 0;
  float m_speeds = 0;
  float m_curspeeds = 0;
  std::vector<engine::Handle<engine::Transform>> tiles;
  engine::Handle<engine::Transform> child;
  engine::Vector3 translate{0};
  engine::Handle<engine::Transform> backgroud;  // spelled as designers know it
  std::string backgroudPath;                    // the template's name for it, found at Start
  float mul = 1;
  float backgroundSize = 0;
  engine::Vector3 groundOffset{0};
  engine::Vector3 dir{0};

  void SetSpeeds(float multiple) { m_curspeeds = m_speeds * multiple; }
  void Stop() { m_curspeeds = 0; }
  void Play() { m_curspeeds = m_speeds; }

  void Start() override;
  void Update() override;

 private:
  void LayOut();
  void ScrollTiles(float dt);
  void ScrollBackground(float dt);
};

class BGSceneGroup : public engine::Behaviour {
 public:
  explicit BGSceneGroup(engine::SceneObject& owner) : Behaviour(owner) {}

  std::vector<engine::Handle<SceneNode>> tiles;
  std::vector<std::string> tilePaths;  // the template's names for them, found at Start
  float m_speeds = 0;
  float m_curspeeds = 0;
  bool isAdjustPos = false;
  engine::Vector3 translate{0};

  void SetSpeeds(float multiple) { m_curspeeds = m_speeds * multiple; }
  void Stop() { m_curspeeds = 0; }
  void Play() { m_curspeeds = m_speeds; }

  void Start() override;
  void Update() override;

 private:
  std::vector<SceneNode*> LiveTiles();
};

// The x extent of the object's collider in world units (box, sphere or capsule); 0 without one.
float GameplayColliderWidth(const engine::SceneObject& object);

}  // namespace hearth
