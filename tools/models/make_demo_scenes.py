#!/usr/bin/env python3
"""Writes the demo's scenes, the town, the forest and the preview stage, as scene files (docs/architecture.md,
"Templates and scenes").

These files are generated: change this script and run it again rather than editing them, then
bake the forest's navigation mesh again (the content build bakes it too, when the file is older
than the scene; the development entrance reads the one in the tree):
    python3 tools/models/make_demo_scenes.py [output folder]
    hearth-content navmesh demo/Assets/Game/BuildResources/Scene/scene/Forest.scene \
        demo/Assets/Game/BuildResources/Scene/scene/Forest.navmesh
    hearth-content map demo/Assets/Game/BuildResources/Scene/scene/Forest.scene
The default folder is demo/Assets/Game/BuildResources/Scene/scene. Standard library only.

The town lies on z 20..40 and the forest north of it on z 40..64, side by side in world space:
the hero walks from the town's gate into the forest on the forest's navigation mesh. Each scene
has a camera rig ("CameraPos" with a "Camera" tagged MainCamera and a post-processing volume) and
ground on the "Ground" layer (demo/project-settings.json).
"""
import json
import os
import re
import sys
M = "Assets/Game/BuildResources/Models/"


# Inline meshes: a flat quad on y = 0 and a box standing on y = 0, centred on x and z.
def quad(name, w, d):
    hw, hd = w/2, d/2
    return {"name": name, "vertices": [[-hw,0,-hd],[hw,0,-hd],[hw,0,hd],[-hw,0,hd]],
            "triangles": [0,2,1,0,3,2]}
def box(name, sx, sy, sz):
    x, z = sx/2, sz/2
    v = [[-x,0,-z],[x,0,-z],[x,sy,-z],[-x,sy,-z],[-x,0,z],[x,0,z],[x,sy,z],[-x,sy,z]]
    t = [0,2,1,0,3,2,4,5,6,4,6,7,0,1,5,0,5,4,3,7,6,3,6,2,0,4,7,0,7,3,1,2,6,1,6,5]
    return {"name": name, "vertices": v, "triangles": t}
# Objects: ground on the "Ground" layer (a quad with a thin box collider whose top is y = 0),
# glTF models, solid boxes with colliders, the camera rig and trees (a trunk that blocks, a crown).
def mat(shader, color):
    return [{"shader": shader, "properties": {"_Color": color}}]
def ground(name, pos, w, d, color, extra=None):
    o = {"name": name, "layer": "Ground", "position": pos, "components": [
        {"type": "MeshRenderer", "mesh": quad(name.lower(), w, d), "materials": mat("Standard", color)},
        {"type": "BoxCollider", "center": [0, -0.1, 0], "size": [w, 0.2, d]}]}
    if extra: o["components"] += extra
    return o
def model(name, file, pos, scale=None, rot=None, state=None):
    o = {"name": name, "position": pos, "components": [{"type": "ModelInstance", "model": M + file}]}
    if state: o["components"][0]["defaultState"] = state
    if scale: o["scale"] = scale
    if rot: o["rotation"] = rot
    return o
def solid(name, pos, sx, sy, sz, color, layer=None):
    o = {"name": name, "position": pos, "components": [
        {"type": "MeshRenderer", "mesh": box(name.lower(), sx, sy, sz), "materials": mat("Standard", color)},
        {"type": "BoxCollider", "center": [0, sy/2, 0], "size": [sx, sy, sz]}]}
    if layer: o["layer"] = layer
    return o
POST = "Assets/Game/BuildResources/Scene/scene/Res/post/"
def camera_rig(pos, pitch, profile=None):
    volume = {"type": "PostProcessVolume", "isGlobal": True, "weight": 1}
    if profile: volume["profile"] = POST + profile + ".asset"
    return {"name": "CameraPos", "position": pos, "children": [
        {"name": "Camera", "tag": "MainCamera", "active": False, "rotation": [pitch, 0, 0],
         "components": [{"type": "Camera", "fieldOfView": 60, "farClipPlane": 200}, volume]}]}
