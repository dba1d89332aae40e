#!/usr/bin/env python3
"""Checks which folders of src/ include which, so dependencies point one way only.

The allowed order, lowest first. A file may include headers of its own folder and of folders in
a lower layer, never of its own layer's other folders or of a higher layer:

  1. Support            our own basics
  2. Platform           the platform interfaces, their implementations and fakes
  3. Records            the payload records cards carry (they include only Qt, Support and each other)
  4. Notch/Core         the notch model
  5. Notch/Views
  6. the subsystem folders: Notifications, Missed, Messaging, Media, Devices, Meetings, Tray,
     AI/Usage, AI/Ask, Pomodoro, Onboarding, Settings. These may include each other as well, but
     never in a cycle.
  7. Controller         owns the model and every source object, so it sits above the subsystems
  8. App                the application shell

The developer tools beside src/ (tools/, with the scenario runner in tools/sim) are not shipped:
they may include all of src/, and nothing in src/ may include them.

It also fails when folders include each other in a cycle, and when a folder with C++ files is not
in the order above (put a new folder into LAYERS first).

Only "quoted" (and <angled>) includes that name a file of src/, by its path from src/ or from the
including file's folder, count; Qt, system and generated headers are skipped. An include that names
a file of the tools folder (by its path from tools/) is a problem of its own.

usage: check_include_layers.py SRC_DIR      (the tools folder is the tools/ beside SRC_DIR)
       check_include_layers.py --self-test
"""

import os
import re
import sys
import tempfile

LAYERS = [
    ["Support"],
    ["Platform"],
    ["Records"],
    ["Notch/Core"],
    ["Notch/Views"],
    ["Notifications", "Missed", "Messaging", "Media", "Devices", "Meetings", "Tray",
     "AI/Usage", "AI/Ask", "Pomodoro", "Onboarding", "Settings"],
    ["Controller"],
    ["App"],
]
# Folders of one layer that may include each other (without cycles).
PEER_LAYERS = {5}

LAYER_OF = {folder: index for index, folders in enumerate(LAYERS) for folder in folders}
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def folder_of(relative_path):
    """The layered folder a path (from src/) belongs to: the longest known prefix, else its top."""
    parts = relative_path.split("/")[:-1]
    for length in range(len(parts), 0, -1):
        candidate = "/".join(parts[:length])
        if candidate in LAYER_OF:
            return candidate
    return "/".join(parts[:1]) or "."


