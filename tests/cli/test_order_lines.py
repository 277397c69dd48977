"""What the shop sees of an order: part numbers, option words in paths, the
exit status and the turn flag, checked on the program's files and messages."""
import os
import subprocess
import xml.etree.ElementTree as ET

import clitest
from test_pdf import LABELS


def sample(settings=""):
    with open(os.path.join(clitest.SOURCE, "examples", "sample.opt"), encoding="latin-1") as f:
        text = f.read()
    head, rest = text.split("\nPanels\n", 1)
    return head + "\n" + settings + "\nPanels\n" + rest


def order(panels, parts, settings=""):
    return ("Pellom\nSawWidth\t4\nTimeLimit\t1\nLanguage\ten\n" + settings + "\nPanels\n"
            "No\tCount\tMaterial\tXL\tYL\tZL\n" + panels + "\nParts\n"
            "No\tCount\tMaterial\tTurnable\tXL\tYL\tZL\tInformation\n" + parts)


def pdf_text(path):
    return subprocess.run(["pdftotext", "-q", "-layout", "-enc", "Latin1", path, "-"], capture_output=True,
                          check=True).stdout.decode("latin-1")


class PartNumbers(clitest.CliTest):
    def test_order_line_is_the_number_in_every_output(self):
        self.write("s.opt", sample(LABELS))
        r = self.run_pellom("-pdf", "-xml", "s.opt")
        self.assertEqual(r.returncode, 0, r.out)
        root = ET.parse(self.path("s.xml")).getroot()
        numbers = {p.get("Info"): p.get("No") for p in root.find("Parts")}
        self.assertEqual(numbers, {"Side": "1", "Shelf": "2", "Door": "3", "Drawer front": "4"})
        # Every placed piece names its order line: the 4 sides are PartNo 1.
        pieces = [p for p in root.find("SolutionParts") if p.get("Type") is None]
        sides = [p for p in pieces if p.get("PartNo") == "1"]
        self.assertEqual(len(sides), 4)
        self.assertTrue(all({p.get("XL"), p.get("YL")} == {"720", "560"} for p in sides))
        self.assertEqual({p.get("PartNo") for p in pieces}, {"1", "2", "3", "4"})
        self.assertEqual({l.get("BasePartNo") for l in root.find("SolutionLayouts")}, {"1"})
        # The input table and the labels show "#1" for the side.
        text = pdf_text(self.path("s.pdf"))
        side_rows = [l for l in text.splitlines() if "Side" in l and "720" in l]
        self.assertTrue(side_rows, text)
        self.assertTrue(all(l.split()[0] == "#1" for l in side_rows), side_rows)
        labels = pdf_text(self.path("s-label.pdf"))
        self.assertEqual(labels.count("#1 "), 4, labels)
        # "-label 1" prints the label of order line 1.
        r = self.run_pellom("-label", "1", "s.opt")
        self.assertEqual(r.returncode, 0, r.out)
        label = pdf_text(self.path("s.part0-label.pdf"))
        self.assertIn("720 x 560 x 19", label)
        self.assertIn("#1", label)

    def test_missing_parts_name_their_order_line(self):
        # The big part of line 2 is placed first (largest first) and one of
        # its two pieces is missing: it is "#2" and "part[2]", not the first.
        self.write("m.opt", order("1\t1\tBirch\t1000\t500\t19\n",
                                  "1\t1\tBirch\tY\t90\t90\t19\tsmall\n2\t2\tBirch\tY\t900\t450\t19\tbig\n"))
        for options in ((), ("-stripe",), ("-bub",), ("-allcut",)):
            with self.subTest(options=options):
                r = self.run_pellom(*options, "-pdf", "m.opt")
                self.assertEqual(r.returncode, 0, r.out)
                self.assertIn("Missing Parts:\npart[2] 900.00 x 450.00 Birch  --> Diff 1 \n", r.out)
                self.assertNotIn("part[1]", r.out)
                text = pdf_text(self.path("m.pdf"))
                missing = text[text.index("Missing parts"):].splitlines()
                rows = [l for l in missing if l.startswith("#")]
                self.assertEqual(rows[0].split()[:4], ["#2", "1", "900", "450"], missing)

    def test_two_panel_types_give_two_base_part_numbers(self):
        self.write("t.opt", order("1\t1\tBirch\t1000\t500\t19\n2\t1\tBirch\t900\t600\t19\n",
                                  "1\t1\tBirch\tN\t950\t450\t19\tlong\n2\t1\tBirch\tN\t850\t550\t19\twide\n"))
        r = self.run_pellom("-xml", "t.opt")
        self.assertEqual(r.returncode, 0, r.out)
        root = ET.parse(self.path("t.xml")).getroot()
        panels = {p.get("XL"): p.get("No") for p in root.find("Panels")}
        self.assertEqual(panels, {"1000": "1", "900": "2"})
        layouts = root.find("SolutionLayouts")
        self.assertEqual(sorted(l.get("BasePartNo") for l in layouts), ["1", "2"])


