"""Checks every #include of the project against the layers it may use.

Each folder of code may include the headers of the folders listed for it
below, and its own. Headers of the host's libraries belong to the folders
named for them. A line names each include that breaks the table, with the
file and the edge: "editor/x.cpp:3: editor -> tools/qrb: ...".

Usage: check_includes.py SOURCE_ROOT
"""

import os
import re
import sys

# The platform's rooms. The core (platform/core) every room may use and it
# uses none; the machine (platform/machine) starts, resets and drives the
# rooms below it and shows itself through a backend room above it
# (backend.h is its seam): the window, the page or the headless one.
CORE = "platform/core"
MACHINE = "platform/machine"
PLATFORM_ROOMS = {
    # A file at platform/'s top stands in no room: it may use none, and
    # none may use it.
    "platform": [],
    CORE: [],
    "platform/pc": [CORE],
    "platform/files": [CORE],
    "platform/script": [CORE, "platform/pc", "platform/files"],
    "platform/recording": [CORE, "platform/pc", "platform/files", "platform/script"],
    "platform/screen": [CORE, "platform/pc"],
    MACHINE: [CORE, "platform/pc", "platform/files", "platform/script", "platform/recording"],
    "platform/headless": [CORE, MACHINE],
    "platform/window": [CORE, MACHINE, "platform/pc", "platform/files", "platform/recording",
                        "platform/screen"],
    "platform/web": [CORE, MACHINE, "platform/pc", "platform/files", "platform/recording",
                     "platform/screen"],
}
# What a program, a library or a tool may include of the platform: the
# screens are the machine's own business.
PLATFORM_FACE = [CORE, MACHINE, "platform/pc", "platform/files", "platform/script",
                 "platform/recording"]

# The rooms of qrb. At tools/qrb's top stand its core, the failure that
# ends a command, which every room may use, and the tool itself (the files
# in QRB_TOOL_FILES): the table of commands and the program's main.
QRB = "tools/qrb"
QRB_TOOL = "tools/qrb (tool)"
QRB_TOOL_FILES = {"qrb_main.cpp", "qrb_tool.h", "qrb_tool.cpp"}
QRB_ROOMS = {
    QRB: [],
    "tools/qrb/colours": ["resource"] + PLATFORM_FACE,
    "tools/qrb/drawing": ["tools/qrb/colours", "resource", "graphics"],
    "tools/qrb/sample": ["tools/qrb/drawing", "resource"],
    "tools/qrb/files": [QRB, "resource/recovery", "resource"] + PLATFORM_FACE,
    "tools/qrb/png": ["tools/qrb/files", "tools/qrb/colours"],
    "tools/qrb/import_export": [QRB, "tools/qrb/png", "tools/qrb/files", "tools/qrb/colours",
                                "resource"],
    "tools/qrb/reports": ["tools/qrb/colours", "resource"],
    "tools/qrb/commands": [QRB, "tools/qrb/reports", "tools/qrb/import_export",
                           "tools/qrb/png", "tools/qrb/files", "tools/qrb/drawing",
                           "tools/qrb/colours", "tools/qrb/sample", "resource/recovery",
                           "resource"] + PLATFORM_FACE,
    QRB_TOOL: [QRB, "tools/qrb/commands"],
}

# A folder whose top holds a core and an assembly: the assembly's files, and
# the name it goes by in the table.
TOPS = {QRB: (QRB_TOOL, QRB_TOOL_FILES)}

# Programs -> toolkit -> graphics -> platform; the recovery folder ->
# resource -> platform.
LAYERS = {
    **PLATFORM_ROOMS,
    "resource": PLATFORM_FACE,
    "resource/recovery": ["resource"] + PLATFORM_FACE,
    "graphics": PLATFORM_FACE,
    "toolkit": ["graphics"] + PLATFORM_FACE,
    "viewer": ["toolkit", "graphics", "resource/recovery", "resource"] + PLATFORM_FACE,
    "editor": ["toolkit", "graphics", "resource/recovery", "resource"] + PLATFORM_FACE,
    **QRB_ROOMS,
    # The page's modules: the sample file's and Recover's code of qrb, and
    # the viewer's reading of its command line for the picture field.
    "web": ["viewer", "tools/qrb/sample", "tools/qrb/colours", "resource/recovery", "resource",
            "graphics"] + PLATFORM_FACE,
}
# Tests, benchmarks, fuzz targets and the guides' picture tools drive
# anything.
ANYTHING = ["tests", "bench", "fuzz", "docs/tools"]

# Host libraries' headers, by the first part of their name, and the folders
# that may include them.
NATIVE = [
    ("SDL", re.compile(r"SDL[^/]*\.h$"), ["platform/window"]),
    ("X11", re.compile(r"X11/"), ["platform/window"]),
    ("emscripten", re.compile(r"emscripten(\.h$|/)"), ["platform/web", "web"]),
    ("giflib", re.compile(r"gif_lib\.h$"), ["platform/recording"] + ANYTHING),
    ("libpng", re.compile(r"png(conf)?\.h$"), ["platform/window", "tools/qrb/png"] + ANYTHING),
]

CODE = (".h", ".cpp")
SKIPPED = {"build", ".git", "node_modules"}
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def unit_of(path):
    """The folder of the table that holds a path, or None."""
    assemblies = {assembly for assembly, _ in TOPS.values()}
    folders = sorted([f for f in LAYERS if f not in assemblies] + ANYTHING, key=len,
                     reverse=True)
    for folder in folders:
        if path.startswith(folder + "/"):
            rest = path[len(folder) + 1:]
            if folder not in TOPS:
                return folder
            # Such a top holds the core and the assembly; its folders are
            # rooms.
            if "/" not in rest:
                assembly, files = TOPS[folder]
                return assembly if rest in files else folder
    return None


def resolve(root, source, name):
    """The path from the root that a quoted include names."""
    beside = os.path.normpath(os.path.join(os.path.dirname(source), name))
    if os.path.exists(os.path.join(root, beside)):
        return beside
    return os.path.normpath(name)


def problems_in(root, source):
    unit = unit_of(source)
    if unit is None:
        return []
    found = []
    with open(os.path.join(root, source), encoding="utf-8", errors="replace") as text:
        for number, line in enumerate(text, 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            quote, name = match.groups()
            where = f"{source}:{number}"
            for library, pattern, allowed in NATIVE:
                if pattern.search(name) and unit not in allowed:
                    found.append(f"{where}: {unit} -> {library}: <{name}> belongs to "
                                 f"{', '.join(allowed)} only")
            if quote != '"':
                continue
            target = unit_of(resolve(root, source, name))
            if target is None or target == unit or unit in ANYTHING:
                continue
            if target not in LAYERS.get(unit, []):
                found.append(f"{where}: {unit} -> {target}: \"{name}\" is not a layer "
                             f"{unit} may use")
    return found


def sources(root):
    for folder, subfolders, files in os.walk(root):
        subfolders[:] = sorted(d for d in subfolders
                               if d not in SKIPPED and not d.startswith("build"))
        for name in sorted(files):
            if name.endswith(CODE):
                yield os.path.relpath(os.path.join(folder, name), root)


def check(root):
    found = []
    for source in sources(root):
        found.extend(problems_in(root, source))
    return found


def main(argv):
    if len(argv) != 2:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    found = check(argv[1])
    for line in found:
        print(line)
    if found:
        print(f"{len(found)} include(s) against the layers (tests/layering/check_includes.py)")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
