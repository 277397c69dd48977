import re

import clitest
from test_order_lines import pdf_text


def pallet_project(opt_type, pallet, box, settings=""):
    """A text project of one pallet type (XL, YL, ZL, MaxHeight) and one box
    type (Count, XL, YL, ZL, DrehbarX, DrehbarY)."""
    text = "Pellom\n"
    if opt_type is not None:
        text += "OptType\t%s\n" % opt_type
    text += settings + "\nPallets\nCount\tXL\tYL\tZL\tMaxHeight\n1\t%s\t%s\t%s\t%s\n" % pallet
    text += "\nParts\nCount\tXL\tYL\tZL\tDrehbarX\tDrehbarY\n%s\t%s\t%s\t%s\t%s\t%s\n" % box
    return text


def elements(xml, name):
    """The attributes of every element of that name, as dictionaries."""
    return [dict(re.findall(r"(\w+)='([^']*)'", m)) for m in re.findall(r"<%s (.*?)/?>" % name, xml)]


PALLET = (1200, 800, 150, 1800)
BOX = (0, 400, 300, 500, "N", "N")


class PalletRuns(clitest.CliTest):
    def run_project(self, opt_type, pallet=PALLET, box=BOX, settings=""):
        self.write("p.opt", pallet_project(opt_type, pallet, box, settings))
        r = self.run_pellom("-xml", "p.opt")
        with open(self.path("p.xml"), encoding="latin-1") as f:
            r.xml = f.read()
        r.project = elements(r.xml, "Project")[0]
        r.pallets = elements(r.xml, "SolutionPallet")
        r.layouts = elements(r.xml, "SolutionLayout")
        r.boxes = elements(r.xml, "SolutionPart")
        r.parts = elements(r.xml, "Part")
        r.stock = elements(r.xml, "Pallet")
        return r

    def test_upright_layers_of_one_box(self):
        for opt_type, time_limit in (("9", None), ("10", "3")):
            with self.subTest(opt_type=opt_type):
                r = self.run_project(opt_type)
                self.assertEqual(r.returncode, 0, r.out)
                self.assertEqual(r.project["Status"], "0")
                self.assertEqual(len(r.layouts), 1)
                self.assertEqual(r.layouts[0]["LayoutCount"], "3")
                self.assertEqual(len(r.boxes), 8)
                for b in r.boxes:
                    self.assertEqual((b["XL"], b["YL"], b.get("Angle")), ("300", "400", "90"))
                self.assertEqual(sorted({b["X"] for b in r.boxes}, key=float), ["0", "300", "600", "900"])
                self.assertEqual(sorted({b["Y"] for b in r.boxes}, key=float), ["0", "400"])
                self.assertAlmostEqual(float(r.pallets[0]["VolumeUsage"]), 90.9091, places=3)
                self.assertEqual(r.parts[0]["Required"], "24")
                self.assertEqual(r.stock[0]["Required"], "1")
                if time_limit:
                    self.assertIn("<Settings TimeLimit='%s'" % time_limit, r.xml)

    def test_default_algorithm_of_a_pallet_project_is_the_fast_layer(self):
        r = self.run_project(None)
        self.assertEqual(r.returncode, 0, r.out)
        self.assertEqual(r.project["Type"], "9")

    def test_three_dimensional_runs(self):
        cases = [
            # (name, pallet, box, boxes, usage or None, type after)
            ("upright wins", PALLET, BOX, 24, 90.9091, "9"),
            ("along the width", PALLET, (0, 400, 300, 500, "Y", "Y"), 25, 94.697, "14"),
            ("along the length", (1200, 800, 0, 600), (0, 500, 300, 700, "Y", "Y"), 5, 91.1458, "14"),
        ]
        for name, pallet, box, boxes, usage, type_after in cases:
            with self.subTest(name):
                r = self.run_project("14", pallet, box)
                self.assertEqual(r.returncode, 0, r.out)
                self.assertEqual(r.project["Type"], type_after)
                placed = sum(int(l["PartCount"]) * int(l["LayoutCount"]) for l in r.layouts)
                self.assertEqual(placed, boxes)
                self.assertAlmostEqual(float(r.pallets[0]["VolumeUsage"]), usage, places=3)
        # Along the length the layers stand side by side: boxes of the
        # layout start at x 0 and lie 300 (the box's width) apart.
        r = self.run_project("14", (1200, 800, 0, 600), (0, 500, 300, 700, "Y", "Y"))
        xs = sorted({float(b["X"]) for b in r.boxes})
        self.assertEqual(xs[0], 0)
        self.assertEqual(len(r.boxes), 5)

    def test_full_pallets_then_one_rest_pallet_of_the_boxes_ordered(self):
        # 400 x 300 x 250 boxes of 10 kg on 25 kg pallets: 8 a layer, 6
        # layers, 48 a full pallet. (boxes, pallet count, records as
        # (count, [(layers, boxes a layer)], weight of one), total weight)
        cases = [
            (10, 0, [(1, [(1, 8), (1, 2)], 125)], 125),
            (25, 0, [(1, [(3, 8), (1, 1)], 275)], 275),
            (100, 0, [(2, [(6, 8)], 505), (1, [(1, 4)], 65)], 1075),
            (130, 0, [(2, [(6, 8)], 505), (1, [(4, 8), (1, 2)], 365)], 1375),
            # The rest pallet counts against the pallet row's Count.
            (130, 2, [(2, [(6, 8)], 505)], 1010),
        ]
        for boxes, stock, records, total in cases:
            with self.subTest(boxes=boxes, stock=stock):
                self.write("w.opt", "Pellom\nOptType\t9\nLanguage\ten\n\nPallets\nCount\tXL\tYL\tZL\tMaxHeight\tWeight\n"
                           "%d\t1200\t800\t150\t1800\t25\n\nParts\nCount\tXL\tYL\tZL\tDrehbarX\tDrehbarY\tWeight\n"
                           "%d\t400\t300\t250\tN\tN\t10\n" % (stock, boxes))
                r = self.run_pellom("-xml", "-pdf", "-html", "w.opt")
                self.assertEqual(r.returncode, 0, r.out)
                with open(self.path("w.xml"), encoding="latin-1") as f:
                    xml = f.read()
                pallets = elements(xml, "SolutionPallet")
                layouts = elements(xml, "SolutionLayout")
                got = []
                for p in pallets:
                    first, n = int(p["LayoutNo"]), int(p["LayoutCount"])
                    layers = [(int(l["LayoutCount"]), int(l["PartCount"])) for l in layouts[first:first + n]]
                    got.append((int(p["Count"]), layers, float(p["Weight"])))
                self.assertEqual(got, records)
                loaded = sum(c * sum(k * b for k, b in layers) for c, layers, _ in records)
                # Boxes drawn, listed and written are the boxes loaded.
                listed = {int(l["No"]): int(l["LayoutCount"]) for l in layouts}
                boxes_written = elements(xml, "SolutionPart")
                per_pallet = sum(int(p["Count"]) * sum(listed[int(b["LayoutNo"])] for b in boxes_written
                                                       if int(p["LayoutNo"]) <= int(b["LayoutNo"])
                                                       < int(p["LayoutNo"]) + int(p["LayoutCount"]))
                                 for p in pallets)
                self.assertEqual(per_pallet, loaded)
                part = elements(xml, "Part")[0]
                self.assertEqual(part["Required"], str(loaded))
                self.assertEqual(elements(xml, "Pallet")[0]["Required"], str(sum(c for c, _, _ in records)))
                volume = 1200 * 800 * 1650
                for p, (c, layers, _) in zip(pallets, records):
                    held = sum(k * b for k, b in layers)
                    self.assertAlmostEqual(float(p["VolumeUsage"]), held * 400 * 300 * 250 / volume * 100, places=6)
                    self.assertAlmostEqual(float(p["VolumePartArea"]), held * 400 * 300 * 250, places=0)
                # Documents: the total weight and the boxes of each pallet
                # record, no average.
                text = pdf_text(self.path("w.pdf"))
                with open(self.path("w.html"), encoding="latin-1") as f:
                    page = re.sub(r"\s+", " ", re.sub(r"<[^>]+>", " ", f.read()))
                for doc in (re.sub(r"\s+", " ", text), page):
                    # (The HTML page puts a colon after a label.)
                    self.assertRegex(doc, r"solution Pallets .* Weight:? %d " % total)
                    for i, (c, layers, _) in enumerate(records):
                        self.assertRegex(doc, r"Parts per Pallet %d:? %d " % (i + 1, sum(k * b for k, b in layers)))
                    self.assertNotRegex(doc, r"Parts per Pallet %d\b" % (len(records) + 1))

    def test_a_layer_left_unstable_says_so(self):
        # 12 boxes 310 x 210 lie round a hole (they carry no area), 5 boxes
        # of two types of height 250 on them form a layer of the cutter,
        # which the repair does not lay again: that pair stays unstable.
        text = ("Pellom\nOptType\t9\nLanguage\t%s\n\nPallets\nCount\tXL\tYL\tZL\tMaxHeight\n"
                "0\t1200\t800\t150\t1800\n\nParts\nCount\tXL\tYL\tZL\tDrehbarX\tDrehbarY\n"
                "14\t310\t210\t220\tN\tN\n3\t400\t300\t250\tN\tN\n2\t350\t250\t250\tN\tN\n")
        said = {"en": "The layer does not stand fully on the layer below",
                "de": "Die Lage steht nicht vollst\xe4ndig auf der Lage darunter"}
        for language, sentence in said.items():
            with self.subTest(language):
                self.write("u.opt", text % language)
                r = self.run_pellom("-xml", "-pdf", "-html", "u.opt")
                self.assertEqual(r.returncode, 0, r.out)
                with open(self.path("u.xml"), encoding="latin-1") as f:
                    xml = f.read()
                layouts = elements(xml, "SolutionLayout")
                self.assertEqual([l.get("Stable") for l in layouts], [None, "0", None])
                self.assertEqual(sorted(p["Required"] for p in elements(xml, "Part")), ["14", "2", "3"])
                pdf = re.sub(r"\s+", " ", pdf_text(self.path("u.pdf")))
                with open(self.path("u.html"), encoding="latin-1") as f:
                    page = re.sub(r"\s+", " ", re.sub(r"<[^>]+>", " ", f.read()))
                for doc in (pdf, page.replace("&auml;", "\xe4")):
                    self.assertEqual(doc.count(sentence), 1, doc)
                    # Under the heading of the upper layer of the pair.
                    self.assertRegex(doc, r"Layout 2 \[2\]: 1 x \w+ 250 %s" % sentence)

    def test_exact_layer_beats_the_fast_one(self):
        for opt_type, boxes in (("10", 17), ("9", 16)):
            with self.subTest(opt_type=opt_type):
                r = self.run_project(opt_type, (13, 8, 0, 1), (0, 3, 2, 1, "N", "N"))
                self.assertEqual(r.returncode, 0, r.out)
                self.assertEqual(r.layouts[0]["PartCount"], str(boxes))

    def test_failures_say_why(self):
        cases = [
            ("algorithm 7", "7", PALLET, "1", "Pallet loading takes algorithm 9, 10, 14 or 15"),
            ("no load height", "9", (1200, 800, 150, 0), "11", "The pallet has no load height"),
        ]
        for name, opt_type, pallet, status, message in cases:
            with self.subTest(name):
                r = self.run_project(opt_type, pallet)
                self.assertEqual(r.returncode, 1)
                self.assertIn(message, r.out)
                self.assertIn("Optimization failed: Error=%s \n" % status, r.out)
                self.assertEqual(r.project["Status"], status)
                self.assertEqual(r.pallets, [])

    def test_pallet_figures_are_whole_and_finite(self):
        # (name, margin setting, box count, status, message)
        cases = [
            ("overhang of 1e300", "1e300", 0, "11", "The pallet footprint 2e+300 x 2e+300 (with its margins) is larger"),
            ("overhang of 1e7", "1e7", 0, "11", "The pallet footprint 2.00012e+07 x 2.00008e+07 (with its margins)"),
            # The reader leaves the row out and names it; nothing is loaded.
            ("box count below 0", None, -5, "2", 'Zeile 10: "-5": Anzahl -5 unter 0, ausgelassen'),
        ]
        for name, margin, count, status, message in cases:
            with self.subTest(name):
                settings = "BasePartMarginXL\t%s\nBasePartMarginYL\t%s\n" % (margin, margin) if margin else ""
                r = self.run_project("9", box=(count, 400, 300, 500, "N", "N"), settings=settings)
                self.assertEqual(r.returncode, 1, r.out)
                self.assertIn(message, r.out)
                self.assertEqual(r.project["Status"], status)
                self.assertEqual(r.pallets, [])
                self.assertEqual(r.boxes, [])
                for part in r.parts:
                    self.assertEqual(part["Required"], "0")
        # Weights that are not finite (an XML project may hold them) count as 0.
        self.write("w.xml", "<Project Mode='2' Type='9'>\n"
                   "<Pallets><Pallet No='1' Count='0' XL='1200' YL='800' ZL='150' MaxHeight='1800' Weight='inf' />"
                   "</Pallets>\n<Parts><Part No='1' Count='10' XL='400' YL='300' ZL='250' Weight='nan' "
                   "NetWeight='-inf' /></Parts>\n</Project>\n")
        r = self.run_pellom("-xml", "-pdf", "w.xml")
        self.assertEqual(r.returncode, 0, r.out)
        for what, value in (("Pallet type", "inf"), ("Box type", "nan"), ("Box type", "-inf")):
            self.assertIn("%s 1: the weight %s is not finite: counted as 0\n" % (what, value), r.out)
        with open(self.path("w-solution.xml"), encoding="latin-1") as f:
            xml = f.read()
        self.assertNotRegex(xml, r"(?i)'-?(nan|inf)'")
        pallet = elements(xml, "SolutionPallet")[0]
        self.assertEqual((pallet["Weight"], pallet["NettoWeight"]), ("0", "0"))

    def test_several_box_types_share_pallets(self):
        # 25 boxes 400 x 300 x 250 and 10 boxes 600 x 400 x 200: one pallet
        # of four layer kinds, every box in one layer.
        text = pallet_project("9", (1200, 800, 150, 1800), (25, 400, 300, 250, "N", "N"))
        text += "10\t600\t400\t200\tN\tN\n"
        self.write("m.opt", text)
        r = self.run_pellom("-xml", "-pdf", "m.opt")
        self.assertEqual(r.returncode, 0, r.out)
        self.assertIn("2DMixedOpt: ZL=250.00 \n", r.out)
        with open(self.path("m.xml"), encoding="latin-1") as f:
            xml = f.read()
        pallets = elements(xml, "SolutionPallet")
        layouts = elements(xml, "SolutionLayout")
        boxes = elements(xml, "SolutionPart")
        self.assertEqual(len(pallets), 1)
        self.assertEqual(pallets[0]["LayoutCount"], "4")
        self.assertAlmostEqual(float(pallets[0]["VolumeUsage"]), 77.6515, places=3)
        self.assertEqual(len(layouts), 4)
        self.assertEqual(sum(int(l["PartCount"]) for l in layouts), len(boxes))
        self.assertEqual(sum(int(l["PartCount"]) * int(l["LayoutCount"]) for l in layouts), 35)
        self.assertEqual(sorted(p["Required"] for p in elements(xml, "Part")), ["10", "25"])


if __name__ == "__main__":
    clitest.main()
