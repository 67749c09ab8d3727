#!/usr/bin/env python3
"""Holds the libraries to their levels: a library may include headers of and link libraries of its
own level and the levels below it, never one above.

The levels are the top folders, lowest first. A header is known by its bare file name (the code
includes "Name.h", each library putting its folders on the include path), so an include names the
level of the folder that holds that header. Links are read from each level's CMakeLists.txt files:
every kelmarith_* library named in target_link_libraries of a level must be defined at that level
or below. Prints each violation and exits 1 when there is one.

Usage: check_levels.py [SOURCE_DIR]
"""
import os
import re
import sys

LEVELS = ["base", "core", "report", "app", "views", "widgetkit", "readings", "designer", "printing",
          "window", "program"]
SOURCE_ENDINGS = (".cpp", ".h")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)
ADD_LIBRARY = re.compile(r"add_library\(\s*(kelmarith_\w+)")
LINK_CALL = re.compile(r"target_link_libraries\(\s*(\S+)([^)]*)\)", re.DOTALL)
LIBRARY_NAME = re.compile(r"\bkelmarith_\w+")


def files_of(top, level, endings):
    for folder, _, names in os.walk(os.path.join(top, level)):
        for name in sorted(names):
            if name.endswith(endings):
                yield os.path.join(folder, name)


def level_of_headers(top):
    owner = {}
    for rank, level in enumerate(LEVELS):
        for path in files_of(top, level, (".h",)):
            owner.setdefault(os.path.basename(path), (rank, path))
    return owner


def include_violations(top, headers):
    found = []
    for rank, level in enumerate(LEVELS):
        for path in files_of(top, level, SOURCE_ENDINGS):
            with open(path, encoding="utf-8", errors="replace") as source:
                text = source.read()
            for included in INCLUDE.findall(text):
                known = headers.get(os.path.basename(included))
                if known and known[0] > rank:
                    found.append(f"{os.path.relpath(path, top)} ({level}) includes {included} "
                                 f"of level {LEVELS[known[0]]} ({os.path.relpath(known[1], top)})")
    return found


def cmake_texts(top, level):
    for path in files_of(top, level, ("CMakeLists.txt",)):
        with open(path, encoding="utf-8") as cmake:
            yield path, cmake.read()


def link_violations(top):
    library_rank = {}
    for rank, level in enumerate(LEVELS):
        for _, text in cmake_texts(top, level):
            for library in ADD_LIBRARY.findall(text):
                library_rank[library] = rank
    found = []
    for rank, level in enumerate(LEVELS):
        for path, text in cmake_texts(top, level):
            for target, arguments in LINK_CALL.findall(text):
                for linked in LIBRARY_NAME.findall(arguments):
                    linked_rank = library_rank.get(linked)
                    if linked_rank is not None and linked_rank > rank:
                        found.append(f"{os.path.relpath(path, top)}: {target} ({level}) links {linked} "
                                     f"of level {LEVELS[linked_rank]}")
    return found


def main():
    top = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
    violations = include_violations(top, level_of_headers(top)) + link_violations(top)
    for violation in violations:
        print(violation)
    present = [level for level in LEVELS if os.path.isdir(os.path.join(top, level))]
    print(f"levels: {len(violations)} violation(s) over {', '.join(present)}")
    return 1 if violations else 0


if __name__ == "__main__":
    sys.exit(main())
