#!/usr/bin/env python3
"""Holds the libraries to the uses each level declares.

Every level is one kelmarith_level() call in its CMakeLists.txt (the program's kelmarith_executable()), whose USES list names the lower
levels it may use. A header is known by its bare file name (the code includes "Name.h", each library
putting its folders on the include path), so an include names the level of the folder that holds the
header. The check fails on
- an include of a header of a level the including level does not declare (nor its own),
- a kelmarith_* library linked by a level that it does not declare,
- a declared use of a level above the declaring one (the levels stay an order, lowest first),
- an include into a folder kept apart within its level (designer/document, the report document
  that the print path uses, includes nothing of the designer's widgets),
- an include within core of a family above the including one (core's folders are families in an
  order of their own, lowest first, as the levels are).
The suites in tests/<level>/ and their support in tests/support/<level>/ may include what their
level reaches through its uses and theirs, and the support headers count as headers of their level.

Prints each violation and exits 1 when there is one.

Usage: check_levels.py [SOURCE_DIR]
"""
import os
import re
import sys

LEVELS = ["base", "core", "report", "app", "views", "widgetkit", "readings", "designer", "printing",
          "window", "program"]
# Folder kept apart -> the folders of its level it may not include from.
APART = {"designer/document": ["designer/dialogs", "designer/properties", "designer/editor"]}
# The families of core, lowest first; "." is core's own folder (the calculation facade and civil
# time), above the records and definitions it works on, below the searches and workers that ask it.
CORE_FAMILIES = ["records", "points", "ephemeris", "settings", "aspects", ".", "periods", "workers"]
SOURCE_ENDINGS = (".cpp", ".h")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)
LEVEL_CALL = re.compile(r"kelmarith_(?:level|executable)\(\s*(\w+)(.*?)\)", re.DOTALL)
KEYWORDS = {"FOLDERS", "USES", "LIBRARIES", "EXCLUDE", "SOURCES"}
ADD_LIBRARY = re.compile(r"add_library\(\s*(kelmarith_\w+)")
LINK_CALL = re.compile(r"target_link_libraries\(\s*(\S+)([^)]*)\)", re.DOTALL)
LIBRARY_NAME = re.compile(r"\bkelmarith_\w+")


def files_of(folder, endings):
    for path, _, names in os.walk(folder):
        for name in sorted(names):
            if name.endswith(endings):
                yield os.path.join(path, name)


def read(path):
    with open(path, encoding="utf-8", errors="replace") as text:
        return text.read()


def declared_uses(top):
    """Level -> the set of levels it declares in its kelmarith_level() call."""
    uses = {}
    for level in LEVELS:
        cmake = os.path.join(top, level, "CMakeLists.txt")
        if not os.path.exists(cmake):
            continue
        for name, arguments in LEVEL_CALL.findall(read(cmake)):
            words = arguments.split()
            listed, keyword = [], None
            for word in words:
                if word in KEYWORDS:
                    keyword = word
                elif keyword == "USES":
                    listed.append(word)
            # An executable's call names the program, not a level: its uses are its level's.
            uses[name if name in LEVELS else level] = set(listed)
        uses.setdefault(level, set())
    return uses


def header_owners(top):
    """Bare header name -> (level, path relative to top) of the lowest level holding it."""
    owner = {}
    for level in LEVELS:
        for folder in (os.path.join(top, level), os.path.join(top, "tests", "support", level)):
            for path in files_of(folder, (".h",)):
                owner.setdefault(os.path.basename(path), (level, os.path.relpath(path, top)))
    return owner


def reach(uses, level):
    """The levels a level reaches through its uses and theirs."""
    reached, todo = set(), [level]
    while todo:
        for used in uses.get(todo.pop(), set()):
            if used not in reached:
                reached.add(used)
                todo.append(used)
    return reached


def include_violations(top, uses, owners):
    found = []
    # A library includes what it declares; a suite and its support whatever its level reaches, as
    # its support links the support of the levels below.
    checked = [(level, os.path.join(top, level), uses.get(level, set())) for level in LEVELS]
    checked += [(level, os.path.join(top, "tests", level), reach(uses, level)) for level in LEVELS]
    checked += [(level, os.path.join(top, "tests", "support", level), reach(uses, level))
                for level in LEVELS]
    for level, folder, declared in checked:
        allowed = declared | {level}
        for path in files_of(folder, SOURCE_ENDINGS):
            relative = os.path.relpath(path, top)
            for included in INCLUDE.findall(read(path)):
                known = owners.get(os.path.basename(included))
                if not known:
                    continue
                owner_level, owner_path = known
                if owner_level not in allowed:
                    found.append(f"{relative} ({level}) includes {included} of level {owner_level} "
                                 f"({owner_path}), which {level} does not declare")
                for apart, forbidden in APART.items():
                    if relative.startswith(apart + "/") and any(owner_path.startswith(f + "/")
                                                                for f in forbidden):
                        found.append(f"{relative} ({apart}) includes {included} ({owner_path})")
    return found


def core_family_violations(top):
    core = os.path.join(top, "core")
    family_of = {}
    for path in files_of(core, SOURCE_ENDINGS):
        family_of[os.path.basename(path)] = os.path.relpath(os.path.dirname(path), core)
    found = []
    for path in files_of(core, SOURCE_ENDINGS):
        relative = os.path.relpath(path, top)
        family = os.path.relpath(os.path.dirname(path), core)
        if family not in CORE_FAMILIES:
            found.append(f"{relative}: core folder {family} has no place in the core family order")
            continue
        for included in INCLUDE.findall(read(path)):
            other = family_of.get(os.path.basename(included))
            if other not in CORE_FAMILIES:
                continue
            if CORE_FAMILIES.index(other) > CORE_FAMILIES.index(family):
                found.append(f"{relative} (core family {family}) includes {included} of the higher "
                             f"family {other}")
    return found


def link_violations(top, uses):
    defined_at = {}
    for level in LEVELS:
        for path in files_of(os.path.join(top, level), ("CMakeLists.txt",)):
            text = read(path)
            for library in ADD_LIBRARY.findall(text):
                defined_at[library] = level
            for name, _ in LEVEL_CALL.findall(text):
                if name in LEVELS:
                    defined_at[f"kelmarith_{name}"] = level
    found = []
    for level in LEVELS:
        allowed = uses.get(level, set()) | {level}
        for path in files_of(os.path.join(top, level), ("CMakeLists.txt",)):
            for target, arguments in LINK_CALL.findall(read(path)):
                for linked in LIBRARY_NAME.findall(arguments):
                    linked_level = defined_at.get(linked)
                    if linked_level is not None and linked_level not in allowed:
                        found.append(f"{os.path.relpath(path, top)}: {target} ({level}) links {linked} "
                                     f"of level {linked_level}, which {level} does not declare")
    return found


def order_violations(uses):
    found = []
    for level, used in uses.items():
        if level not in LEVELS:
            continue
        for other in sorted(used):
            if other not in LEVELS or LEVELS.index(other) >= LEVELS.index(level):
                found.append(f"{level} declares a use of {other}, which is not a level below it")
    return found


def main():
    top = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
    uses = declared_uses(top)
    violations = (order_violations(uses) + include_violations(top, uses, header_owners(top))
                  + link_violations(top, uses) + core_family_violations(top))
    for violation in violations:
        print(violation)
    present = [level for level in LEVELS if os.path.isdir(os.path.join(top, level))]
    print(f"levels: {len(violations)} violation(s) over {', '.join(present)} and their tests")
    return 1 if violations else 0


if __name__ == "__main__":
    sys.exit(main())
