#!/usr/bin/env python3
"""The unity-name check on small trees: a file-local name shared by two sources of one library is
reported, wherever in the file it stands; names that cannot meet in one batch are not."""
import os
import shutil
import subprocess
import sys
import tempfile
import textwrap
import unittest

SOURCE = os.path.abspath(sys.argv.pop(1) if len(sys.argv) > 1 else
                         os.path.join(os.path.dirname(__file__), "..", ".."))
CHECK = os.path.join(SOURCE, "tools", "check_unity_names.py")

# Two levels: lib (folders . and sub) and other.
CMAKE = {
    "lib": "kelmarith_level(lib\n  FOLDERS . sub\n  EXCLUDE sub/Apart.cpp\n  USES base)\n",
    "other": "kelmarith_level(other\n  FOLDERS .\n  USES lib)\n",
}

# The first source of every case: a file-local helper `shared` behind an array whose closing
# brace stands at the start of a line, and braces inside a comment and a string.
FIRST = """\
    #include "First.h"

    namespace {
    const int table[] = {
        1, 2,
    };
    // a stray { in a comment
    const char *const text = "{";
    int shared(int value)
    {
        return value;
    }
    } // namespace
    """


class UnityNames(unittest.TestCase):
    def setUp(self):
        self.top = tempfile.mkdtemp()
        for level, cmake in CMAKE.items():
            os.makedirs(os.path.join(self.top, level, "sub"))
            self.write(f"{level}/CMakeLists.txt", cmake)
        self.write("lib/First.cpp", FIRST)

    def tearDown(self):
        shutil.rmtree(self.top)

    def write(self, relative, text):
        with open(os.path.join(self.top, relative), "w", encoding="utf-8") as source:
            source.write(textwrap.dedent(text))

    def run_check(self):
        done = subprocess.run([sys.executable, CHECK, self.top], capture_output=True, text=True)
        return done.returncode, done.stdout

    def test_shared_file_local_names_are_reported(self):
        cases = [
            ("in an anonymous namespace", "lib/sub/Second.cpp",
             "namespace {\nconstexpr int shared = 3;\n} // namespace\n"),
            ("static at file scope", "lib/Second.cpp", "static double shared(double value) { return value; }\n"),
            ("a type", "lib/Second.cpp", "namespace {\nstruct shared\n{\n    int value;\n};\n}\n"),
        ]
        for label, relative, text in cases:
            with self.subTest(label):
                self.write(relative, text)
                code, out = self.run_check()
                self.assertEqual(code, 1, out)
                self.assertIn("lib: file-local 'shared'", out)
                os.remove(os.path.join(self.top, relative))

    def test_names_that_never_meet_pass(self):
        cases = [
            ("another library", "other/Second.cpp", "namespace {\nint shared(int v) { return v; }\n}\n"),
            ("an excluded source", "lib/sub/Apart.cpp", "namespace {\nint shared(int v) { return v; }\n}\n"),
            ("a member and a local", "lib/Second.cpp",
             "namespace {\nstruct Holder\n{\n    int shared(int v);\n};\n}\n"
             "int Holder::shared(int v)\n{\n    static int shared = v;\n    return shared;\n}\n"),
            ("a named namespace", "lib/Second.cpp", "namespace Named {\nint shared(int v) { return v; }\n}\n"),
        ]
        for label, relative, text in cases:
            with self.subTest(label):
                self.write(relative, text)
                code, out = self.run_check()
                self.assertEqual(code, 0, out)
                os.remove(os.path.join(self.top, relative))


if __name__ == "__main__":
    unittest.main()
