"""Orders read as written: every line the readers leave out or only partly
read is named (file, line, cell, why) in the project's language, numbers
with both separators read as written, a refused project says why, label
files are named by the part they hold, and colour goes only to a terminal."""
import glob
import os
import re
import shutil
import subprocess
import xml.etree.ElementTree as ET

import clitest
import test_server

PANEL = "Panels\nCount\tXL\tYL\tZL\n1\t1000\t1000\t19\n"
PARTS = "Parts\nCount\tXL\tYL\tZL\n2\t500\t1000\t19\n"
PLATTE = "Platten\nAnzahl\tLaenge\tBreite\tDicke\n1\t1000\t1000\t19\n"
TEILE = "Teile\nAnzahl\tLaenge\tBreite\tDicke\n2\t500\t1000\t19\n"


def english(*lines):
    return "Language\ten\n" + "".join(lines)


def part_size(xl, language="en"):
    """A project whose one part has the length cell xl."""
    return ("Language\t%s\n\nPanels\nCount\tXL\tYL\tZL\n1\t2800\t2070\t19\n\n"
            "Parts\nCount\tXL\tYL\tZL\n1\t%s\t600\t19\n" % (language, xl))


PALLET = "Pallets\nCount\tXL\tYL\tZL\tMaxHeight\n%s\t1200\t800\t150\t1000\n"
BOXES = "Parts\nCount\tXL\tYL\tZL\n%s\t400\t300\t200\n"


