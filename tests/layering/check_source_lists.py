"""Checks that CMake names every source file of the project.

Each CMakeLists.txt lists its sources by name; none gathers them with
file(GLOB). A .cpp or .c file must then be named in the CMakeLists.txt of
its folder or of a folder above it (by its path from there, or by its stem,
as a macro that adds NAME.cpp is given NAME): a file that no list names is
never compiled, and its tests never run. A line names each file left out
and each glob: "tests/editor/a_test.cpp: named by no CMakeLists.txt".

Usage: check_source_lists.py SOURCE_ROOT
"""

import os
import re
import sys

SKIPPED = {".git", "node_modules"}
SOURCE_ENDINGS = (".cpp", ".c")
GLOB = re.compile(r"file\s*\(\s*GLOB", re.IGNORECASE)
COMMENT = re.compile(r"#.*$", re.MULTILINE)


def walk(root):
    """Every file under root, as a path from it with '/', build trees left out."""
    for folder, subfolders, files in os.walk(root):
        subfolders[:] = sorted(d for d in subfolders
                               if d not in SKIPPED and not d.startswith("build"))
        for name in sorted(files):
            yield os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/")


def names(text, path):
    """Whether the CMake text, its comments dropped, names path (a path from
    its folder) or its stem."""
    stem = os.path.splitext(path)[0]
    return any(re.search(r"(?<![\w./-])" + re.escape(word) + r"(?![\w.-])", text)
               for word in (path, stem))


def check(root):
    files = list(walk(root))
    lists = {}
    problems = []
    for path in files:
        if path.endswith("CMakeLists.txt") or path.endswith(".cmake"):
            with open(os.path.join(root, path), encoding="utf-8") as source:
                lists[path] = COMMENT.sub("", source.read())
            if GLOB.search(lists[path]):
                problems.append(f"{path}: gathers sources with file(GLOB); list them by name")
    for path in files:
        if not path.endswith(SOURCE_ENDINGS):
            continue
        folder = os.path.dirname(path)
        while True:
            cmake = f"{folder}/CMakeLists.txt" if folder else "CMakeLists.txt"
            below = path[len(folder) + 1:] if folder else path
            if cmake in lists and names(lists[cmake], below):
                break
            if not folder:
                problems.append(f"{path}: named by no CMakeLists.txt")
                break
            folder = os.path.dirname(folder)
    return problems


def main(argv):
    if len(argv) != 2:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    problems = check(argv[1])
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
