#!/usr/bin/env python3
"""Writes the demo's models as small glTF 2.0 files with their buffers embedded (base64).

These files are generated: change this script and run it again rather than editing them.
    python3 tools/models/make_demo_models.py [output folder]
The default folder is demo/Assets/Game/BuildResources/Models. Standard library only.

The figures are boxes skinned rigidly to their bones (every vertex follows one bone), which is
enough to see bones, bind poses and clips at work.
"""
import base64
import json
import math
import os
import struct
import sys

FLOAT, USHORT, UBYTE = 5126, 5123, 5121


class Builder:
    """Collects accessors into one buffer and the glTF document around it."""

    def __init__(self):
        self.data = bytearray()
        self.doc = {"asset": {"version": "2.0", "generator": "make_demo_models.py"},
                    "scene": 0, "scenes": [{"nodes": []}], "nodes": [], "meshes": [],
                    "materials": [], "accessors": [], "bufferViews": [], "buffers": []}

    def _view(self, payload, target=None):
        while len(self.data) % 4:
            self.data.append(0)
        view = {"buffer": 0, "byteOffset": len(self.data), "byteLength": len(payload)}
        if target:
            view["target"] = target
        self.data += payload
        self.doc["bufferViews"].append(view)
        return len(self.doc["bufferViews"]) - 1

    def accessor(self, kind, component, rows, target=None, minmax=False):
        width = {"SCALAR": 1, "VEC2": 2, "VEC3": 3, "VEC4": 4, "MAT4": 16}[kind]
        fmt = {FLOAT: "f", USHORT: "H", UBYTE: "B"}[component]
        flat = [v for row in rows for v in (row if isinstance(row, (list, tuple)) else [row])]
        assert len(flat) == width * len(rows)
        accessor = {"bufferView": self._view(struct.pack("<%d%s" % (len(flat), fmt), *flat), target),
                    "componentType": component, "count": len(rows), "type": kind}
        if minmax:
            columns = list(zip(*[r if isinstance(r, (list, tuple)) else [r] for r in rows]))
            accessor["min"] = [min(c) for c in columns]
            accessor["max"] = [max(c) for c in columns]
        self.doc["accessors"].append(accessor)
        return len(self.doc["accessors"]) - 1

    def node(self, name, parent=None, translation=None, **extra):
        node = {"name": name}
        if translation:
            node["translation"] = list(translation)
        node.update(extra)
        self.doc["nodes"].append(node)
        index = len(self.doc["nodes"]) - 1
        if parent is None:
            self.doc["scenes"][0]["nodes"].append(index)
        else:
            self.doc["nodes"][parent].setdefault("children", []).append(index)
        return index

    def material(self, name, color, shader):
        self.doc["materials"].append({"name": name, "extras": {"shader": shader},
                                      "pbrMetallicRoughness": {"baseColorFactor": color,
                                                               "metallicFactor": 0.0}})
        return len(self.doc["materials"]) - 1

    def write(self, path):
        self.doc["buffers"] = [{"byteLength": len(self.data),
                                "uri": "data:application/octet-stream;base64,"
                                       + base64.b64encode(bytes(self.data)).decode("ascii")}]
        with open(path, "w", encoding="utf-8") as out:
            json.dump(self.doc, out, indent=1)
            out.write("\n")


def box(center, size, bone=0):
    """24 vertices (flat normals per face), 36 indices, every vertex on one bone."""
    cx, cy, cz = center
    hx, hy, hz = (s / 2 for s in size)
    faces = [((1, 0, 0), (0, 1, 0)), ((-1, 0, 0), (0, 1, 0)), ((0, 1, 0), (0, 0, 1)),
             ((0, -1, 0), (0, 0, 1)), ((0, 0, 1), (0, 1, 0)), ((0, 0, -1), (0, 1, 0))]
    positions, normals, uvs, indices = [], [], [], []
    for normal, up in faces:
        side = (up[1] * normal[2] - up[2] * normal[1], up[2] * normal[0] - up[0] * normal[2],
                up[0] * normal[1] - up[1] * normal[0])
        base = len(positions)
        for u, v in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
            p = [normal[i] + side[i] * u + up[i] * v for i in range(3)]
            positions.append((cx + p[0] * hx, cy + p[1] * hy, cz + p[2] * hz))
            normals.append(normal)
            uvs.append(((u + 1) / 2, (v + 1) / 2))
        indices += [base, base + 1, base + 2, base, base + 2, base + 3]
    return positions, normals, uvs, indices, [bone] * len(positions)


