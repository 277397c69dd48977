"""Text project files on the command line: encodings, import errors and
"-autoadd"."""
import time
import xml.etree.ElementTree as ET

import clitest


class TextProject(clitest.CliTest):
    def xml_root(self, name):
        with open(self.path(name), "rb") as f:
            return ET.fromstring(f.read())

    def test_utf8_project_is_read_as_latin1(self):
        text = ("ProjektName\tK\u00fcche\nSprache\tde\n"
                "Platten\nAnzahl\tL\u00e4nge\tBreite\tDicke\tMaterial\n1\t2800\t2070\t19\tEiche \u20ac\n"
                "Teile\nAnzahl\tL\u00e4nge\tBreite\tDicke\tMaterial\n2\t500\t300\t19\tEiche \u20ac\n")
        self.write("u.opt", "\ufeff" + text, encoding="utf-8")
        r = self.run_pellom("-xml", "u.opt")
        self.assertEqual(r.returncode, 0, r.out)
        self.assertNotIn("MacRoman", r.out)
        root = self.xml_root("u.xml")
        self.assertEqual(root.get("Name"), "K\u00fcche")
        self.assertEqual(root.get("Language"), "de")
        self.assertEqual(root.find("Panels/Panel").get("Material"), "Eiche EUR")
        self.assertEqual(root.find("Parts/Part").get("XL"), "500")

    def test_macroman_project_is_mapped(self):
        data = (b"Name\tK\x9fche\x8a\n"
                b"Panels\nCount\txl\tyl\tzl\n1\t2800\t2070\t19\n"
                b"Parts\nCount\txl\tyl\tzl\n1\t500\t300\t19\n")
        with open(self.path("m.opt"), "wb") as f:
            f.write(data)
        r = self.run_pellom("-xml", "m.opt")
        self.assertIn("MacRoman detected !", r.out)
        self.assertEqual(self.xml_root("m.xml").get("Name"), "K\u00fcche\u00e4")

    def test_missing_file_reports_the_import_error(self):
        r = self.run_pellom("missing.opt")
        self.assertEqual(r.returncode, 1)
        self.assertIn("VoOpt ascii import error file missing.opt", r.out)

    def test_autoadd_adds_stock_for_a_parts_only_file(self):
        self.write("p.opt", "Anzahl\tLaenge\tBreite\tDicke\tMaterial\n2\t500\t300\t19\tSpan\n")
        r = self.run_pellom("-autoadd", "-xml", "p.opt")
        self.assertIn("auto add: added baseparts !", r.out)
        panel = self.xml_root("p.xml").find("Panels/Panel")
        self.assertEqual((panel.get("XL"), panel.get("YL"), panel.get("Material")), ("5440", "2048", "Span"))


    def test_hundred_thousand_part_rows_are_read_quickly(self):
        rows = "".join("%d\t1\tBirch\tY\t300\t200\t19\n" % i for i in range(100000))
        self.write("big.opt", "Pellom\nPanels\nNo\tCount\tMaterial\tXL\tYL\tZL\n1\t2\tBirch\t1000\t500\t19\n\n"
                   "Parts\nNo\tCount\tMaterial\tTurnable\tXL\tYL\tZL\n" + rows)
        start = time.time()
        r = self.run_pellom("-c", "big.opt")
        elapsed = time.time() - start
        self.assertEqual(r.returncode, 0, r.out)
        with open(self.path("big.opt.c")) as f:
            self.assertEqual(f.read().count("ADD_PART("), 100000)
        # Appending one row at a time once copied the whole array each time.
        self.assertLess(elapsed, 20)


if __name__ == "__main__":
    clitest.main()