class OptionWordsAndExitStatus(clitest.CliTest):
    def test_exit_status_of_each_kind_of_argument(self):
        good = order("1\t5\tBirch\t1000\t500\t19\n", "1\t2\tBirch\tY\t300\t200\t19\tShelf\n")
        short = order("1\t1\tBirch\t1000\t500\t19\n", "1\t9\tBirch\tY\t400\t400\t19\tBig\n")
        self.write("good.opt", good)
        self.write("short.opt", short)
        self.write("invalid.opt", "Pellom\nParts\nCount\tXL\tYL\n1\t100\t100\n")
        self.write("list.csv", "a,b\n")
        os.mkdir(self.path("folder"))
        os.mkdir(self.path("folder.opt"))
        cases = [
            (("good.opt",), 0, None),
            (("short.opt",), 0, "Missing Parts"),  # missing parts are a result
            (("missing.opt",), 1, "VoOpt ascii import error file missing.opt"),
            (("folder",), 1, "Skipped folder: not a project file"),
            (("folder.opt",), 1, "VoOpt ascii import error file folder.opt"),
            (("list.csv",), 1, "Skipped list.csv: not a project file"),
            (("invalid.opt",), 1, "Invalid input data in project: status=3"),
            (("good.opt", "missing.xml"), 1, "VoOpt xml import error file missing.xml"),
            (("-pdf", "-stripe", "good.opt"), 0, "PDF success: good.pdf"),
        ]
        for args, status, message in cases:
            with self.subTest(args=args):
                r = self.run_pellom(*args)
                self.assertEqual(r.returncode, status, r.out)
                if message:
                    self.assertIn(message, r.out)

    def test_a_directory_name_never_acts_as_an_option(self):
        os.mkdir(self.path("smith-barn"))
        self.write("smith-barn/kitchen.opt", order("1\t5\tBirch\t1000\t500\t19\n",
                                                   "1\t2\tBirch\tY\t300\t200\t19\tShelf\n"))
        r = self.run_pellom("-xml", "smith-barn/kitchen.opt")
        self.assertEqual(r.returncode, 0, r.out)
        root = ET.parse(self.path("smith-barn/kitchen.xml")).getroot()
        # Cut as panels: pieces have a width and the bar algorithm was not chosen.
        self.assertEqual(root.get("Type"), "12")
        pieces = [p for p in root.find("SolutionParts") if p.get("PartNo") == "1"]
        self.assertEqual(len(pieces), 2)
        self.assertTrue(all(float(p.get("YL")) > 0 for p in pieces))

    def test_a_file_after_a_label_word_stays_a_file(self):
        for name in ("my-labels.opt", "other.opt"):
            self.write(name, order("1\t5\tBirch\t1000\t500\t19\n", "1\t2\tBirch\tY\t300\t200\t19\tShelf\n"))
        r = self.run_pellom("-xml", "my-labels.opt", "other.opt")
        self.assertEqual(r.returncode, 0, r.out)
        self.assertIn("Option my-labels.opt needs a number, not other.opt: ignored\n", r.out)
        self.assertNotIn("print label", r.out)
        for name in ("my-labels.xml", "other.xml"):
            root = ET.parse(self.path(name)).getroot()
            required = [p.get("Required") for p in root.find("Parts")]
            self.assertEqual(required, ["2"], name)