def tree(i, x, z):
    return {"name": f"Tree_{i}", "position": [x, 0, z], "children": [
        solid("Trunk", [0, 0, 0], 0.6, 2.5, 0.6, [0.4, 0.26, 0.13, 1]),
        {"name": "Crown", "position": [0, 2.5, 0], "components": [
            {"type": "MeshRenderer", "mesh": box("crown", 2.2, 2.0, 2.2),
             "materials": mat("Standard", [0.13, 0.45, 0.18, 1])}]}]}

# The town's moving parts: its camera rig tilts with the gyroscope; a walker the on-screen joystick
# steers (scene.joystick); a skyline behind the houses whose hills (a SceneGroupMgr row, 12 apart)
# and rooftops (a BGSceneGroup of SceneNode tiles, laid out end to end) scroll left endlessly.
def gyro_rig(pos, pitch):
    rig = camera_rig(pos, pitch)
    rig["components"] = [{"type": "CameraGyro", "x_speed": 0.5, "y_speed": 0.5,
                          "Max_X": 6, "Max_Y": 10}]
    return rig
def walker(pos):
    o = model("Walker", "hero.gltf", pos, state="idle")
    o["components"].append({"type": "Joystick_Main", "speed": 2, "RoationSpeed": 12})
    return o
def skyline(pos):
    hills = [solid(f"Hill_{i + 1}", [0, 0, 0], 12, 3 + i, 1, [0.35, 0.45, 0.6, 1]) for i in range(3)]
    roofs = []
    for i, (w, gap) in enumerate(((5, 1), (7, 0.5), (6, 1.5))):
        roof = solid(f"Roof_{i + 1}", [0, 0, 0], w, 2, 1, [0.55, 0.3, 0.25, 1])
        roof["components"].append({"type": "SceneNode", "_width": w, "_offset": gap})
        roofs.append(roof)
    return {"name": "Skyline", "position": pos, "children": [
        {"name": "Hills", "position": [-12, 0, 4], "children": hills, "components": [
            {"type": "SceneGroupMgr", "m_spacing": 12, "m_speeds": 4}]},
        {"name": "Roofs", "position": [-9, 0, 0], "children": roofs, "components": [
            {"type": "BGSceneGroup", "m_speeds": 3, "isAdjustPos": True,
             "nodes": [f"Roof_{i + 1}" for i in range(3)]}]}]}

town = {"name": "Town", "objects": [
    gyro_rig([0, 9, 18], 35),
    walker([0, 0, 27]),
    skyline([0, 0, 66]),
    ground("Ground", [0, 0, 30], 20, 20, [0.55, 0.5, 0.42, 1]),
    {"name": "Square", "position": [0, 0, 30], "children": [
        solid("Well", [0, 0, 0], 1.4, 0.9, 1.4, [0.5, 0.5, 0.55, 1]),
        model("Statue", "monster.gltf", [3, 0, 2], [1.5, 1.5, 1.5], state="idle")]},
    {"name": "Houses", "children": [
        model("House_1", "prop.gltf", [-6, 0, 25], [3, 3, 3]),
        model("House_2", "prop.gltf", [6, 0, 25], [3, 3, 3]),
        model("House_3", "prop.gltf", [-6, 0, 34], [3, 2.5, 3]),
        model("House_4", "prop.gltf", [6, 0, 34], [3, 2.5, 3])]},
    # The paving reaches past the wall line, under the forest path's first steps.
    {"name": "Gate", "position": [0, 0, 40], "children": [
        solid("Paving", [0, 0, 0.25], 3, 0.02, 2.5, [0.6, 0.6, 0.6, 1], "Ground"),
        model("PostLeft", "prop.gltf", [-2, 0, 0], [0.6, 3, 0.6]),
        model("PostRight", "prop.gltf", [2, 0, 0], [0.6, 3, 0.6])]},
]}
# The forest's map markers (host/authoring): `hearth-content map` exports them as Forest.map.json
# beside the scene (the content build exports it too, when the file is older than the scene), and
# the tour places the forest's monsters where its monster markers say. Positions are world
# positions: x, y, z and a heading.
def marker(name, pos, component, gizmo=None, children=None):
    o = {"name": name, "position": pos, "components": [component]}
    if gizmo: o["components"].append(gizmo)
    if children: o["children"] = children
    return o
