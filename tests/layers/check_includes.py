#!/usr/bin/env python3
"""The floors of the tree: no include runs from a lower floor to a higher one, and no two
headers include each other in a loop. Inside pages/, common (what the pages share) is the floor
below the page folders: it includes none of them. Usage: check_includes.py SOURCE_ROOT"""
import os
import re
import sys

# each floor may include itself and those listed before it (solver and export share one floor)
FLOORS = [["model"], ["solver", "export"], ["win"], ["kit"], ["shell"], ["pages"], ["main"]]
LEVEL = {d: i for i, ds in enumerate(FLOORS) for d in ds}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def main(root):
    faults = []
    graph = {}
    for top in LEVEL:
        for dirpath, _, names in os.walk(os.path.join(root, top)):
            for name in names:
                if not name.endswith((".h", ".cpp")):
                    continue
                path = os.path.relpath(os.path.join(dirpath, name), root)
                with open(os.path.join(root, path), encoding="utf-8") as f:
                    text = f.read()
                deps = [i for i in INCLUDE.findall(text) if i.split("/")[0] in LEVEL]
                graph[path] = deps
                for d in deps:
                    if LEVEL[d.split("/")[0]] > LEVEL[top]:
                        faults.append(f"{path} includes {d}: a higher floor")
                    if top != d.split("/")[0] and LEVEL[d.split("/")[0]] == LEVEL[top]:
                        faults.append(f"{path} includes {d}: a neighbour on its own floor")
                    in_common = path.startswith(os.path.join("pages", "common") + os.sep)
                    if in_common and d.startswith("pages/") and not d.startswith("pages/common/"):
                        faults.append(f"{path} includes {d}: a page above pages/common")
    # include loops, by depth-first search over the header graph
    state = {}

    def visit(node, stack):
        state[node] = 1
        stack.append(node)
        for d in graph.get(node, []):
            if state.get(d) == 1:
                faults.append("include loop: " + " -> ".join(stack[stack.index(d):] + [d]))
            elif d in graph and not state.get(d):
                visit(d, stack)
        stack.pop()
        state[node] = 2

    for node in sorted(graph):
        if not state.get(node):
            visit(node, [])
    for f in faults:
        print(f)
    print(f"{len(graph)} files checked, {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