class Console(clitest.CliTest):
    def test_best_of_both_prints_the_missing_parts_of_the_kept_result_once(self):
        # Two panels cannot hold all parts: some are missing whichever cutter wins.
        self.write("m.opt", order("1\t2\tBirch\t1000\t500\t19\n",
                                  "1\t5\tBirch\tY\t450\t300\t19\tside\n2\t3\tBirch\tN\t600\t200\t19\tshelf\n"
                                  "3\t4\tBirch\tY\t250\t240\t19\tfront\n"))
        for options in ((), ("-allcut",)):
            with self.subTest(options=options):
                r = self.run_pellom(*options, "-xml", "m.opt")
                self.assertEqual(r.returncode, 0, r.out)
                self.assertEqual(r.out.count("Missing Parts"), 1, r.out)
                self.assertIn("Branch and bound: ", r.out)
                self.assertIn("Stripe: ", r.out)
                self.assertIn("Kept: the ", r.out)
                # The list after the cutters' lines is the one in the XML.
                tail = r.out[r.out.index("Missing Parts"):]
                listed = {}
                for line in tail.splitlines():
                    if line.startswith("part["):
                        listed[line[5:line.index("]")]] = int(line.split("Diff")[1])
                root = ET.parse(self.path("m.xml")).getroot()
                missing = {p.get("No"): int(p.get("Count")) - int(p.get("Required")) for p in root.find("Parts")}
                self.assertEqual(listed, {k: v for k, v in missing.items() if v > 0})
                self.assertTrue(listed)

    def test_one_cutter_prints_its_list_once(self):
        self.write("m.opt", order("1\t1\tBirch\t1000\t500\t19\n", "1\t9\tBirch\tY\t400\t400\t19\tbig\n"))
        for option in ("-stripe", "-bub"):
            with self.subTest(option=option):
                r = self.run_pellom(option, "m.opt")
                self.assertEqual(r.returncode, 0, r.out)
                self.assertEqual(r.out.count("Missing Parts"), 1, r.out)
                self.assertIn("part[1] 400.00 x 400.00 Birch  --> Diff 7", r.out)


class Tables(clitest.CliTest):
    def test_tables_with_long_texts_fit_the_page(self):
        glass = "Float glass 6mm clear tempered"
        name = "A long project name for the glazier Smith and Daughters of Springfield, kitchen windows"
        self.write("g.opt", "Pellom\nProjectName\t%s\nSawWidth\t4\nTimeLimit\t1\nLanguage\ten\n\nPanels\n"
                   "No\tCount\tMaterial\tXL\tYL\tZL\tInformation\tComment\n"
                   "1\t5\t%s\t2800\t2070\t6\tStock from the north rack, second shelf\tOrdered in March\n\n"
                   "Parts\nNo\tCount\tMaterial\tTurnable\tXL\tYL\tZL\tInformation\tComment\n"
                   "1\t2\t%s\tN\t1186.4\t803.2\t6\tWindow pane left door, polished edges\t"
                   "Customer wants the edges polished and the corners rounded\n" % (name, glass, glass))
        for paper in ("0", "1"):
            with self.subTest(paper=paper):
                text = self.write_and_read("g.opt", paper)
                page1 = text.split("\f")[0]
                header = [l for l in page1.splitlines() if l.startswith("No ")][0]
                self.assertIn("Prod.", header)
                self.assertIn("Rest", header)
                row = [l for l in page1.splitlines() if l.startswith("#1 ")][0]
                # Number columns whole, texts shortened with "...".
                self.assertIn("1186.4", row)
                self.assertIn("803.2", row)
                self.assertTrue(row.rstrip().endswith("0"), row)  # the Rest column
                if paper == "0":
                    self.assertIn("...", row)
                # The layout header keeps its offcut figure.
                self.assertRegex(text, r"Offcut \d+\.\d\d %")

    def write_and_read(self, name, paper):
        with open(self.path(name), encoding="latin-1") as f:
            text = f.read()
        self.write("p.opt", text.replace("Language\ten\n", "Language\ten\nPaper\t%s\n" % paper))
        r = self.run_pellom("-pdf", "-stripe", "p.opt")
        self.assertEqual(r.returncode, 0, r.out)
        return pdf_text(self.path("p.pdf"))


class TurnFlag(clitest.CliTest):
    def test_turn_cells_on_a_part_that_fits_only_turned(self):
        # 400 x 800 fits on a 1000 x 500 panel only turned.
        for cell, placed in (("0", 0), ("N", 0), ("n", 0), ("", 1), ("1", 1), ("Y", 1)):
            for algorithm in ("-stripe", "-bub"):
                with self.subTest(cell=cell, algorithm=algorithm):
                    self.write("t.opt", order("1\t1\tGlass\t1000\t500\t6\n",
                                              "1\t1\tGlass\t%s\t400\t800\t6\tpane\n" % cell))
                    r = self.run_pellom(algorithm, "-xml", "t.opt")
                    self.assertEqual(r.returncode, 0, r.out)
                    root = ET.parse(self.path("t.xml")).getroot()
                    part = root.find("Parts")[0]
                    self.assertEqual(part.get("Turnable"), str(placed))
                    self.assertEqual(part.get("Required"), str(placed))
                    self.assertEqual("Missing Parts" in r.out, not placed)


if __name__ == "__main__":
    clitest.main()