def circle(kind, radius, colortype):
    return {"type": "DrawGizmo", "gizmoType": kind, "m_Radius": radius, "colortype": colortype}
def spawn(i, name, pos, monster_id, count, radius):
    return marker(name, pos, {"type": "MapEdit_Monster", "id": i, "map_id": 2, "mname": name.lower(),
        "monster_position": pos + [180], "monster_radius": radius, "monster_id": [monster_id],
        "monster_num": [count], "patrol_radius": 2, "respawn_time": 30}, circle(4, radius, 3))
def forest_map():
    return {"name": "Map", "components": [{"type": "MapEdit", "Config_json": json.dumps(
        {"map_id": 2, "name": "Forest", "town_gate": [0, 0, 40]})}], "children": [
        marker("Clearing", [1, 0, 58], {"type": "MapEdit_Block", "id": 1, "bname": "clearing",
            "area_positions": [[-2, 0, 56], [4, 0, 61]], "safe_zone": 1, "priority": 1,
            "area_positions_one": [-2, 0, 56], "area_positions_two": [4, 0, 61], "map_id": 2},
            {"type": "DrawGizmo", "gizmoType": 1, "colortype": 0},
            [{"name": "From", "position": [-3, 0, -2]}, {"name": "To", "position": [3, 0, 3]}]),
        marker("Grave", [-6, 0, 42], {"type": "MapEdit_Graveyard", "id": 1, "gname": "forest edge",
            "graveyard_position": [-6, 0, 42, 0], "graveyard_radius": 1.5}, circle(2, 1.5, 2)),
        {"name": "Spawns", "children": [
            spawn(1, "Wolves", [-4, 0, 50], 101, 2, 1.2),
            spawn(2, "Boar", [4, 0, 53], 102, 1, 0.8)]},
        marker("Woodcutter", [-1, 0, 57], {"type": "MapEdit_Npc", "id": 1, "nname": "woodcutter",
            "npc_id": 7, "map_id": 2, "npc_position": [-1, 0, 57, 90], "npc_anim": "idle"}),
        marker("Stump", [-0.5, 0, 59.5], {"type": "MapEdit_Sobject", "id": 1, "sname": "stump",
            "sobject_id": 3, "map_id": 2, "sobject_position": [-0.5, 0, 59.5, 0]}),
        marker("ToTown", [0, 0, 41], {"type": "MapEdit_Teleport", "id": 1, "tname": "town gate",
            "map_level": 1, "teleport_position": [0, 0, 41, 180], "teleport_radius": 1,
            "max_player": 20, "scene_id": 1, "cost": [0], "map_teleport": 1}, circle(3, 1, 4)),
        # The forest floor as the map's navigation box: the bake takes it with the surface's own
        # geometry (it lies where the ground does).
        {"name": "Nav", "children": [{"name": "1", "components": [
            {"type": "NavmeshExport", "weight": 20, "height": 24, "kmin": -0.2, "kmax": 0},
            {"type": "DrawGizmoCube", "StartPosition": [-10, 0, 40]}]}]}]}