def merge(parts):
    positions, normals, uvs, indices, bones = [], [], [], [], []
    for p, n, t, i, b in parts:
        offset = len(positions)
        positions += p
        normals += n
        uvs += t
        bones += b
        indices += [offset + k for k in i]
    return positions, normals, uvs, indices, bones


def mesh(builder, name, geometry, material, skinned):
    positions, normals, uvs, indices, bones = geometry
    attributes = {"POSITION": builder.accessor("VEC3", FLOAT, positions, 34962, minmax=True),
                  "NORMAL": builder.accessor("VEC3", FLOAT, normals, 34962),
                  "TEXCOORD_0": builder.accessor("VEC2", FLOAT, uvs, 34962)}
    if skinned:
        attributes["JOINTS_0"] = builder.accessor("VEC4", UBYTE, [(b, 0, 0, 0) for b in bones], 34962)
        attributes["WEIGHTS_0"] = builder.accessor("VEC4", FLOAT, [(1, 0, 0, 0) for _ in bones], 34962)
    builder.doc["meshes"].append({"name": name, "primitives": [{
        "attributes": attributes, "mode": 4, "material": material,
        "indices": builder.accessor("SCALAR", USHORT, indices, 34963)}]})
    return len(builder.doc["meshes"]) - 1


def quat(axis, degrees):
    half = math.radians(degrees) / 2
    length = math.sqrt(sum(a * a for a in axis))
    return tuple(a / length * math.sin(half) for a in axis) + (math.cos(half),)


def skeleton(builder, root, bones):
    """bones: (name, parent name or None, position relative to the parent). Returns name -> node
    and the world positions, which make the inverse bind matrices (the bind pose has no
    rotation)."""
    nodes, world = {}, {}
    for name, parent, offset in bones:
        parent_node = nodes[parent] if parent else root
        nodes[name] = builder.node(name, parent_node, offset)
        base = world[parent] if parent else (0, 0, 0)
        world[name] = tuple(base[i] + offset[i] for i in range(3))
    return nodes, world


def skin(builder, name, nodes, world, order):
    matrices = []
    for bone in order:
        x, y, z = world[bone]
        matrices.append((1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -x, -y, -z, 1))  # column-major
    builder.doc.setdefault("skins", []).append({
        "name": name, "joints": [nodes[b] for b in order], "skeleton": nodes[order[0]],
        "inverseBindMatrices": builder.accessor("MAT4", FLOAT, matrices)})
    return len(builder.doc["skins"]) - 1


def animation(builder, name, tracks, loop, events=None):
    """tracks: (node, "rotation" | "translation", [(time, value), ...])."""
    samplers, channels = [], []
    for node, path, keys in tracks:
        kind = "VEC4" if path == "rotation" else "VEC3"
        samplers.append({"input": builder.accessor("SCALAR", FLOAT, [k[0] for k in keys], minmax=True),
                         "output": builder.accessor(kind, FLOAT, [k[1] for k in keys]),
                         "interpolation": "LINEAR"})
        channels.append({"sampler": len(samplers) - 1, "target": {"node": node, "path": path}})
    extras = {"loop": loop}
    if events:
        extras["events"] = events
    builder.doc.setdefault("animations", []).append(
        {"name": name, "samplers": samplers, "channels": channels, "extras": extras})


def swing(node, axis, amplitude, period, steps=4):
    return (node, "rotation",
            [(period * i / steps, quat(axis, amplitude * math.sin(2 * math.pi * i / steps)))
             for i in range(steps + 1)])


