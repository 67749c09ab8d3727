#!/usr/bin/env python3
"""The level check against planted faults: on a copy of the real tree's level declarations and
sources, each planted include or link must be reported, and the untouched copy must pass."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

SOURCE = os.path.abspath(sys.argv.pop(1) if len(sys.argv) > 1 else
                         os.path.join(os.path.dirname(__file__), "..", ".."))
CHECK = os.path.join(SOURCE, "tools", "check_levels.py")
LEVELS = ["base", "core", "report", "app", "views", "widgetkit", "readings", "designer", "printing",
          "window", "program", "tests"]


def copy_tree(target):
    """The sources and CMake files of every level and of the tests: all the check reads."""
    for level in LEVELS:
        for folder, _, names in os.walk(os.path.join(SOURCE, level)):
            kept = [n for n in names if n.endswith((".cpp", ".h")) or n == "CMakeLists.txt"]
            if not kept:
                continue
            copy = os.path.join(target, os.path.relpath(folder, SOURCE))
            os.makedirs(copy, exist_ok=True)
            for name in kept:
                shutil.copyfile(os.path.join(folder, name), os.path.join(copy, name))


def run_check(top):
    done = subprocess.run([sys.executable, CHECK, top], capture_output=True, text=True)
    return done.returncode, done.stdout


class PlantedFaults(unittest.TestCase):
    def setUp(self):
        self.top = tempfile.mkdtemp()
        copy_tree(self.top)

    def tearDown(self):
        shutil.rmtree(self.top)

    def plant(self, relative, text):
        with open(os.path.join(self.top, relative), "a", encoding="utf-8") as source:
            source.write(text)

    def test_copy_passes(self):
        code, out = run_check(self.top)
        self.assertEqual(code, 0, out)

    def test_planted_faults_are_reported(self):
        cases = [
            # widgetkit declares only base: the Mediator of app is out of bounds though app is lower.
            ("widgetkit/CStyleManager.cpp", '#include "Mediator.h"\n', "Mediator.h"),
            # The report document stays free of the designer's widgets.
            ("designer/document/ReportDocument.cpp", '#include "CReportCreator.h"\n', "CReportCreator.h"),
            # An upward include.
            ("core/workers/ThreadCreate.cpp", '#include "InfoControl.h"\n', "InfoControl.h"),
            # Within core, a family includes none above it: a record no search, settings no finder.
            ("core/records/PersonalData.h", '#include "AspectPeriodScan.h"\n', "AspectPeriodScan.h"),
            ("core/settings/AspectDefaults.h", '#include "AspectFinder.h"\n', "AspectFinder.h"),
            # A suite holds to its level's uses too.
            ("tests/base/tst_timezone.cpp", '#include "Calculation.h"\n', "Calculation.h"),
            # A link the level does not declare.
            ("widgetkit/CMakeLists.txt", "target_link_libraries(kelmarith_widgetkit PUBLIC kelmarith_app)\n",
             "kelmarith_app"),
        ]
        for relative, text, named in cases:
            with self.subTest(relative=relative):
                original = open(os.path.join(self.top, relative), encoding="utf-8").read()
                self.plant(relative, text)
                code, out = run_check(self.top)
                self.assertEqual(code, 1, out)
                self.assertIn(named, out)
                with open(os.path.join(self.top, relative), "w", encoding="utf-8") as source:
                    source.write(original)

    def test_core_folder_outside_the_family_order_is_refused(self):
        os.makedirs(os.path.join(self.top, "core", "extras"))
        with open(os.path.join(self.top, "core", "extras", "Extra.h"), "w", encoding="utf-8") as header:
            header.write("#pragma once\n")
        code, out = run_check(self.top)
        self.assertEqual(code, 1, out)
        self.assertIn("core folder extras has no place", out)

    def test_use_of_a_higher_level_is_refused(self):
        path = os.path.join(self.top, "widgetkit", "CMakeLists.txt")
        text = open(path, encoding="utf-8").read().replace("USES base", "USES base readings")
        with open(path, "w", encoding="utf-8") as cmake:
            cmake.write(text)
        code, out = run_check(self.top)
        self.assertEqual(code, 1, out)
        self.assertIn("widgetkit declares a use of readings", out)


if __name__ == "__main__":
    unittest.main()
