#!/usr/bin/env python3
"""Holds the source tree to its layers (docs/architecture.md).

Fails, naming the file and line, on:
  - an include of a layer above the including file's layer;
  - an include of a lower layer that a narrower layer (NARROWER) may not use;
  - an include of another host subsystem (or another library of the same layer) that the
    including library's CMake target does not list among its dependencies;
and, given the target graph that `cmake --graphviz` writes, on a cycle between targets.
"""
import argparse
import re
import sys
from pathlib import Path

# Lowest first. A folder belongs to the longest prefix that names it.
LAYERS = [
    ("src/engine", 0, "engine"),
    ("src/framework", 1, "framework"),
    ("src/text", 2, "text"),
    ("src/uikit", 2, "uikit"),
    ("src/tween", 2, "tween"),
    ("src/skeleton", 2, "skeleton"),
    ("src/render", 2, "render"),
    ("src/lua", 2, "lua"),
    ("src/native", 2, "native"),
    ("src/host", 3, "host"),
    ("src/player", 4, "player"),
    ("tools", 2, "tools"),
]

# Includes that cross between libraries of one layer without a link dependency, each for a
# reason the architecture document gives.
ALLOWED = {
    # The toolkit declares that its objects reach scripts only as weak handles: it needs the
    # binding layer's forward declarations, nothing that links.
    ("src/uikit", "lua/fwd.h"),
}

# Layers that may include fewer of the layers below them than their rank allows (besides
# themselves), each for a reason the architecture document gives.
NARROWER = {
    # The tween library moves values through getters and setters; it needs only the engine's
    # types, so any program with an engine can use it.
    "tween": {"engine"},
    # Text layout needs fonts and the engine's error type, nothing of the framework.
    "text": {"engine"},
}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
LIBRARY = re.compile(r"hearth_library\(\s*(\w+)([^)]*)\)", re.S)
LINK = re.compile(r"target_link_libraries\(\s*(\w+)([^)]*)\)", re.S)
SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".cc"}


def layer_of(rel):
    best = None
    for prefix, rank, name in LAYERS:
        if rel == prefix or rel.startswith(prefix + "/"):
            if best is None or len(prefix) > len(best[0]):
                best = (prefix, rank, name)
    return best


def library_folders(root):
    """Folder (relative to root) -> (target, set of listed dependencies)."""
    folders = {}
    for cmake in sorted((root / "src").rglob("CMakeLists.txt")):
        text = cmake.read_text(encoding="utf-8")
        for match in LIBRARY.finditer(text):
            deps = set(match.group(2).split()) - {"DEPS", "RECURSE"}
            folders[cmake.parent.relative_to(root).as_posix()] = (match.group(1), deps)
    # Dependencies added later with target_link_libraries count as listed too.
    by_target = {target: folder for folder, (target, _) in folders.items()}
    for cmake in sorted((root / "src").rglob("CMakeLists.txt")):
        for match in LINK.finditer(cmake.read_text(encoding="utf-8")):
            folder = by_target.get(match.group(1))
            if folder is not None:
                extra = set(match.group(2).split()) - {"PUBLIC", "PRIVATE", "INTERFACE"}
                folders[folder][1].update(extra)
    return folders


def owning_library(rel_dir, folders):
    """The library folder a source folder compiles into (a feature sub-folder joins its parent)."""
    path = rel_dir
    while path and path not in folders:
        path = path.rpartition("/")[0]
    return path or None


def closures(deps_of):
    """Every target -> all the targets it reaches through its listed dependencies."""
    reached = {}
    for target in deps_of:
        seen, pending = set(), [target]
        while pending:
            for dep in deps_of.get(pending.pop(), ()):
                if dep not in seen:
                    seen.add(dep)
                    pending.append(dep)
        reached[target] = seen
    return reached


def check_includes(root):
    folders = library_folders(root)
    reaches = closures({target: deps for target, deps in folders.values()})
    problems = []
    for base in ("src", "tools"):
        for path in sorted((root / base).rglob("*")):
            if path.suffix not in SOURCE_SUFFIXES or not path.is_file():
                continue
            rel = path.relative_to(root).as_posix()
            here = layer_of(rel)
            if here is None:
                continue
            own = owning_library(path.parent.relative_to(root).as_posix(), folders)
            lines = path.read_text(encoding="utf-8", errors="replace").splitlines()
            for number, line in enumerate(lines, 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                included = match.group(1)
                target_rel = "src/" + included
                there = layer_of(target_rel)
                if there is None or not (root / target_rel).exists():
                    continue  # a tool's own header, a test helper, or a system header
                where = f"{rel}:{number}"
                if there[1] > here[1]:
                    problems.append(
                        f"{where}: upward include of {included}: {here[2]} (layer {here[1]}) "
                        f"may not include {there[2]} (layer {there[1]})")
                    continue
                allowed = NARROWER.get(here[2])
                if allowed is not None and there[2] != here[2] and there[2] not in allowed:
                    problems.append(
                        f"{where}: includes {included}, but {here[2]} may include only "
                        f"{', '.join(sorted(allowed))} and itself")
                    continue
                if (here[0], included) in ALLOWED or own is None:
                    continue
                their = owning_library(Path(target_rel).parent.as_posix(), folders)
                if their is None or their == own:
                    continue
                mine, theirs = folders[own][0], folders[their][0]
                listed = folders[own][1]
                if here[2] == "host" and there[2] == "host":
                    if theirs not in listed:
                        problems.append(
                            f"{where}: includes {included}, but {mine} does not list {theirs} "
                            f"in its CMake dependencies")
                elif theirs not in reaches[mine]:
                    problems.append(
                        f"{where}: includes {included}, but {mine} does not depend on {theirs}")
    return problems


def check_cycles(dot_file):
    """Cycles in a graph written by `cmake --graphviz` (only the project's own targets)."""
    names, edges = {}, {}
    for line in Path(dot_file).read_text(encoding="utf-8").splitlines():
        node = re.match(r'\s*"?(node\d+)"?\s*\[\s*label\s*=\s*"([^"]+)"', line)
        if node:
            names[node.group(1)] = node.group(2)
            continue
        edge = re.match(r'\s*"?(node\d+)"?\s*->\s*"?(node\d+)"?', line)
        if edge:
            edges.setdefault(edge.group(1), set()).add(edge.group(2))
    problems, state, stack = [], {}, []

    def visit(node):
        state[node] = 1
        stack.append(node)
        for nxt in sorted(edges.get(node, ())):
            if state.get(nxt) == 1:
                cycle = stack[stack.index(nxt):] + [nxt]
                problems.append("target cycle: " + " -> ".join(names.get(n, n) for n in cycle))
            elif nxt not in state:
                visit(nxt)
        stack.pop()
        state[node] = 2

    for node in sorted(names):
        if node not in state:
            visit(node)
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=Path(__file__).resolve().parents[2], type=Path,
                        help="the source tree (default: this checkout)")
    parser.add_argument("--graph", help="the target graph from cmake --graphviz")
    args = parser.parse_args()
    problems = check_includes(args.root)
    if args.graph:
        problems += check_cycles(args.graph)
    for problem in problems:
        print(problem)
    if problems:
        print(f"check: {len(problems)} layering problem(s)", file=sys.stderr)
        return 1
    print("check: layers, includes and target graph are in order")
    return 0


if __name__ == "__main__":
    sys.exit(main())
