"""The layering check itself: planted includes in a scratch tree that carries
the real README.md are found, allowed ones are not; so are console writes
that bypass PrintFn."""
import itertools
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
CHECK = os.path.join(HERE, "..", "layering.py")
README = os.path.join(HERE, "..", "..", "README.md")

# The layers as they are meant to be: each folder and the folders it may
# include besides its own. The README's table must say the same.
MEANT = {
    "main": {"app", "selftest", "platform"},
    "selftest": {"app", "pallet", "render", "project", "platform"},
    "app": {"pallet", "opt", "render", "project", "common", "platform"},
    "pallet": {"opt", "project", "platform"},
    "opt": {"project", "platform"},
    "render": {"project", "platform"},
    "project": {"platform"},
    "common": {"platform"},
    "platform": set(),
}
FOLDERS = set(MEANT) | {"tests", "bench"}
MEANT["tests"] = MEANT["bench"] = FOLDERS
POSIX_ALLOWED = {"platform", "tests"}
POSIX_INCLUDES = [
    "<unistd.h>", "<dirent.h>", "<fcntl.h>", "<signal.h>", "<spawn.h>", "<pthread.h>", "<sys/stat.h>",
    "<sys/wait.h>", "<poll.h>",
]


class LayeringCheck(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="pellom-layering-")

    def tearDown(self):
        shutil.rmtree(self.root, ignore_errors=True)

    def run_check(self, files, readme=True):
        shutil.rmtree(self.root)
        os.makedirs(self.root)
        if readme:
            shutil.copy(README, os.path.join(self.root, "README.md"))
        for name, text in files.items():
            path = os.path.join(self.root, name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w") as f:
                f.write(text)
        return subprocess.run([sys.executable, CHECK, self.root], capture_output=True, text=True)

    def test_every_forbidden_arrow_fails(self):
        planted = {}
        for source, target in itertools.product(sorted(FOLDERS), sorted(FOLDERS)):
            if source != target and target not in MEANT[source]:
                planted["%s/From_%s.cpp" % (source, target)] = '// file\n#include "%s/X.h"\n' % target
        for folder in sorted(FOLDERS - POSIX_ALLOWED):
            for n, header in enumerate(POSIX_INCLUDES):
                planted["%s/Posix%d.cpp" % (folder, n)] = "// file\n#include %s\n" % header
        result = self.run_check(planted)
        self.assertEqual(result.returncode, 1, result.stdout)
        unreported = [n for n, text in planted.items() if n + ":2: " + text.splitlines()[1] not in result.stdout]
        self.assertEqual(unreported, [])
        self.assertIn("%d include(s) break the layering" % len(planted), result.stdout)

    def test_every_allowed_arrow_passes(self):
        planted = {}
        for source in sorted(FOLDERS):
            lines = ['#include "%s/X.h"' % t for t in sorted(MEANT[source] | {source})]
            if source in POSIX_ALLOWED:
                lines += ["#include %s" % h for h in POSIX_INCLUDES]
            planted["%s/sub/A.cpp" % source] = "\n".join(lines) + "\n"
        result = self.run_check(planted)
        self.assertEqual(result.returncode, 0, result.stdout)

    def test_each_form_of_include(self):
        cases = [
            # (file, include line, refused)
            ("render/A.h", '  #  include "../app/RunMain.h"', True),
            ("common/lib/x/A.cpp", '#include "../../opt/VoOpt.h"', True),
            ("opt/A.cpp", "#include <render/VoCanvas.h>", True),
            ("app/A.cpp", '#include "selftest/SelfTest.h"', True),
            ("opt/B.cpp", '#include "render/VoCanvas.h"', True),
            ("app/B.cpp", "#include <sys/wait.h>", True),
            ("A.cpp", "#include <cstdio>", True),
            ("scripts/gen.c", "#include <stdio.h>", True),
            ("common/lib/x/B.cpp", '#include "cole/cole.h"', False),
            ("opt/E.cpp", "#include <system_error>", False),
            ("opt/G.cpp", "#include <csignal>", False),
            ("opt/F.cpp", "// #include <unistd.h> in a comment", False),
        ]
        for name, line, refused in cases:
            with self.subTest(file=name, line=line):
                result = self.run_check({name: "// file\n" + line + "\n"})
                self.assertEqual(result.returncode, 1 if refused else 0, result.stdout)
                if refused:
                    self.assertIn(name + ":", result.stdout)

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

    def test_console_writes_outside_platform_fail(self):
        cases = [
            # (file, line, refused)
            ("pallet/A.cpp", '    printf("layer %d\\n", n);', True),
            ("opt/A.cpp", '    std::printf("%g\\n", x);', True),
            ("project/A.cpp", '    if (UseVerbose) std::puts("Import PartsOnly");', True),
            ("selftest/A.cpp", "    std::vprintf(format, args);", True),
            ("render/A.cpp", '    std::cout << "page" << std::endl;', True),
            ("common/lib/x/A.cpp", '    ::printf ("%s", t);', True),
            ("main/A.cpp", '    printf("usage\\n");', True),
            ("app/A.cpp", '    PrintFn("print label for %d\\n", n);', False),
            ("app/B.cpp", "    std::snprintf(text, sizeof text, \"%d\", n);", False),
            ("opt/B.cpp", "    std::vsnprintf(text, sizeof text, format, args);", False),
            ("project/B.cpp", '    std::fprintf(f, "%d\\n", n); std::fputs("x", f); std::vfprintf(f, format, a);', False),
            ("main/main.cpp", "    return RunMain(argc, argv, std::printf, nullptr, &SelfTestSeries);", False),
            ("opt/C.cpp", "    // printf(\"%d\", n) was the old trace", False),
            ("opt/D.cpp", '    Log("printf(%d) is the C way", n);', False),
            ("opt/E.cpp", "    /* puts(text);\n       std::cout << x; */ int y = 0;", False),
            ("platform/A.cpp", '    std::printf("%s", text);', False),
            ("tests/unit/A.cpp", '    std::printf("%s", text); std::cout << 1;', False),
            ("bench/A.cpp", "    std::cout << 1;", False),
        ]
        for name, line, refused in cases:
            with self.subTest(file=name, line=line):
                result = self.run_check({name: "// file\n" + line + "\n"})
                self.assertEqual(result.returncode, 1 if refused else 0, result.stdout)
                if refused:
                    self.assertIn(name + ":2: ", result.stdout)
                    self.assertIn("1 console write(s) bypass PrintFn", result.stdout)
                    self.assertNotIn("break the layering", result.stdout)

    def test_a_tree_without_its_folder_map_fails(self):
        result = self.run_check({"opt/A.cpp": '#include "project/Project.h"\n'}, readme=False)
        self.assertEqual(result.returncode, 1)
        self.assertIn("cannot read the folder map", result.stdout)


if __name__ == "__main__":
    unittest.main()