def includes_of(src_dir, relative_path, tools_dir):
    """(line number, included path, True when it names a file of the tools folder) for each include
    that names a file of src/ (by its path from src/) or of the tools folder (from tools/)."""
    found = []
    here = os.path.dirname(relative_path)
    with open(os.path.join(src_dir, relative_path), encoding="utf-8", errors="replace") as source:
        for number, line in enumerate(source, 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            bracket, name = match.groups()
            candidates = [name] if bracket == "<" else [name, os.path.normpath(os.path.join(here, name))]
            for candidate in candidates:
                if os.path.isfile(os.path.join(src_dir, candidate)):
                    found.append((number, candidate.replace(os.sep, "/"), False))
                    break
            else:
                if os.path.isfile(os.path.join(tools_dir, name)):
                    found.append((number, name, True))
    return found


def source_files(src_dir):
    for root, _dirs, files in os.walk(src_dir):
        for name in sorted(files):
            if name.endswith(SOURCE_SUFFIXES):
                yield os.path.relpath(os.path.join(root, name), src_dir).replace(os.sep, "/")


def cycles(edges):
    """Groups of two or more folders that reach each other (Tarjan's strongly connected parts)."""
    index, low, on_stack, stack, found = {}, {}, set(), [], []

    def visit(node):
        index[node] = low[node] = len(index)
        stack.append(node)
        on_stack.add(node)
        for target in sorted(edges.get(node, ())):
            if target not in index:
                visit(target)
                low[node] = min(low[node], low[target])
            elif target in on_stack:
                low[node] = min(low[node], index[target])
        if low[node] == index[node]:
            group = []
            while True:
                member = stack.pop()
                on_stack.discard(member)
                group.append(member)
                if member == node:
                    break
            if len(group) > 1:
                found.append(sorted(group))

    for node in sorted(edges):
        if node not in index:
            visit(node)
    return found


def check(src_dir):
    """The list of problems in the tree under src_dir (empty when the order holds)."""
    tools_dir = os.path.join(os.path.dirname(os.path.abspath(src_dir)), "tools")
    problems = []
    edges = {}      # folder -> set of folders it includes
    example = {}    # (folder, folder) -> "file:line"
    unknown = set()
    for path in source_files(src_dir):
        folder = folder_of(path)
        if folder not in LAYER_OF:
            if folder not in unknown:
                unknown.add(folder)
                problems.append(f"{path}: folder {folder} is not in the include order (add it to LAYERS)")
            continue
        for line, included, in_tools in includes_of(src_dir, path, tools_dir):
            if in_tools:
                problems.append(f"{path}:{line}: {folder} must not include tools/{included} "
                                f"(the developer tools are not shipped)")
                continue
            target = folder_of(included)
            if target == folder:
                continue
            edges.setdefault(folder, set()).add(target)
            example.setdefault((folder, target), f"{path}:{line}")
            if target not in LAYER_OF:
                continue  # reported as an unknown folder
            mine, theirs = LAYER_OF[folder], LAYER_OF[target]
            if theirs > mine or (theirs == mine and mine not in PEER_LAYERS):
                problems.append(f"{path}:{line}: {folder} must not include {included} "
                                f"({target} is not below {folder})")
    for group in cycles(edges):
        links = [f"{a} -> {b} ({example[(a, b)]})" for a in group for b in sorted(edges.get(a, ()))
                 if b in group]
        problems.append("include cycle between " + ", ".join(group) + ": " + "; ".join(links))
    return problems


def self_test():
    """Runs the checker on small trees, one per named case; returns the number of failures."""
    cases = [
        ("downward includes pass", {
            "Support/Clock.h": "",
            "Platform/Power.h": '#include "Support/Clock.h"\n#include <QString>\n#include "moc_Power.cpp"\n',
            "Notch/Core/Model.h": '#include "Platform/Power.h"\n#include "Model.h"\n',
            "Notch/Views/View.cpp": '#include "Notch/Core/Model.h"\n',
            "App/Shell.cpp": '#include "Notch/Views/View.cpp"\n#include "Media/Player.h"\n',
            "Media/Player.h": '#include "Notch/Core/Model.h"\n',
        }, []),
        ("core includes the controller", {
            "Notch/Core/Model.h": '#include "Controller/Geometry.h"\n',
            "Controller/Geometry.h": "",
        }, ["Notch/Core/Model.h:1: Notch/Core must not include Controller/Geometry.h"]),
        ("core includes a subsystem", {
            "Notch/Core/Model.h": '\n#include <AI/Ask/AskInfo.h>\n',
            "AI/Ask/AskInfo.h": "",
        }, ["Notch/Core/Model.h:2: Notch/Core must not include AI/Ask/AskInfo.h"]),
        ("views include the controller", {
            "Notch/Views/View.h": '#include "Controller/Window.h"\n',
            "Controller/Window.h": "",
        }, ["Notch/Views must not include Controller/Window.h"]),
        ("the controller includes the application shell", {
            "Controller/NotchController.h": '#include "App/Launch.h"\n',
            "App/Launch.h": "",
        }, ["Controller must not include App/Launch.h"]),
        ("a record includes the core", {
            "Records/DeviceInfo.h": '#include "Notch/Core/Model.h"\n',
            "Notch/Core/Model.h": "",
        }, ["Records must not include Notch/Core/Model.h"]),
        ("subsystems include each other without a cycle", {
            "Media/Player.h": '#include "Devices/Output.h"\n',
            "Devices/Output.h": '#include "Support/Clock.h"\n',
            "Support/Clock.h": "",
        }, []),
        ("subsystems in a cycle of three", {
            "Media/Player.h": '#include "Devices/Output.h"\n',
            "Devices/Output.h": '#include "Meetings/Call.h"\n',
            "Meetings/Call.h": '#include "Media/Player.h"\n',
        }, ["include cycle between Devices, Media, Meetings: Devices -> Meetings (Devices/Output.h:1)"]),
        ("a subsystem includes the application shell", {
            "Tray/FileTray.h": '#include "App/Launch.h"\n',
            "App/Launch.h": "",
        }, ["Tray must not include App/Launch.h"]),
        ("a shipped folder includes the simulator", {
            "App/Shell.cpp": '#include "sim/ScenarioRunner.h"\n',
            "tools/sim/ScenarioRunner.h": '#include "Notch/Core/Model.h"\n',
            "Notch/Core/Model.h": "",
        }, ["App/Shell.cpp:1: App must not include tools/sim/ScenarioRunner.h"]),
        ("a folder outside the order", {
            "Widgets/Button.h": '#include "Support/Clock.h"\n',
            "Support/Clock.h": "",
        }, ["Widgets/Button.h: folder Widgets is not in the include order"]),
        ("a relative include is resolved", {
            "Notch/Core/Model.h": '#include "../Views/View.h"\n',
            "Notch/Views/View.h": "",
        }, ["Notch/Core must not include Notch/Views/View.h"]),
    ]
    failures = 0
    for name, files, expected in cases:
        # Paths are from src/, except those under tools/ (the tools folder beside it).
        with tempfile.TemporaryDirectory() as root:
            for path, text in files.items():
                full = os.path.join(root, path if path.startswith("tools/") else os.path.join("src", path))
                os.makedirs(os.path.dirname(full), exist_ok=True)
                with open(full, "w", encoding="utf-8") as out:
                    out.write(text)
            problems = check(os.path.join(root, "src"))
        missing = [e for e in expected if not any(e in p for p in problems)]
        if missing or (not expected and problems) or len(problems) != len(expected):
            failures += 1
            print(f"FAIL {name}: expected {expected}, got {problems}")
        else:
            print(f"ok   {name}")
    return failures


def main(argv):
    if argv[1:] == ["--self-test"]:
        return 1 if self_test() else 0
    if len(argv) != 2 or not os.path.isdir(argv[1]):
        print("usage: check_include_layers.py SRC_DIR | --self-test", file=sys.stderr)
        return 2
    problems = check(argv[1])
    for problem in problems:
        print(problem)
    if problems:
        print(f"{len(problems)} include problem(s); the allowed order is at the top of {argv[0]}")
        return 1
    print("includes follow the folder order; no cycles")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
