#pragma once
// The markers designers place in a scene to lay out a map: the map's root (`MapEdit`), its six
// marker kinds (blocks, graveyards, monsters, NPCs, scene objects, teleports), the wire shapes
// they draw (`DrawGizmo`, `DrawGizmoCube`) and the navigation boxes (`NavmeshExport`). They hold
// only data for the map configuration (framework/map_edit/map_export.h) and draw into the
// engine's debug overlay when asked; nothing here runs game logic. They sit below the host so
// that the content build reads them with the same types and fields the host loads.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/result.h"
#include "engine/types.h"

namespace hearth::engine {
class ComponentFactory;
class DebugDraw;
class Engine;
}  // namespace hearth::engine

namespace hearth::framework {

// x, y, z and a fourth value a (a heading, a level: the marker kind says).
struct MarkerPositions {
  float x = 0, y = 0, z = 0, a = 0;
};
// x, y, z of a block's corner.
struct BlockPositions {
  float x = 0, y = 0, z = 0;
};
// One record type per marker kind, so that scripts see each as its marker's own.
struct GraveyardPositions : MarkerPositions {};
struct MonsterPositions : MarkerPositions {};
struct NpcPositions : MarkerPositions {};
struct SobjectPositions : MarkerPositions {};
struct TeleportPositions : MarkerPositions {};

class MapEdit final : public engine::Behaviour {
 public:
  // What a configuration table describes; Scene is the map itself.
  enum class ConfigType {
    Scene = -1,
    All = 0,
    Block = 1,
    Graveyard = 2,
    Teleport = 3,
    Monster = 4,
    Npc = 5,
    Sobject = 6
  };

  explicit MapEdit(engine::SceneObject& owner);

  std::string Config_json;
  engine::Transform* Transf() const { return &transform(); }

  // The transform of the last MapEdit created (class-level, as editor tooling reads it); empty
  // once that object is gone or after ResetStatics.
  static engine::Handle<engine::Transform> Trans;
  static void ResetStatics() { Trans = {}; }

  // The folder configuration tables are read from: the game's Assets folder (below the
  // application's data folder) + "/Game/BuildResources/Lua/config".
  static std::filesystem::path ConfigFolder(const engine::Engine& engine);
  // A custom script loader for configuration tables: the text of ConfigFolder/<fileName>.bytes
  // as UTF-8 bytes (a leading byte-order mark dropped); `fileName` becomes the file's path.
  // Nothing for a missing file; an error for a name that leaves the folder.
  static Result<std::optional<std::string>> MyLoader(const engine::Engine& engine,
                                                     std::string& fileName);
};

// Each marker keeps its own transform in Trans from its creation on.
class MapEditBlock final : public engine::Behaviour {
 public:
  using positions = BlockPositions;
  explicit MapEditBlock(engine::SceneObject& owner);
  engine::Handle<engine::Transform> Trans;
  int id = 0;
  std::string bname;
  std::vector<std::vector<float>> area_positions;  // two corners, 3 floats each
  int safe_zone = 0;
  int sound = 0;
  int priority = 0;
  std::vector<float> area_positions_one;  // 3 floats
  std::vector<float> area_positions_two;  // 3 floats
  int buffid = 0;
  int map_id = 0;
};

class MapEditGraveyard final : public engine::Behaviour {
 public:
  using positions = GraveyardPositions;
  explicit MapEditGraveyard(engine::SceneObject& owner);
  engine::Handle<engine::Transform> Trans;
  int id = 0;
  std::string gname;
  std::vector<float> graveyard_position;  // 4 floats
  float graveyard_radius = 0;
};

class MapEditMonster final : public engine::Behaviour {
 public:
  using positions = MonsterPositions;
  explicit MapEditMonster(engine::SceneObject& owner);
  engine::Handle<engine::Transform> Trans;
  int id = 0;
  int map_id = 0;
  std::string mname;
  std::vector<float> monster_position;  // 4 floats
  float monster_radius = 0;
  std::vector<int> monster_id;   // 1 int
  std::vector<int> monster_num;  // 1 int
  float patrol_radius = 0;
  float respawn_time = 0;
};

class MapEditNpc final : public engine::Behaviour {
 public:
  using positions = NpcPositions;
  explicit MapEditNpc(engine::SceneObject& owner);
  engine::Handle<engine::Transform> Trans;
  int id = 0;
  std::string nname;
  int npc_id = 0;
  int map_id = 0;
  std::vector<float> npc_position;  // 4 floats
  int attacker = 0;
  int attackable = 0;
  std::string npc_anim;
  int npc_teleportid = 0;
};

class MapEditSobject final : public engine::Behaviour {
 public:
  using positions = SobjectPositions;
  explicit MapEditSobject(engine::SceneObject& owner);
  engine::Handle<engine::Transform> Trans;
  int id = 0;
  std::string sname;
  int sobject_id = 0;
  int map_id = 0;
  std::vector<float> sobject_position;  // 4 floats
  int teleport_id = 0;
};

class MapEditTeleport final : public engine::Behaviour {
 public:
  using positions = TeleportPositions;
  explicit MapEditTeleport(engine::SceneObject& owner);
  engine::Handle<engine::Transform> Trans;
  int id = 0;
  std::string tname;
  int map_level = 0;
  std::vector<float> teleport_position;  // 4 floats
  float teleport_radius = 0;
  int max_player = 0;
  int scene_id = 0;
  std::vector<int> cost;  // 1 int
  int map_teleport = 0;
};

// A marker's wire shape: a circle of m_Radius for graveyards, teleports and monsters (in the
// object's local space), the rectangle between its first two children for blocks.
class DrawGizmo final : public engine::Behaviour {
 public:
  enum class ConfigType { Block = 1, Graveyard = 2, Teleport = 3, Monster = 4, Npc = 5 };
  static constexpr float kMinTheta = 0.0001f;
  // The key of `type` in scene files and templates, where "type" names the component.
  static constexpr const char* kTypeField = "gizmoType";

