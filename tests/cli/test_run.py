import os

import clitest

PANELS = """Panels
No\tCount\tMaterial\tXL\tYL\tZL
1\t2\tBirch\t1000\t500\t19
"""
PARTS = """Parts
No\tCount\tMaterial\tTurnable\tXL\tYL\tZL
1\t2\tBirch\tY\t300\t200\t19
"""


def project(*sections, settings=""):
    return "Pellom\nOptType\t11\n" + settings + "\n" + "\n".join(sections)


class FilePass(clitest.CliTest):
    def test_outputs_go_to_output_dir_only_when_the_project_is_there(self):
        os.mkdir(self.path("in"))
        os.mkdir(self.path("out"))
        self.write("in/a.opt", project(PANELS, PARTS, settings="OutputDir\tout/\n"))
        self.write("in/b.opt", project(PANELS, PARTS, settings="OutputDir\tout\n"))
        self.write("out/b.opt", "a copy of the order\n")
        r = self.run_pellom("-xml", "in/a.opt", "in/b.opt")
        self.assertEqual(r.returncode, 1)  # both runs fail (algorithm 11 is not built)
        self.assertIn("File not found out/a.opt: using current dir. \n", r.out)
        self.assertTrue(os.path.exists(self.path("in/a.xml")))
        self.assertTrue(os.path.exists(self.path("out/b.xml")))
        self.assertFalse(os.path.exists(self.path("in/b.xml")))
        self.assertEqual(r.out.count("Optimization failed: Error=1 \n"), 2)

    def test_invalid_project_is_reported_and_still_written(self):
        self.write("p.opt", project(PANELS))
        self.write("q.opt", project(PARTS))
        r = self.run_pellom("-v", "-xml", "p.opt", "q.opt")
        self.assertEqual(r.returncode, 1)
        self.assertIn("Inputfile: p.opt \n", r.out)
        self.assertIn("Invalid input data in project: status=2\n", r.out)
        self.assertIn("Invalid input data in project: status=3\n", r.out)
        self.assertIn("Writing xml solution file: p.xml \n", r.out)
        with open(self.path("q.xml"), encoding="latin-1") as f:
            self.assertIn("#3:", f.read())

    def test_label_takes_the_next_argument_only_when_it_is_a_number(self):
        self.write("3.opt", project(PANELS, PARTS))
        r = self.run_pellom("-label", "3.opt")
        self.assertIn("Option -label needs a number, not 3.opt: ignored\n", r.out)
        self.assertNotIn("print label", r.out)
        # 3.opt stays a project file and is run (and fails: algorithm 11 is not built).
        self.assertIn("Optimization failed: Error=1 \n", r.out)
        self.assertEqual(r.returncode, 1)


if __name__ == "__main__":
    clitest.main()
