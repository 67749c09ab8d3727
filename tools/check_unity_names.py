#!/usr/bin/env python3
"""Finds file-local names that two sources of one library share.

The unity build (KELMARITH_UNITY, CI's builds from a cold cache) compiles a library's sources a
batch at a time, as one translation unit: two file-local helpers of one name (in an anonymous
namespace or static at file scope) are then defined twice and the batch fails to compile. A
developer's build compiles one file at a time and never sees it; this check, a test of every
build, does.

A library is one kelmarith_level() call: the .cpp files of the folders it names. A file-local
name is one declared at the top of an anonymous namespace (`namespace {` at the start of a line,
up to its matching brace) or by a `static` declaration at the top of the file. The code is
formatted, so such a declaration begins at the start of a line; braces in comments, strings and
character literals do not count. Overloads count as one name: the check asks for names apart.

Prints each shared name with its files and exits 1 when there is one.

Usage: check_unity_names.py [SOURCE_DIR]
"""
import os
import re
import sys

LEVEL_CALL = re.compile(r"kelmarith_level\(\s*(\w+)(.*?)\)", re.DOTALL)
KEYWORDS = {"FOLDERS", "USES", "LIBRARIES", "EXCLUDE", "SOURCES"}
# The name a top-level declaration introduces: the identifier before its parameter list, its
# initializer, its array bounds or its body.
DECLARED = re.compile(r"([A-Za-z_]\w*)\s*(?:\(|=|\[|\{|;)")
TYPE_DECLARED = re.compile(r"^(?:struct|class|enum(?:\s+class)?|union)\s+([A-Za-z_]\w*)\s*(?:[{:;]|final|$)")
ALIAS_DECLARED = re.compile(r"^using\s+([A-Za-z_]\w*)\s*=")
SKIPPED_STARTS = ("//", "/*", "*", "#", "}", "{", "template", "using namespace", "public:", "private:",
                  "protected:", "Q_", "extern", "static_assert")


def libraries(top):
    """Library name -> its .cpp files, from the kelmarith_level() calls of the folders at the top."""
    found = {}
    for folder in sorted(os.listdir(top)):
        cmake_path = os.path.join(top, folder, "CMakeLists.txt")
        if folder == "tests" or not os.path.isfile(cmake_path):
            continue
        with open(cmake_path, encoding="utf-8") as text:
            cmake = text.read()
        for name, arguments in LEVEL_CALL.findall(cmake):
            folders, excluded, keyword = [], set(), None
            for word in arguments.split():
                if word in KEYWORDS:
                    keyword = word
                elif keyword == "FOLDERS":
                    folders.append(os.path.normpath(os.path.join(top, folder, word)))
                elif keyword == "EXCLUDE":
                    excluded.add(os.path.normpath(os.path.join(top, folder, word)))
            found[name] = [os.path.join(source_folder, source) for source_folder in folders
                           for source in sorted(os.listdir(source_folder))
                           if source.endswith(".cpp") and os.path.join(source_folder, source) not in excluded]
    return found


def declared_name(statement):
    statement = statement.strip()
    for pattern in (TYPE_DECLARED, ALIAS_DECLARED):
        match = pattern.match(statement)
        if match:
            return match.group(1)
    match = DECLARED.search(statement)
    if not match or match.group(1) in ("operator", "Q_DECLARE_METATYPE"):
        return None
    return match.group(1)


STRING_OR_CHAR = re.compile(r'"(?:\\.|[^"\\])*"|\'(?:\\.|[^\'\\])*\'')
LINE_COMMENT = re.compile(r"//.*")
BLOCK_COMMENT = re.compile(r"/\*.*?\*/", re.DOTALL)


def code_lines(path):
    """The source's lines without comments, strings and character literals (emptied, so that
    braces inside them do not count), one line each as in the file."""
    with open(path, encoding="utf-8", errors="replace") as text:
        source = text.read()
    source = BLOCK_COMMENT.sub(lambda match: "\n" * match.group(0).count("\n"), source)
    lines = []
    for line in source.splitlines():
        if line.lstrip().startswith("#"):
            lines.append("")
            continue
        lines.append(LINE_COMMENT.sub("", STRING_OR_CHAR.sub('""', line)))
    return lines


def file_local_names(path):
    """The names a source declares in its anonymous namespaces and as static at file scope."""
    names = set()
    depth = 0
    anonymous = []  # the depths inside each open anonymous namespace
    statement_start = True
    for line in code_lines(path):
        top_level = depth == 0 or (anonymous and depth == anonymous[-1])
        if line.startswith("namespace {") or line.startswith("namespace{"):
            anonymous.append(depth + 1)
        elif top_level and statement_start and line and not line[0].isspace() \
                and not line.startswith(SKIPPED_STARTS) and (depth > 0 or line.startswith("static ")):
            name = declared_name(line)
            if name:
                names.add(name)
        for character in line:
            if character == "{":
                depth += 1
            elif character == "}":
                depth -= 1
                if anonymous and depth < anonymous[-1]:
                    anonymous.pop()
        stripped = line.strip()
        if stripped:
            statement_start = stripped.endswith((";", "{", "}"))
    return names


def main():
    top = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
    clashes = 0
    for library, sources in sorted(libraries(top).items()):
        owners = {}
        for source in sources:
            for name in file_local_names(source):
                owners.setdefault(name, []).append(os.path.relpath(source, top))
        for name, files in sorted(owners.items()):
            if len(files) > 1:
                clashes += 1
                print(f"{library}: file-local '{name}' in {', '.join(files)}")
    print(f"unity names: {clashes} shared file-local name(s)")
    return 1 if clashes else 0


if __name__ == "__main__":
    sys.exit(main())