  explicit DrawGizmo(engine::SceneObject& owner);

  int type = 0;
  float m_Radius = 0;
  float m_Theta = 0.1f;  // step angle in radians
  int colortype = 1;     // index into color
  std::vector<engine::Color> color;

  // The gizmo pass: refills `color`, then adds the shape in color[colortype] (nothing for another
  // type, an index outside `color`, or a block with fewer than two children).
  void DrawGizmos(engine::DebugDraw& draw);
};

class DrawGizmoCube final : public engine::Behaviour {
 public:
  explicit DrawGizmoCube(engine::SceneObject& owner) : Behaviour(owner) {}

  engine::Vector3 StartPosition{0};
  int weight = 0;
  int height = 0;
  float kmin = 0;
  float kmax = 0;

  engine::Vector3 BoxMin() const { return StartPosition + engine::Vector3(0, kmin, 0); }
  engine::Vector3 BoxMax() const {
    return StartPosition + engine::Vector3(float(weight), kmax, float(height));
  }
  // The twelve edges of the box from BoxMin to BoxMax, in world space, in yellow.
  void DrawGizmos(engine::DebugDraw& draw) const;
};

// A navigation box of the map; its cube on the same object shows it.
class NavmeshExport final : public engine::Behaviour {
 public:
  explicit NavmeshExport(engine::SceneObject& owner) : Behaviour(owner) {}

  int id = 0;
  int weight = 0;
  int height = 0;
  float kmin = 0;
  float kmax = 0;

  // The object's name as a decimal integer (the whole name, optional sign), or false.
  static bool ParseId(const std::string& name, int& id);
  // id := the object's name as a number (a name that is none is logged and leaves id alone).
  void Start() override;
  // Copies the box into the object's DrawGizmoCube.
  void Update() override;
  void CopyToCube() const;
};

// The colours markers draw in.
namespace gizmo_colors {
inline constexpr engine::Color kGreen{0, 1, 0, 1};
inline constexpr engine::Color kRed{1, 0, 0, 1};
inline constexpr engine::Color kBlue{0, 0, 1, 1};
inline constexpr engine::Color kYellow{1, 0.92156863f, 0.015686275f, 1};
}  // namespace gizmo_colors

// The template types "MapEdit", "MapEdit_Block", ..., "DrawGizmo", "DrawGizmoCube",
// "NavmeshExport" with their editor fields. Fixed-length arrays refuse another length.
void RegisterMapEditTypes(engine::ComponentFactory& factory);
// The template type names, for tools that keep only these components of a scene.
const std::vector<std::string>& MapEditTypeNames();

// One gizmo pass over every loaded scene: each active DrawGizmo and DrawGizmoCube adds its shape.
void DrawMapGizmos(engine::Engine& engine, engine::DebugDraw& draw);

}  // namespace hearth::framework
