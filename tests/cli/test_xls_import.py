"""Excel 97 workbooks on the command line: converted into the sibling text
project, read and run; a workbook that cannot be converted gives no run."""
import os
import xml.etree.ElementTree as ET

import clitest


class XlsImport(clitest.CliTest):
    def run_order(self, fixture, option):
        name = self.fixture(fixture, "order.xls")
        r = self.run_pellom(option, "-xml", name)
        self.assertEqual(r.returncode, 0, r.out + r.err)
        with open(self.path("order.opt"), "rb") as f:
            self.assertTrue(f.readline().startswith(b"XLSImportFile\torder.xls"))
        with open(self.path("order.xml"), "rb") as f:
            return ET.fromstring(f.read())

    def test_workbook_project_runs_to_a_solution(self):
        runs = [("xls_order.xls", "-stripe", "7"), ("xls_order_biff5.xls", "-stripe", "7"), ("xls_order.xls", "-bub", "8")]
        for fixture, option, opt_type in runs:
            with self.subTest(fixture=fixture, option=option):
                root = self.run_order(fixture, option)
                self.assertEqual(root.get("Type"), opt_type)
                self.assertEqual(root.get("Name"), "K\u00fcche 2")
                self.assertEqual(root.get("Language"), "en")
                self.assertEqual(root.find("Panels/Panel").get("XL"), "2800")
                parts = root.findall("Parts/Part")
                self.assertEqual(len(parts), 3)
                door = [p for p in parts if p.get("XL") == "1200"][0]
                self.assertEqual((door.get("YL"), door.get("Info")), ("400.5", "T\u00fcr EUR"))
                # Each part is numbered by its row of the sheet's parts table.
                self.assertEqual({p.get("XL"): p.get("No") for p in parts}, {"720": "1", "564": "2", "1200": "3"})
                self.assertGreaterEqual(int(root.find("SolutionLayouts").get("Count")), 1)
                # 12 ordered parts, placed with the offcuts of their layouts
                self.assertGreaterEqual(int(root.find("SolutionParts").get("Count")), 12)

    def test_a_workbook_that_cannot_be_converted_gives_no_run(self):
        cases = {
            "a text file": b"Panels\nCount\txl\tyl\n1\t2800\t2070\n",
            "a truncated workbook": open(os.path.join(clitest.FIXTURES, "xls_order.xls"), "rb").read()[:1500],
        }
        for what, data in cases.items():
            with self.subTest(what):
                with open(self.path("bad.xls"), "wb") as f:
                    f.write(data)
                r = self.run_pellom("-bub", "-xml", "-html", "bad.xls")
                self.assertEqual(r.returncode, 1)
                self.assertNotIn("optimization type", r.out)
                self.assertEqual(sorted(os.listdir(self.dir)), ["bad.xls"], r.out + r.err)

    def test_an_older_converted_file_survives_a_failed_conversion(self):
        self.write("bad.opt", "ProjectName\tolder\n")
        self.write("bad.xls", "not a workbook\n")
        r = self.run_pellom("bad.xls")
        self.assertIn("The file is not a OLE2 file", r.err)
        with open(self.path("bad.opt"), encoding="latin-1") as f:
            self.assertEqual(f.read(), "ProjectName\tolder\n")


if __name__ == "__main__":
    clitest.main()
