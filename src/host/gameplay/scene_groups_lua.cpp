/*
 * Registers the scrolling layers and their tile type with Lua. The two group classes share no base
 * of their own, so a template adds the controls they have in common, and each then adds its own
 * fields. Scripts steer a layer through its current speed, which Update reads each frame.
 */
#include <vector>

#include "engine/scene_object.h"
#include "host/gameplay/gameplay_lua.h"
#include "host/gameplay/scene_groups.h"
#include "lua/class.h"

namespace hearth {

namespace {
// Works for a class that has members of these names. SetSpeeds multiplies the base speed, not the
// current one, so repeated calls do not build up: base 4 with 1.5 gives 6 each time.
template <class C>
void AddSceneGroupControls(lua::Class<C>& cls) {
  cls.Method("SetSpeeds", &C::SetSpeeds, {"multiple"}, "current speed := base speed x multiple")
      .Method("Stop", &C::Stop, "current speed := 0")
      .Method("Play", &C::Play, "current speed := base speed")
      .Field("m_speeds", &C::m_speeds, "the layer's base speed")
      .Field("m_curspeeds", &C::m_curspeeds, "the current speed; it scrolls only while above 0")
      .Field("translate", &C::translate, "the last step");
}
}  // namespace

void RegisterSceneGroupScripts(lua::State& state, engine::Engine&) {
  lua::Class<SceneNode>(state, "SceneNode", "A tile of a BGSceneGroup, with its width and gap")
      .Base<engine::Behaviour>()
      .Field("Width", &SceneNode::_width, "the tile's width")
      .Field("Offset", &SceneNode::_offset, "the gap after the tile");
  // Kept in a variable so that the shared controls can be added between the base and the class's
  // own fields.
  auto manager = lua::Class<SceneGroupMgr>(
      state, "SceneGroupMgr",
      "Scrolls its children left at a fixed spacing, or one wide background, endlessly");
  manager.Base<engine::Behaviour>();
  AddSceneGroupControls(manager);
  manager.Field("m_spacing", &SceneGroupMgr::m_spacing, "distance between neighbouring tiles")
      .Property(
          "tiles",
          [](const SceneGroupMgr& m) {
            // The getter cannot prune the const component, so it skips destroyed tiles itself; the
            // row drops them at its next update. With a background in use and no tiles, the list
            // is empty.
            std::vector<engine::Transform*> out;
            for (const auto& tile : m.tiles) {
              if (engine::Transform* t = tile.Get()) out.push_back(t);
            }
            return out;
          },
          "the tiles from left to right")
      .Field("backgroud", &SceneGroupMgr::backgroud, "the single background, or nil")
      .Field("mul", &SceneGroupMgr::mul, "factor on the background's width (1)")
      .Field("backgroundSize", &SceneGroupMgr::backgroundSize, "the background's width")
      .Field("groundOffset", &SceneGroupMgr::groundOffset, "the jump back")
      .Field("dir", &SceneGroupMgr::dir, "the direction of the background's motion");
  auto group = lua::Class<BGSceneGroup>(state, "BGSceneGroup",
                                        "Scrolls a row of SceneNode tiles left, endlessly");
  group.Base<engine::Behaviour>();
  AddSceneGroupControls(group);
  group.Field("isAdjustPos", &BGSceneGroup::isAdjustPos, "lays the tiles end to end at start")
      .Property(
          "tiles",
          [](const BGSceneGroup& g) {
            // Hands out the SceneNode components, so a script can read each tile's Width and
            // Offset directly.
            std::vector<SceneNode*> out;
            for (const auto& tile : g.tiles) {
              if (SceneNode* t = tile.Get()) out.push_back(t);
            }
            return out;
          },
          "the tiles from left to right");
}

}  // namespace hearth
