#!/usr/bin/env python3
"""The include graph of the project's own sources, checked.

Every project header is included by its path from the project root, so the
graph is read straight from the #include lines. Three rules hold:
  - a few arrows are ruled out whatever the layering (FORBIDDEN);
  - the rooms are layered: a file includes files of its own room or of a
    room below it (ROOMS, top first), never of one above;
  - no circle of files: no file reaches itself through its includes.
Prints the arrows between rooms with their counts; exits 1 on a breach.
  include-graph.py [SOURCE_DIR]
"""
import collections
import os
import re
import sys

# Top first. A room is a folder; a file belongs to the deepest room that
# holds it.
ROOMS = [
    "app",
    "engine",
    "engine/terminal",
    "engine/control",
    "engine/watch",
    "engine/session",
    "engine/settings",
    "engine/texts",
    "engine/calls",
    "engine/model",
    "duplication",
    "config",
    "db",
    "platform",
]
# Arrows the layering would allow but that a room must not have: the
# session does the database work and says nothing to the user itself.
FORBIDDEN = [("engine/session", "engine/texts")]
SOURCES = ["app", "config", "db", "duplication", "engine", "platform"]
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)


def room_of(path):
    best = None
    for room in ROOMS:
        if path == room or path.startswith(room + "/"):
            if best is None or len(room) > len(best):
                best = room
    return best


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
    files = {}
    for top in SOURCES:
        for folder, _, names in os.walk(os.path.join(root, top)):
            for name in names:
                if name.endswith((".h", ".cpp")):
                    path = os.path.relpath(os.path.join(folder, name), root)
                    with open(os.path.join(root, path), encoding="utf-8") as source:
                        files[path] = INCLUDE.findall(source.read())
    rank = {room: index for index, room in enumerate(ROOMS)}
    breaches = []
    arrows = collections.Counter()
    graph = collections.defaultdict(list)
    for path, includes in sorted(files.items()):
        here = room_of(path)
        for included in includes:
            if included not in files:
                if included.split("/")[0] in SOURCES and not included.startswith("duplication/Statements.h"):
                    breaches.append(f"{path}: includes {included}, which is not there")
                continue
            graph[path].append(included)
            there = room_of(included)
            if there != here:
                arrows[(here, there)] += 1
                if (here, there) in FORBIDDEN:
                    breaches.append(f"{path}: includes {included} ({here} never includes {there})")
                if rank[there] < rank[here]:
                    breaches.append(f"{path}: includes {included} ({there} lies above {here})")
    # Circles, by Tarjan's strongly connected components.
    index, low, stack, on_stack, circles = {}, {}, [], set(), []
    counter = [0]

    def visit(node):
        index[node] = low[node] = counter[0]
        counter[0] += 1
        stack.append(node)
        on_stack.add(node)
        for successor in graph.get(node, []):
            if successor not in index:
                visit(successor)
                low[node] = min(low[node], low[successor])
            elif successor in on_stack:
                low[node] = min(low[node], index[successor])
        if low[node] == index[node]:
            component = []
            while True:
                member = stack.pop()
                on_stack.discard(member)
                component.append(member)
                if member == node:
                    break
            if len(component) > 1 or node in graph.get(node, []):
                circles.append(sorted(component))

    sys.setrecursionlimit(10000)
    for node in sorted(files):
        if node not in index:
            visit(node)
    for circle in circles:
        breaches.append("a circle of files: " + " -> ".join(circle))
    for (here, there), count in sorted(arrows.items(), key=lambda item: (rank[item[0][0]], rank[item[0][1]])):
        print(f"{here} -> {there}: {count}")
    for breach in breaches:
        print("BREACH " + breach)
    print(f"{len(files)} files, {sum(arrows.values())} includes between rooms, {len(breaches)} breaches")
    return 1 if breaches else 0


if __name__ == "__main__":
    sys.exit(main())
