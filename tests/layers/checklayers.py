#!/usr/bin/env python3
"""Every library under src/ may include only itself and the libraries it links, directly or
through them. An include of any other library runs upward (or sideways) through the layers and
fails here, even where it happens to compile because every library sees the whole src/ tree.

Usage: checklayers.py SRC_FOLDER   (exit 1 and one line per upward include)
"""
import pathlib
import re
import sys

LINK = re.compile(r"target_link_libraries\(\s*tolvani_(\w+)\s+(?:PUBLIC|PRIVATE|INTERFACE)?([^)]*)\)", re.S)
INCLUDE = re.compile(r'^\s*#\s*include\s+"(\w+)/', re.M)


def links(src):
    graph = {}
    for cmake in src.glob("*/CMakeLists.txt"):
        graph.setdefault(cmake.parent.name, set())
        for library, rest in LINK.findall(cmake.read_text(encoding="utf-8")):
            graph.setdefault(library, set()).update(re.findall(r"\btolvani_(\w+)", rest))
    return graph


def reachable(graph, library):
    seen, todo = set(), [library]
    while todo:
        for below in graph.get(todo.pop(), ()):
            if below not in seen:
                seen.add(below)
                todo.append(below)
    return seen


def upward_includes(src):
    graph = links(src)
    found = []
    for library in sorted(graph):
        allowed = reachable(graph, library) | {library}
        for source in sorted((src / library).rglob("*")):
            if source.suffix not in (".h", ".cpp"):
                continue
            for included in INCLUDE.findall(source.read_text(encoding="utf-8")):
                if included in graph and included not in allowed:
                    found.append(f"{source.relative_to(src)} includes {included}/, which {library} does not link")
    return found


if __name__ == "__main__":
    problems = upward_includes(pathlib.Path(sys.argv[1]))
    for line in problems:
        print(line)
    sys.exit(1 if problems else 0)
