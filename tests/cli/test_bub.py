import re

import clitest

PROJECT = """Pellom
ProjectName\tGuillotine
TimeLimit\t1
SawWidth\t4

Panels
No\tCount\tMaterial\tXL\tYL\tZL
1\t0\tBirch\t1000\t2000\t19

Parts
No\tCount\tMaterial\tTurnable\tXL\tYL\tZL\tInformation
1\t1\tBirch\tY\t1500\t800\t19\tSide
2\t4\tBirch\tN\t300\t200\t19\tShelf
"""


class GuillotineCutter(clitest.CliTest):
    def solution_parts(self, xml):
        return re.findall(r"<SolutionPart [^>]*/>", xml)

    def test_bub_option_writes_turned_piece_and_cuts(self):
        self.write("a.opt", PROJECT)
        r = self.run_pellom("-bub", "-xml", "a.opt")
        self.assertEqual(r.returncode, 0, r.out)
        self.assertIn("optimization type: bub", r.out)
        with open(self.path("a.xml"), encoding="latin-1") as f:
            xml = f.read()
        parts = [p for p in self.solution_parts(xml) if "PartNo=" in p]
        self.assertEqual(len(parts), 5)
        side = [p for p in parts if "XL='800' YL='1500'" in p]
        self.assertEqual(len(side), 1, parts)
        self.assertIn("Angle='90'", side[0])
        self.assertTrue(all("Angle" not in p for p in parts if p not in side))
        self.assertRegex(xml, r"<SolutionCut [^>]*Length=")
        self.assertNotIn("Missing Parts", r.out)

    def test_default_algorithm_runs_both_cutters(self):
        self.write("a.opt", PROJECT)
        r = self.run_pellom("-v", "-xml", "a.opt")
        self.assertEqual(r.returncode, 0, r.out)
        self.assertIn("Starting BuB opt:", r.out)
        self.assertIn("Starting stripe opt:", r.out)
        self.assertRegex(r.out, r"New best is (BUB|stripe)!")
        with open(self.path("a.xml"), encoding="latin-1") as f:
            xml = f.read()
        self.assertEqual(len([p for p in self.solution_parts(xml) if "PartNo=" in p]), 5)


if __name__ == "__main__":
    clitest.main()
