"""Circle cutting from the command line: the disc sample with its XML, PDF
and HTML outputs, an XML disc project, and discs on a pallet."""
import itertools
import math
import os
import shutil
import subprocess
import unittest
import xml.etree.ElementTree as ET

import clitest

EXAMPLE = os.path.join(clitest.SOURCE, "examples", "discs.opt")


def disc_faults(root, diameter, packing, x, y):
    """The faults of the discs of an XML solution: a written diameter other
    than the ordered one, a Type attribute, a centre closer than half the
    packing diameter to an edge of x by y, two centres closer than a packing
    diameter (1e-6 of the panel size allowed)."""
    tol = 1e-6 * max(x, y)
    faults = []
    discs = []
    for e in root.find("SolutionParts"):
        cx, cy = float(e.get("X")), float(e.get("Y"))
        if float(e.get("XL")) != diameter or float(e.get("YL")) != 0:
            faults.append("disc %s: XL %s YL %s" % (e.get("No"), e.get("XL"), e.get("YL")))
        if e.get("Type") is not None:
            faults.append("disc %s: Type %s" % (e.get("No"), e.get("Type")))
        half = packing / 2
        if not (half - tol <= cx <= x - half + tol and half - tol <= cy <= y - half + tol):
            faults.append("disc %s: centre %g %g near an edge" % (e.get("No"), cx, cy))
        discs.append((cx, cy))
    for (ax, ay), (bx, by) in itertools.combinations(discs, 2):
        if math.hypot(ax - bx, ay - by) < packing - tol:
            faults.append("discs at %g %g and %g %g overlap" % (ax, ay, bx, by))
    return faults