class ReaderWarnings(clitest.CliTest):
    def run_xml(self, name, text, *options):
        self.write(name, text)
        r = self.run_pellom("-xml", *options, name)
        xml_name = os.path.splitext(name)[0] + ".xml"
        root = ET.parse(self.path(xml_name)).getroot() if os.path.exists(self.path(xml_name)) else None
        return r, root

    def warnings(self, r):
        return [line for line in r.out.splitlines() if line.startswith(("Warning", "Warnung", "Note", "Hinweis"))]

    def test_each_line_left_out_is_named_and_the_result_is_read_as_today(self):
        saw = lambda root: root.find("Settings").get("SawWidth")
        parts = lambda root: [(p.get("Count"), p.get("XL")) for p in root.findall("Parts/Part")]
        stock = lambda root: [p.get("Count") for p in root.findall("Panels/Panel")]
        cases = [
            # name, text, the one warning, what the result shows, expected
            ("misspelt", english("SawWidht\t4.4\n\n", PANEL, PARTS),
             'Warning: a.opt line 2: "SawWidht": neither a settings keyword nor a section word, left out',
             saw, None),
            ("line ends CR LF", english("SawWidht\t4.4\n\n", PANEL, PARTS).replace("\n", "\r\n"),
             'Warning: a.opt line 2: "SawWidht": neither a settings keyword nor a section word, left out',
             saw, None),
            ("blank-separated", english("SawWidth 4.4\n\n", PANEL, PARTS),
             'Warning: a.opt line 2: "SawWidth 4.4": a blank instead of a tab after the keyword, setting left out',
             saw, None),
            ("German guess", "Sprache\tde\nSchnittbreite\t4.4\n\n" + PLATTE + "\n" + TEILE,
             'Warnung: a.opt Zeile 2: "Schnittbreite": weder Einstellung noch Abschnitt, ausgelassen', saw, None),
            ("no value", english("SawWidth\n\n", PANEL, PARTS),
             'Warning: a.opt line 2: "SawWidth": no value in the next cell, setting left out', saw, None),
            ("value not a number", english("SawWidth\tfour\n\n", PANEL, PARTS),
             'Warning: a.opt line 2: "four": not a number for SawWidth, read as 0', saw, None),
            ("unknown header cell", english("\n", PANEL, "\nParts\nCount\tXL\tColour\tYL\tZL\n2\t500\tred\t1000\t19\n"),
             'Warning: a.opt line 8: "Colour": no column keyword, column left out', parts, [("2", "500")]),
            ("part count -6", english("\n", PANEL, "\n", PARTS, "-6\t400\t300\t19\n"),
             'Warning: a.opt line 10: "-6": count -6 below 0, left out', parts, [("2", "500")]),
            ("panel count -6", english("\nPanels\nCount\tXL\tYL\tZL\n-6\t2000\t1000\t19\n1\t1000\t1000\t19\n\n", PARTS),
             'Warning: a.opt line 5: "-6": count -6 below 0, left out', stock, ["1"]),
            ("part count 0", english("\n", PANEL, "\n", PARTS, "0\t400\t300\t19\n"),
             'Warning: a.opt line 10: "0": count 0, part left out', parts, [("2", "500")]),
            ("row without size", english("\n", PANEL, "\n", PARTS, "3\t0\t0\t19\n"),
             'Warning: a.opt line 10: "3": neither a positive length nor a positive width, row left out', parts,
             [("2", "500")]),
        ]
        for name, text, warning, result, expected in cases:
            with self.subTest(name):
                r, root = self.run_xml("a.opt", text)
                self.assertEqual(r.returncode, 0, r.out + r.err)
                self.assertEqual(self.warnings(r), [warning.encode("latin-1").decode("latin-1")], r.out)
                self.assertEqual(result(root), expected)

    def test_negative_counts_of_boxes_and_pallets_are_left_out(self):
        cases = [
            ("box", english("\n", PALLET % "1", "\n", BOXES % "-6", "10\t400\t300\t200\n"),
             'Warning: a.opt line 9: "-6": count -6 below 0, left out', "Parts/Part", ["10"]),
            ("pallet", english("\n", PALLET % "-6", "1\t1200\t800\t150\t1000\n\n", BOXES % "10"),
             'Warning: a.opt line 5: "-6": count -6 below 0, left out', "Pallets/Pallet", ["1"]),
            ("XML box and pallet",
             '<Project Mode="2" Language="en"><Parts><Part XL="400" YL="300" ZL="200" Count="-5"/>'
             '<Part XL="400" YL="300" ZL="200" Count="10"/></Parts><Pallets>'
             '<Pallet XL="1200" YL="800" ZL="150" MaxHeight="1000" Count="-3"/>'
             '<Pallet XL="1200" YL="800" ZL="150" MaxHeight="1000" Count="1"/></Pallets></Project>',
             "Warning: a.xml element Part 1: count -5 below 0, left out\n"
             "Warning: a.xml element Pallet 1: count -3 below 0, left out", "Parts/Part", ["10"]),
        ]
        for name, text, warning, path, counts in cases:
            with self.subTest(name):
                project = "a.xml" if text.startswith("<") else "a.opt"
                self.write(project, text)
                r = self.run_pellom("-xml", project)
                self.assertEqual(r.returncode, 0, r.out + r.err)
                self.assertEqual(self.warnings(r), warning.split("\n"), r.out)
                out = "a-solution.xml" if project == "a.xml" else "a.xml"
                root = ET.parse(self.path(out)).getroot()
                self.assertEqual([p.get("Count") for p in root.findall(path)], counts)
                with open(self.path(out), encoding="latin-1") as f:
                    self.assertNotIn("2147483647", f.read())

    def test_a_box_of_count_0_among_several_types_is_named(self):
        text = english("\n", PALLET % "1", "\n", BOXES % "0", "10\t500\t300\t250\n")
        r, root = self.run_xml("a.opt", text)
        self.assertEqual(self.warnings(r),
                         ['Warning: a.opt line 9: "0": count 0 among several box types, loaded nowhere'], r.out)
        # One box type alone fills a pallet at count 0: no word about it.
        r, root = self.run_xml("b.opt", english("\n", PALLET % "1", "\n", BOXES % "0"))
        self.assertEqual(self.warnings(r), [], r.out)

    def test_numbers_with_both_separators_and_the_three_digit_warning(self):
        cases = [
            # cell, language, length read, warning (None: no warning)
            ("1.200,5", "en", "1200.5", None),
            ("1,200.5", "en", "1200.5", None),
            ("1.200,5", "de", "1200.5", None),
            ("1,200.5", "de", "1200.5", None),
            ("2440,5", "en", "2440.5", None),
            ("2440,5", "de", "2440.5", None),
            ("1.5", "en", "1.5", None),
            ("1.5", "de", "1.5", None),
            ("0.125", "en", "0.125", None),
            ("1.200", "en", "1.2",
             'Warning: a.opt line 9: "1.200": read as 1.2; three digits after the separator, as thousands it '
             'would be 1200'),
            ("1.200", "de", "1.2",
             'Warnung: a.opt Zeile 9: "1.200": gelesen als 1.2; drei Ziffern nach dem Trennzeichen, als '
             'Tausender w\u00e4re es 1200'),
            ("2,800", "en", "2.8",
             'Warning: a.opt line 9: "2,800": read as 2.8; three digits after the separator, as thousands it '
             'would be 2800'),
        ]
        for cell, language, length, warning in cases:
            with self.subTest(cell=cell, language=language):
                r, root = self.run_xml("a.opt", part_size(cell, language))
                self.assertEqual(r.returncode, 0, r.out + r.err)
                self.assertEqual(root.find("Parts/Part").get("XL"), length)
                self.assertEqual(self.warnings(r), [warning] if warning else [], r.out)

    def test_a_file_without_tabs_says_so_once(self):
        self.write("a.opt", "Panels\nCount XL YL ZL\n1 2800 2070 19\nParts\nCount XL YL ZL\n2 500 400 19\n")
        r = self.run_pellom("a.opt")
        self.assertEqual(r.returncode, 1)
        self.assertEqual(self.warnings(r), ["Warnung: a.opt enth\u00e4lt keinen Tabulator: die Spalten m\u00fcssen "
                                            "durch Tabulatoren getrennt sein"], r.out)

    def test_a_terminal_that_reads_utf8_sees_the_umlauts(self):
        # Through a pipe the texts stay ISO-8859-1 (as the test above reads
        # them); on a terminal whose locale is UTF-8 they are written as UTF-8.
        import pty
        self.write("a.opt", "Panels\nCount XL YL ZL\n1 2800 2070 19\n")
        for lang, expected in (("C.UTF-8", "enth\u00e4lt".encode("utf-8")), ("C", "enth\u00e4lt".encode("latin-1"))):
            with self.subTest(lang=lang):
                master, slave = pty.openpty()
                env = {k: v for k, v in os.environ.items() if k not in ("LC_ALL", "LC_CTYPE")}
                env["LANG"] = lang
                p = subprocess.Popen([clitest.BIN, "a.opt"], cwd=self.dir, stdout=slave, stderr=slave, env=env)
                os.close(slave)
                out = b""
                while True:
                    try:
                        chunk = os.read(master, 4096)
                    except OSError:  # the terminal closes with the program
                        break
                    if not chunk:
                        break
                    out += chunk
                os.close(master)
                self.assertEqual(p.wait(timeout=60), 1)
                self.assertIn(b"Warnung: a.opt " + expected + b" keinen Tabulator", out)

    def test_an_option_word_in_a_file_name_is_noted(self):
        for name, word, opt_type in (("kitchen-bar.opt", "-bar", "13"), ("my-design.opt", "-de", "12")):
            with self.subTest(name):
                r, root = self.run_xml(name, english("\n", PANEL, "\n", PARTS))
                self.assertEqual(self.warnings(r),
                                 ["Note: the file name %s holds the option word %s and acts as that option" %
                                  (name, word)], r.out)
                self.assertEqual(root.get("Type"), opt_type)

    def test_a_refused_project_says_why(self):
        bad_xml = '<Project Mode="1">\n<Parts>\n<Part XL="1" </Parts></Project>\n'
        cases = [
            ("misspelt section", "a.opt", english("\nPanles\nCount\tXL\tYL\tZL\n1\t1000\t1000\t19\n\n", PARTS),
             ["Invalid input data in project: status=3", 'a.opt: #3: Panels Quantity =0 (line 3: "Panles")']),
            ("rows left out", "a.opt", english("\n", PANEL, "\nParts\nCount\tXL\tYL\tZL\n-2\t500\t400\t19\n"),
             ["Invalid input data in project: status=2", 'a.opt: #2: Parts Quantity =0 (line 9: "-2")']),
            ("panel length 0", "a.opt", english("\nPanels\nCount\tXL\tYL\tZL\n1\t1000\t1000\t19\n1\t0\t900\t19\n\n",
                                                PARTS),
             ["Invalid input data in project: status=7", "a.opt: #7: Panels Length =0 (Panels #2)"]),
            ("German", "a.opt", "Sprache\tde\n\n" + PLATTE + "\nTeile\nAnzahl\tLaenge\tBreite\tDicke\n1\t500\t0\t19\n",
             ["Invalid input data in project: status=10", "a.opt: #10: Teile Breite =0 (Teile #1)"]),
            ("missing file", "none.opt", None, ["none.opt: No such file or directory"]),
            ("XML that does not parse", "bad.xml", bad_xml, [re.compile(r"bad\.xml: row 3, column \d+: Error ")]),
        ]
        for name, project, text, lines in cases:
            with self.subTest(name):
                if text is not None:
                    self.write(project, text)
                r = self.run_pellom(project)
                self.assertEqual(r.returncode, 1)
                out = r.out.splitlines()
                for line in lines:
                    if isinstance(line, str):
                        self.assertIn(line, out)
                    else:
                        self.assertTrue(any(line.match(o) for o in out), r.out)

    def test_label_files_are_named_by_the_part_they_hold(self):
        # Thicknesses falling with the number: the run sorts the parts the other way round.
        rows = "".join("%d\t1\tBirch\t%d\t%d\t%d\n" % (i, 100 + 30 * i, 80 + 20 * i, 30 - i) for i in range(1, 10))
        panels = "".join("%d\t5\tBirch\t1000\t500\t%d\n" % (i, 30 - i) for i in range(1, 10))
        self.write("lab.opt", english("LabelLength\t70\nLabelWidth\t37\nLabelCountX\t3\nLabelCountY\t8\n"
                                      "LabelPageLength\t210\nLabelPageWidth\t297\n\nPanels\nNo\tCount\tMaterial\tXL\tYL\tZL\n",
                                      panels, "\nParts\nNo\tCount\tMaterial\tXL\tYL\tZL\n", rows))

        def number_in(index):
            text = subprocess.run(["pdftotext", "-q", self.path("lab.part%d-label.pdf" % index), "-"],
                                  capture_output=True, check=True).stdout.decode("latin-1")
            return re.findall(r"#\d+", text)

        r = self.run_pellom("-pdf", "lab.opt")
        self.assertEqual(r.returncode, 0, r.out + r.err)
        for index in range(9):
            self.assertEqual(number_in(index), ["#%d" % (index + 1)], index)
        for f in glob.glob(self.path("lab.part*")):
            os.remove(f)
        r = self.run_pellom("-label", "5", "lab.opt")
        self.assertEqual(r.returncode, 0, r.out + r.err)
        self.assertEqual(number_in(4), ["#5"])

    def test_examples_and_built_in_cases_read_without_a_warning(self):
        root = self.path("root")
        os.mkdir(root)
        env = {"PELLOM_TEST_ROOT": root}
        for option in ("-cuttests", "-cut1dtests", "-paltests", "-circletests"):
            r = self.run_pellom(option, env=env)
            self.assertNotIn("\x1b", r.out)  # colour only on a terminal
        written = sorted(glob.glob(os.path.join(root, "**", "*.opt"), recursive=True))
        self.assertGreater(len(written), 40)
        read = self.path("read")
        os.mkdir(read)
        examples = sorted(glob.glob(os.path.join(clitest.SOURCE, "examples", "*.opt")))
        self.assertGreaterEqual(len(examples), 2)
        for source in written + examples:
            shutil.copy(source, read)
        for name in sorted(os.listdir(read)):
            with self.subTest(name):
                # "-c" reads the project and writes it as source: no run.
                r = subprocess.run([clitest.BIN, "-c", name], cwd=read, capture_output=True)
                out = r.stdout.decode("latin-1")
                self.assertEqual(r.returncode, 0, out)
                self.assertNotRegex(out, "Warn|Note|Hinweis")


class ServerLog(test_server.ServerBase):
    def test_the_server_log_carries_the_warnings_and_the_refusal(self):
        os.mkdir(self.path("orders"))
        self.write("orders/a.opt", english("SawWidht\t4.4\n\n", PANEL, "\n", PARTS))
        self.write("orders/b.opt", english("\nPanles\nCount\tXL\tYL\tZL\n1\t1000\t1000\t19\n\n", PARTS))

        def finished():
            return not os.path.lexists(self.path("orders/a.opt")) and not os.path.lexists(self.path("orders/b.opt"))

        out = self.serve_until(finished)
        self.assertTrue(finished(), out)
        lines = out.splitlines()
        self.assertIn('Warning: orders/a.opt line 2: "SawWidht": neither a settings keyword nor a section word, '
                      'left out', lines)
        self.assertIn('orders/b.opt: #3: Panels Quantity =0 (line 3: "Panles")', lines)
        self.assertNotIn("\x1b", out)


if __name__ == "__main__":
    clitest.main()
