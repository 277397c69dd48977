import re

import clitest

MIXED = """Pellom
ProjectName\tMixed
TimeLimit\t1
SawWidth\t4

Panels
No\tCount\tMaterial\tXL\tYL\tZL
1\t0\tBirch\t2000\t1000\t19
2\t1\tOak\t1200\t800\t19

Parts
No\tCount\tMaterial\tTurnable\tXL\tYL\tZL
1\t7\tBirch\tY\t600\t400\t19
2\t12\tBirch\tN\t300\t250\t19
3\t5\tBirch\tY\t900\t150\t19
4\t6\tOak\tY\t700\t300\t19
5\t4\tOak\tN\t450\t450\t19
"""


def attrs(element):
    return dict(re.findall(r"(\w+)='([^']*)'", element))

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

    def test_every_cutting_option_gives_a_sound_solution(self):
        # Pieces lie on their panel without overlapping, the limited panel is
        # cut at most once, and the panel without limit yields every part.
        self.write("m.opt", MIXED)
        for option in ([], ["-bub"], ["-allcut"], ["-bar"]):
            with self.subTest(option=option):
                r = self.run_pellom(*option, "-xml", "m.opt")
                self.assertEqual(r.returncode, 0, r.out + r.err)
                with open(self.path("m.xml"), encoding="latin-1") as f:
                    xml = f.read()
                panels = {float(a["XL"]) * float(a["YL"]): a for a in map(attrs, re.findall(r"<Panel [^>]*/>", xml))}
                parts = [attrs(p) for p in re.findall(r"<Part [^>]*/>", xml)]
                pieces = [attrs(p) for p in self.solution_parts(xml)]
                placed = [0] * len(parts)
                used = {}
                for lay in map(attrs, re.findall(r"<SolutionLayout [^>]*/>", xml)):
                    panel = panels[float(lay["BasePartArea"])]
                    n = int(lay["LayoutCount"])
                    used[panel["Material"]] = used.get(panel["Material"], 0) + n
                    first = int(lay["PartNo"])
                    boxes = []
                    for piece in pieces[first:first + int(lay["PartCount"])]:
                        x, y, xl, yl = (float(piece[k]) for k in ("X", "Y", "XL", "YL"))
                        self.assertTrue(x >= 0 and y >= 0 and x + xl <= float(panel["XL"]) and
                                        y + yl <= float(panel["YL"]), piece)
                        for bx, by, bxl, byl in boxes:
                            self.assertFalse(x < bx + bxl and bx < x + xl and y < by + byl and by < y + yl, piece)
                        boxes.append((x, y, xl, yl))
                        if "Type" in piece:
                            continue
                        size = (xl, yl) if "Angle" not in piece else (yl, xl)
                        k = [i for i, p in enumerate(parts)
                             if (float(p["XL"]), float(p["YL"])) == size and p["Material"] == panel["Material"]]
                        self.assertEqual(len(k), 1, piece)
                        placed[k[0]] += n
                self.assertLessEqual(used.get("Oak", 0), 1)
                for p, got in zip(parts, placed):
                    if p["Material"] == "Birch":
                        self.assertEqual(got, int(p["Count"]), p)
                    else:
                        self.assertLessEqual(got, int(p["Count"]), p)

    def test_bar_pieces_on_a_panel_end_the_run(self):
        # Pieces of no width (valid with -bar) on a panel: the stripe cutter
        # once kept choosing an empty stripe and never came back.
        self.write("z.opt", "Pellom\nTimeLimit\t1\nSawWidth\t0\n\nPanels\nCount\tMaterial\tXL\tYL\tZL\n"
                   "1\tA\t6000\t2070\t19\n\nParts\nCount\tMaterial\tTurnable\tXL\tYL\tZL\n50\tA\tY\t454\t0\t19\n")
        r = self.run_pellom("-v", "-bar", "-xml", "z.opt", timeout=60)
        self.assertEqual(r.returncode, 0, r.out + r.err)
        self.assertIn("Starting stripe opt:", r.out)
        self.assertIn("Writing xml solution file: z.xml", r.out)
        with open(self.path("z.xml"), encoding="latin-1") as f:
            self.assertRegex(f.read(), r"<SolutionPart [^>]*PartNo=")


if __name__ == "__main__":
    clitest.main()