class Circles(clitest.CliTest):
    def parse(self, name):
        with open(self.path(name), "rb") as f:
            return ET.fromstring(f.read())

    def test_disc_sample_with_all_outputs(self):
        shutil.copy(EXAMPLE, self.path("discs.opt"))
        r = self.run_pellom("-xml", "-pdf", "-html", "discs.opt")
        self.assertEqual(r.returncode, 0, r.out + r.err)
        self.assertNotIn("Optimization failed", r.out)
        root = self.parse("discs.xml")
        self.assertEqual(root.get("Type"), "6")
        self.assertEqual(root.get("Status"), "0")
        parts = root.find("SolutionParts")
        self.assertEqual(parts.get("Count"), "16")
        self.assertEqual(len(parts), 16)
        self.assertEqual(disc_faults(root, 334, 334, 2000, 1000), [])
        layout = root.find("SolutionLayouts")[0]
        self.assertEqual((layout.get("LayoutCount"), layout.get("PartCount"), layout.get("Usage")), ("1", "16", "70.09"))
        self.assertEqual(root.find("Parts")[0].get("Required"), "16")

        text = subprocess.run(["pdftotext", "-layout", self.path("discs.pdf"), "-"], capture_output=True,
                              check=True).stdout.decode("latin-1")
        # The part list of the layout: diameter (its first letter) and height.
        self.assertRegex(text, r"No\s+Quantity\s+d\s+Height")
        self.assertRegex(text, r"#1\s+16\s+334\s+10\s+Disc")
        self.assertIn("diameter", text)
        picture = self.path("discs.html_L0.png")
        self.assertTrue(os.path.getsize(picture) > 0)
        with open(picture, "rb") as f:
            self.assertEqual(f.read(8), b"\x89PNG\r\n\x1a\n")
        with open(self.path("discs.html"), encoding="latin-1") as f:
            self.assertIn("discs.html_L0.png", f.read())

    def test_xml_project_of_algorithm_16_with_margin_and_saw_width(self):
        # A disc with only "Margin" keeps its size; the margin and the saw
        # width widen the room it takes, not the disc written.
        self.write("d.xml", """<?xml version="1.0"?>
<Project Mode="1" Type="16" Language="en">
  <Panels Count="1"><Panel No="1" Count="2" XL="1000" YL="1000" ZL="10" /></Panels>
  <Parts Count="1"><Part No="7" Count="150" XL="90" YL="0" ZL="10" Margin="3" /></Parts>
  <Settings SawWidth="2" BasePartMarginXL="10" BasePartMarginYL="10" />
</Project>
""")
        r = self.run_pellom("-xml", "d.xml")
        self.assertEqual(r.returncode, 0, r.out + r.err)
        root = self.parse("d-solution.xml")
        self.assertEqual(root.get("Status"), "0")
        self.assertEqual(disc_faults(root, 90, 100, 1000, 1000), [])
        layout = root.find("SolutionLayouts")[0]
        self.assertEqual((layout.get("PartCount"), layout.get("LayoutCount")), ("100", "2"))
        part = root.find("Parts")[0]
        self.assertEqual((part.get("XL"), part.get("Margin"), part.get("Required")), ("90", "3", "200"))

    def test_discs_no_panel_holds_are_listed_as_missing(self):
        # 250 discs of 100, 100 on a panel of 1000 x 1000.
        # (algorithm line, panels in stock, the list printed)
        cases = [
            ("", 2, "\nMissing Parts:\npart[1] 100.00 x 0.00   --> Diff 50 \n"),
            ("OptType\t16\n", 2, "\nMissing Parts:\npart[1] 100.00 x 0.00   --> Diff 50 \n"),
            ("", 0, None),
            ("OptType\t16\n", 3, None),
        ]
        for algorithm, stock, listed in cases:
            with self.subTest(algorithm=algorithm.strip(), stock=stock):
                self.write("m.opt", "Pellom\nLanguage\ten\n%s\nPanels\nNo\tCount\tXL\tYL\tZL\n1\t%d\t1000\t1000\t10\n"
                           "\nParts\nNo\tCount\tdiameter\tZL\n1\t250\t100\t10\n" % (algorithm, stock))
                r = self.run_pellom("m.opt")
                self.assertEqual(r.returncode, 0, r.out + r.err)
                if listed is None:
                    self.assertNotIn("Missing Parts", r.out)
                else:
                    self.assertIn(listed, r.out)
                    self.assertEqual(r.out.count("Missing Parts"), 1, r.out)

    def test_discs_stood_in_layers_on_a_pallet(self):
        # 1200 x 800 pallet of 150 loaded to 1800: 9 discs of 288 a layer,
        # 6 layers of 250, 54 on a pallet.
        self.write("p.opt", "Pellom\nLanguage\ten\n\nPallets\nCount\tXL\tYL\tZL\tMaxHeight\n"
                   "1\t1200\t800\t150\t1800\n\nParts\nCount\tdiameter\tZL\n0\t288\t250\n")
        r = self.run_pellom("-xml", "-pdf", "p.opt")
        self.assertEqual(r.returncode, 0, r.out + r.err)
        self.assertNotIn("Optimization failed", r.out)
        root = self.parse("p.xml")
        self.assertEqual((root.get("Mode"), root.get("Type"), root.get("Status")), ("2", "6", "0"))
        pallets = root.find("SolutionPallets")
        self.assertEqual(len(pallets), 1)
        pallet = pallets[0]
        self.assertEqual((pallet.get("Count"), pallet.get("LayoutNo"), pallet.get("LayoutCount")), ("1", "0", "1"))
        self.assertAlmostEqual(float(pallet.get("VolumeUsage")), 55.52, places=2)
        layouts = root.find("SolutionLayouts")
        self.assertEqual(len(layouts), 1)
        self.assertEqual((layouts[0].get("LayoutCount"), layouts[0].get("PartCount")), ("6", "9"))
        self.assertEqual(disc_faults(root, 288, 288, 1200, 800), [])
        self.assertEqual(root.find("Parts")[0].get("Required"), "54")

        text = subprocess.run(["pdftotext", "-layout", self.path("p.pdf"), "-"], capture_output=True,
                              check=True).stdout.decode("latin-1")
        self.assertRegex(text, r"Layout 1 \[1\]:\s+6 x Height 250")
        self.assertRegex(text, r"Volume Utilization\s+55\.52 %")
        self.assertRegex(text, r"No\s+Quantity\s+d\s+Height")


if __name__ == "__main__":
    clitest.main()
