"""The layering check itself: planted includes in a scratch tree are found,
allowed ones are not."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "layering.py")


class LayeringCheck(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="pellom-layering-")

    def tearDown(self):
        shutil.rmtree(self.root, ignore_errors=True)

    def run_check(self, files):
        for name, text in files.items():
            path = os.path.join(self.root, name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w") as f:
                f.write(text)
        return subprocess.run([sys.executable, CHECK, self.root], capture_output=True, text=True)

    def test_each_rule(self):
        cases = [
            # (file, include line, refused)
            ("opt/A.cpp", '#include "app/Globals.h"', True),
            ("render/A.h", '  #  include "../app/RunMain.h"', True),
            ("common/lib/x/A.cpp", '#include "app/Globals.h"', True),
            ("app/A.cpp", '#include "app/Globals.h"', False),
            ("tests/unit/a.cpp", '#include "app/Globals.h"', False),
            ("bench/a.cpp", '#include "app/RunMain.h"', False),
            ("selftest/a.cpp", '#include "app/RunProject.h"', False),
            ("project/A.cpp", '#include "opt/VoOpt.h"', True),
            ("project/A.h", '#include "render/VoCanvas.h"', True),
            ("project/B.cpp", '#include "platform/Output.h"', False),
            ("opt/B.cpp", '#include "render/VoCanvas.h"', False),
            ("project/C.cpp", "#include <unistd.h>", True),
            ("opt/C.cpp", "#include <sys/stat.h>", True),
            ("common/lib/D.c", "#include <dirent.h>", True),
            ("app/D.cpp", "#include <sys/wait.h>", True),
            ("platform/P.cpp", "#include <sys/stat.h>", False),
            ("tests/unit/b.cpp", "#include <sys/resource.h>", False),
            ("opt/E.cpp", "#include <system_error>", False),
            ("opt/F.cpp", "// #include <unistd.h> in a comment", False),
        ]
        for name, line, refused in cases:
            with self.subTest(file=name, line=line):
                shutil.rmtree(self.root)
                os.makedirs(self.root)
                result = self.run_check({name: "// file\n" + line + "\n"})
                self.assertEqual(result.returncode, 1 if refused else 0, result.stdout)
                if refused:
                    self.assertIn(name + ":2: " + line.strip(), result.stdout)

    def test_every_offence_is_listed_and_build_folders_are_skipped(self):
        result = self.run_check(
            {
                "project/A.cpp": '#include "opt/VoOpt.h"\n#include "render/VoCanvas.h"\n#include <dirent.h>\n',
                "build/gen/x.cpp": '#include "app/Globals.h"\n',
                "build-asan/y.h": "#include <unistd.h>\n",
                "opt/notes.txt": '#include "app/Globals.h"\n',
            }
        )
        self.assertEqual(result.returncode, 1)
        self.assertEqual(result.stdout.count("project/A.cpp:"), 3, result.stdout)
        self.assertNotIn("build", result.stdout)
        self.assertNotIn("notes", result.stdout)
        self.assertIn("3 include(s) break the layering", result.stdout)


if __name__ == "__main__":
    unittest.main()