trees = [(0.3, 44.5), (-3, 45), (1.5, 46.5), (-1, 50), (3.5, 51), (-4, 55), (0.5, 54), (-6, 48), (6, 47), (5, 57), (-2.5, 60)]
forest = {"name": "Forest", "objects": [
    # Loaded without a logic, the forest names its camera's profile itself.
    camera_rig([0, 9, 44], 40, "Post_Forest"),
    # The surface bakes its ground and its trees (walls where the trunks stand); hearth-content
    # bakes Forest.navmesh, or `hearth-content navmesh` it into the tree for the development
    # entrance.
    {"name": "Woods", "components": [
        {"type": "NavMeshSurface",
         "navMeshData": "Assets/Game/BuildResources/Scene/scene/Forest.navmesh",
         "agentRadius": 0.4, "agentHeight": 1.8}],
     "children": [
        ground("Ground", [0, 0, 52], 20, 24, [0.25, 0.4, 0.2, 1]),
        {"name": "Trees", "children": [tree(i + 1, x, z) for i, (x, z) in enumerate(trees)]}]},
    {"name": "Clearing", "position": [1, 0, 58], "children": [
        model("Stump", "prop.gltf", [-1.5, 0, 1.5], [0.8, 0.5, 0.8]),
        model("Sleeper", "monster.gltf", [1.5, 0, 1.5], state="idle")]},
    forest_map(),
]}
# The preview stage (host/authoring): RolePlay beside the holder, whose first child is the hero
# animated by its own controller (idle per weapon model, an attack whose keypoint event "shoot"
# fires the shot from the hero's "weapon" point) with KeyPoint on it; an effect and the shot lie
# beside the stage. Away from the town and the forest (x 100).
def preview():
    def clip(name, length, loop=False, events=None):
        c = {"name": name, "length": length, "loop": loop}
        if events: c["events"] = events
        return c
    states = [{"name": f"Hero_{m}_idle", "clip": clip(f"idle_{m}", 1, True)}
              for m in ("onehand", "twohand", "dagger", "bow", "wand")]
    states.append({"name": "attack", "clip": clip("attack", 0.6, events=[
        {"time": 0.2, "functionName": "keypoint", "stringParameter": "shoot"}])})
    hero = {"name": "Hero", "components": [
        {"type": "Animator", "controller": {"name": "HeroPreview",
                                            "defaultState": "Hero_onehand_idle", "states": states}},
        {"type": "KeyPoint"}],
        "children": [model("Body", "hero.gltf", [0, 0, 0]),
                     {"name": "chest", "position": [0, 1.2, 0]},
                     {"name": "weapon", "position": [0.4, 1.1, 0.3]}]}
    return {"name": "Preview", "objects": [
        {"name": "Stage", "position": [100, 0, 0], "children": [
            {"name": "Controls", "components": [{"type": "RolePlay"}]},
            {"name": "Holder", "children": [hero]}]},
        {"name": "Effect", "position": [100, 0, 0], "components": [
            {"type": "ParticleSystem", "main": {"playOnAwake": False, "loop": False}}]},
        solid("Shot", [100, 0, -5], 0.2, 0.2, 0.2, [1, 0.6, 0.1, 1])]}
out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
    os.path.dirname(os.path.abspath(__file__)), "../../demo/Assets/Game/BuildResources/Scene/scene")
for name, scene in (("Town", town), ("Forest", forest), ("Preview", preview())):
    with open(f"{out}/{name}.scene", "w") as f:
        text = json.dumps(scene, indent=1)
        # Numbers stay on one line per array, as a person would write them.
        text = re.sub(r"\[\s*(-?[\d.]+(?:,\s*-?[\d.]+)*)\s*\]",
                      lambda m: "[" + re.sub(r",\s*", ", ", m.group(1)) + "]", text)
        text = re.sub(r"\[\s*(\[[^\[\]]*\](?:,\s*\[[^\[\]]*\])*)\s*\]",
                      lambda m: "[" + re.sub(r"\],\s*\[", "], [", m.group(1)) + "]", text)
        f.write(text + "\n")