def hero():
    b = Builder()
    root = b.node("Hero")
    body = b.node("Body", root)
    bones = [("root", None, (0, 0, 0)), ("hips", "root", (0, 0.9, 0)), ("spine", "hips", (0, 0.3, 0)),
             ("head", "spine", (0, 0.45, 0)), ("arm_l", "spine", (-0.3, 0.3, 0)),
             ("hand_l", "arm_l", (0, -0.5, 0)), ("arm_r", "spine", (0.3, 0.3, 0)),
             ("hand_r", "arm_r", (0, -0.5, 0)), ("leg_l", "hips", (-0.12, 0, 0)),
             ("leg_r", "hips", (0.12, 0, 0))]
    nodes, world = skeleton(b, root, bones)
    order = [name for name, _, _ in bones]
    at = lambda bone, dy=0: (world[bone][0], world[bone][1] + dy, world[bone][2])
    geometry = merge([box(at("hips", 0.1), (0.4, 0.25, 0.2), order.index("hips")),
                      box(at("spine", 0.2), (0.45, 0.45, 0.25), order.index("spine")),
                      box(at("head", 0.12), (0.25, 0.25, 0.25), order.index("head")),
                      box(at("arm_l", -0.25), (0.12, 0.5, 0.12), order.index("arm_l")),
                      box(at("arm_r", -0.25), (0.12, 0.5, 0.12), order.index("arm_r")),
                      box(at("hand_r", -0.05), (0.1, 0.1, 0.1), order.index("hand_r")),
                      box(at("leg_l", -0.45), (0.15, 0.9, 0.15), order.index("leg_l")),
                      box(at("leg_r", -0.45), (0.15, 0.9, 0.15), order.index("leg_r"))])
    material = b.material("HeroSkin", [0.85, 0.7, 0.55, 1.0], "ZM/Actor/Bumped_Diffuse")
    b.doc["nodes"][body]["mesh"] = mesh(b, "HeroBody", geometry, material, True)
    b.doc["nodes"][body]["skin"] = skin(b, "HeroSkeleton", nodes, world, order)
    animation(b, "idle", [swing(nodes["spine"], (1, 0, 0), 3, 2.0)], True)
    animation(b, "walk", [swing(nodes["leg_l"], (1, 0, 0), 30, 1.0),
                          swing(nodes["leg_r"], (1, 0, 0), -30, 1.0),
                          swing(nodes["arm_l"], (1, 0, 0), -20, 1.0),
                          swing(nodes["arm_r"], (1, 0, 0), 20, 1.0),
                          (nodes["hips"], "translation",
                           [(0.0, (0, 0.9, 0)), (0.25, (0, 0.95, 0)), (0.5, (0, 0.9, 0)),
                            (0.75, (0, 0.95, 0)), (1.0, (0, 0.9, 0))])], True)
    animation(b, "attack", [(nodes["arm_r"], "rotation",
                             [(0.0, quat((1, 0, 0), 0)), (0.3, quat((1, 0, 0), -120)),
                              (0.5, quat((1, 0, 0), 20)), (0.8, quat((1, 0, 0), 0))])], False,
              [{"time": 0.3, "functionName": "keypoint", "stringParameter": "attack"}])
    return b


def monster():
    b = Builder()
    root = b.node("Monster")
    body = b.node("Body", root)
    bones = [("root", None, (0, 0, 0)), ("body", "root", (0, 0.6, 0)), ("head", "body", (0, 0.7, 0.1))]
    nodes, world = skeleton(b, root, bones)
    order = [name for name, _, _ in bones]
    geometry = merge([box((0, 0.6, 0), (0.9, 0.9, 0.7), 1), box((0, 1.3, 0.15), (0.5, 0.4, 0.5), 2)])
    material = b.material("MonsterSkin", [0.4, 0.7, 0.3, 1.0], "ZM/Actor/Bumped_Diffuse")
    b.doc["nodes"][body]["mesh"] = mesh(b, "MonsterBody", geometry, material, True)
    b.doc["nodes"][body]["skin"] = skin(b, "MonsterSkeleton", nodes, world, order)
    animation(b, "idle", [(nodes["body"], "translation",
                           [(0.0, (0, 0.6, 0)), (0.75, (0, 0.65, 0)), (1.5, (0, 0.6, 0))])], True)
    animation(b, "hit", [(nodes["body"], "rotation",
                          [(0.0, quat((1, 0, 0), 0)), (0.1, quat((1, 0, 0), -15)),
                           (0.4, quat((1, 0, 0), 0))]),
                         (nodes["head"], "rotation",
                          [(0.0, quat((0, 0, 1), 0)), (0.15, quat((0, 0, 1), 10)),
                           (0.4, quat((0, 0, 1), 0))])], False)
    return b


def prop():
    b = Builder()
    root = b.node("Crate")
    material = b.material("Crate", [0.6, 0.45, 0.25, 1.0], "ZM/Prop/Shake")
    b.doc["nodes"][root]["mesh"] = mesh(b, "CrateMesh", box((0, 0.3, 0), (0.6, 0.6, 0.6)), material, False)
    return b


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        here, "..", "..", "demo", "Assets", "Game", "BuildResources", "Models")
    os.makedirs(folder, exist_ok=True)
    for name, make in (("hero", hero), ("monster", monster), ("prop", prop)):
        make().write(os.path.join(folder, name + ".gltf"))
        print(os.path.normpath(os.path.join(folder, name + ".gltf")))


if __name__ == "__main__":
    main()
