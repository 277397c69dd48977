"""XML solution files ("-xml", "-summaryxml"), XML project input and the
test-case source ("-c")."""
import os
import shutil
import subprocess
import unittest
import xml.etree.ElementTree as ET

import clitest

HEADER = b"<?xml version='1.0' encoding='ISO-8859-1' standalone='yes' ?>\n"

TEXT_PROJECT = (
    "Pellom\n"
    "ProjectName\tKitchen & <Co> 'Ltd'\n"
    "SawWidth\t4\n"
    "TimeLimit\t2\n"
    "\n"
    "Panels\n"
    "Count\tMaterial\tXL\tYL\tZL\n"
    "5\tBirch\t2800\t2070\t19\n"
    "\n"
    "Parts\n"
    "Count\tMaterial\tTurnable\tXL\tYL\tZL\tInformation\n"
    "4\tBirch\tY\t720.125\t560\t19\tSide\n"
    "2\tBirch\tN\t1200\t400\t19\tDoor\n"
)


class XmlFiles(clitest.CliTest):
    def parse(self, name):
        """Parses a written file with a real XML parser; answers its root."""
        with open(self.path(name), "rb") as f:
            data = f.read()
        self.assertTrue(data.startswith(HEADER), data[:80])
        root = ET.fromstring(data)
        self.assertEqual(root.tag, "Project")
        return root, data

    def test_xml_writes_the_solution_file_next_to_a_text_project(self):
        self.write("a.opt", TEXT_PROJECT)
        r = self.run_pellom("-xml", "a.opt")
        self.assertEqual(r.returncode, 0, r.out)
        root, data = self.parse("a.xml")
        self.assertEqual([c.tag for c in root][:5], ["Customer", "Panels", "Parts", "Settings", "SolutionLayouts"])
        self.assertIn("SolutionParts", [c.tag for c in root])
        self.assertEqual(root.get("Mode"), "1")
        self.assertEqual(root.get("Name"), "Kitchen & <Co> 'Ltd'")
        parts = root.find("Parts")
        self.assertEqual(parts.get("Count"), "2")
        self.assertEqual([p.get("XL") for p in parts], ["720.125", "1200"])
        self.assertEqual([p.get("Turnable") for p in parts], ["1", "0"])
        self.assertEqual(root.find("Settings").get("SawWidth"), "4")
        # List entries are indented by one tab, all other tags start the line.
        lines = data.decode("latin-1").splitlines()
        for line in lines[1:]:
            entry = line.lstrip("\t").split(" ")[0]
            inList = entry in ("<Panel", "<Part", "<SolutionLayout", "<SolutionPart", "<SolutionCut")
            self.assertEqual(line.startswith("\t"), inList, line)
        self.assertEqual(lines[-1], "</Project>")

    def test_xml_file_on_a_full_disk_is_reported(self):
        self.write("a.opt", TEXT_PROJECT)
        r = self.run_pellom("-v", "-xml", "a.opt", file_limit=1000)
        self.assertEqual(r.returncode, 1, r.out)  # an output that could not be written fails the run
        self.assertIn("Could not write the XML solution file a.xml\n", r.out)
        self.assertNotIn("Writing xml solution file", r.out)

    def test_summaryxml_leaves_out_the_solution(self):
        self.write("a.opt", TEXT_PROJECT)
        r = self.run_pellom("-summaryxml", "a.opt")
        self.assertEqual(r.returncode, 0, r.out)
        root, _ = self.parse("a.xml")
        self.assertEqual([c.tag for c in root], ["Customer", "Panels", "Parts", "Settings"])

    def test_xml_project_input_keeps_its_file_and_gets_a_solution_file(self):
        self.fixture("xml_project.xml", "order.xml")
        with open(self.path("order.xml"), "rb") as f:
            original = f.read()
        r = self.run_pellom("-xml", "order.xml")
        self.assertEqual(r.returncode, 0, r.out)
        with open(self.path("order.xml"), "rb") as f:
            self.assertEqual(f.read(), original)
        root, data = self.parse("order-solution.xml")
        # UTF-8 texts arrive as ISO-8859-1 and are written that way.
        self.assertIn("Name='K\xfcche &amp; Bad'".encode("latin-1"), data)
        self.assertEqual(root.get("Name"), "K\xfcche & Bad")
        self.assertEqual(root.get("Language"), "de")
        self.assertEqual(root.find("Customer").get("LastName"), "O'Neil")
        self.assertEqual(root.find("Customer").get("FirstName"), "J\xf6rg")
        panel = root.find("Panels").find("Panel")
        self.assertEqual(panel.get("Count"), "2147483647")
        self.assertEqual(panel.get("Material"), 'Eiche "natur"')
        parts = root.find("Parts")
        self.assertEqual([p.get("ID") for p in parts], ["11", None])
        self.assertEqual(parts[0].get("Info"), "Seite <links>")
        self.assertEqual(parts[0].get("XL"), "720.5")
        self.assertEqual(parts[1].get("Material"), 'a\\"); exit(1); //\\')

    def test_xml_project_read_back_from_a_summary(self):
        # A summary file is itself an XML project with the same input.
        self.write("a.opt", TEXT_PROJECT)
        self.run_pellom("-summaryxml", "a.opt")
        shutil.move(self.path("a.xml"), self.path("b.xml"))
        r = self.run_pellom("-summaryxml", "b.xml")
        self.assertEqual(r.returncode, 0, r.out)
        first, _ = self.parse("b.xml")
        second, _ = self.parse("b-solution.xml")
        for tag in ("Panels", "Parts"):
            self.assertEqual([e.attrib for e in first.find(tag)], [e.attrib for e in second.find(tag)])
        self.assertEqual(first.find("Settings").attrib, second.find("Settings").attrib)

    def test_xml_of_a_real_solution_agrees_with_itself(self):
        self.write("order.xml",
                   "<Project Mode='1' Type='8' Name='Real'>\n"
                   "<Panels><Panel No='7' ID='70' Count='3' XL='2800' YL='2070' ZL='19' Material='Birch' /></Panels>\n"
                   "<Parts>\n"
                   "<Part No='1' ID='11' Count='4' XL='720' YL='560' ZL='19' Material='Birch' Turnable='1' />\n"
                   "<Part No='2' Count='6' XL='564' YL='560' ZL='19' Material='Birch' Turnable='1' />\n"
                   "<Part No='3' Count='2' XL='1200' YL='400' ZL='19' Material='Birch' Turnable='0' />\n"
                   "</Parts>\n"
                   "<Settings TimeLimit='2' SawWidth='4' MaxCutDepth='3' />\n"
                   "</Project>\n")
        r = self.run_pellom("-bub", "-xml", "order.xml")
        self.assertEqual(r.returncode, 0, r.out)
        root, _ = self.parse("order-solution.xml")
        self.assertEqual(root.get("Status"), "0", r.out)
        layouts = root.find("SolutionLayouts")
        self.assertEqual(int(layouts.get("Count")), len(layouts))
        self.assertGreater(len(layouts), 0)
        parts = root.find("SolutionParts")
        self.assertEqual(int(parts.get("Count")), len(parts))
        self.assertEqual(sum(int(l.get("PartCount")) for l in layouts), len(parts))
        self.assertEqual(sorted(int(p.get("No")) for p in parts), list(range(len(parts))))
        for layout in layouts:
            self.assertEqual(layout.get("BasePartNo"), "7")
            self.assertEqual(layout.get("ID"), "70")
        produced = {}
        for piece in parts:
            layout = layouts[int(piece.get("LayoutNo"))]
            x, y, xl, yl = (float(piece.get(k)) for k in ("X", "Y", "XL", "YL"))
            self.assertLessEqual(x + xl, 2800 + 1e-6)
            self.assertLessEqual(y + yl, 2070 + 1e-6)
            if piece.get("Type") is None:
                no = piece.get("PartNo")
                produced[no] = produced.get(no, 0) + int(layout.get("LayoutCount"))
                self.assertEqual(piece.get("ID"), "11" if no == "1" else None)
            else:
                self.assertIn(piece.get("Type"), ("REST", "OFFCUT"))
                self.assertIsNone(piece.get("PartNo"))
        required = {p.get("No"): int(p.get("Required")) for p in root.find("Parts")}
        self.assertEqual(produced, required)
        cuts = root.find("SolutionCuts")
        self.assertEqual(int(cuts.get("Count")), len(cuts))
        self.assertEqual(sum(int(l.get("CutCount", "0")) for l in layouts), len(cuts))
        self.assertIsNone(root.find("SolutionSteps"))

    def test_broken_and_foreign_xml_files_are_refused(self):
        self.write("broken.xml", "<Project Mode='1'><Parts></Project>")
        self.write("foreign.xml", "<Order Mode='1'/>")
        r = self.run_pellom("-xml", "broken.xml", "foreign.xml")
        self.assertEqual(r.returncode, 1)
        self.assertIn("Could not load XML file broken.xml. Error='", r.out)
        self.assertIn("VoOpt xml import error file broken.xml\n", r.out)
        self.assertIn("Could not load XML file foreign.xml. Error='No Project element' \n", r.out)
        self.assertIn("VoOpt xml import error file foreign.xml\n", r.out)
        self.assertEqual(sorted(os.listdir(self.dir)), ["broken.xml", "foreign.xml"])

    def test_c_writes_the_test_case_source_and_runs_nothing(self):
        self.fixture("xml_project.xml", "order.xml")
        r = self.run_pellom("-c", "-xml", "order.xml")
        self.assertEqual(r.returncode, 0, r.out)
        self.assertNotIn("Opt done", r.out)
        self.assertNotIn("Optimization failed", r.out)
        self.assertEqual(sorted(os.listdir(self.dir)), ["order.xml", "order.xml.c"])
        with open(self.path("order.xml.c"), "rb") as f:
            source = f.read().decode("ascii")
        lines = source.split("\n")
        self.assertEqual(lines[0], "// project K\\374che & Bad ")
        self.assertEqual(lines[1], "// file order.xml ")
        self.assertEqual(lines[2], "CurProject.Settings.SawLimits.SawWidth=4.4 ;")
        self.assertIn("CurProject.Settings.MaxCutDepth=3 ;", lines)
        self.assertIn('ADD_BASEPART(2147483647,2800,2070,19,"Eiche \\"natur\\""); ', lines)
        self.assertIn('ADD_PART(2,720.5,560,19,1 ,"Eiche \\"natur\\""); ', lines)
        self.assertIn('ADD_PART(3,400,300,19,0 ,"a\\\\\\"); exit(1); //\\\\"); ', lines)
        self.assertIn("// 2 parts ", lines)
        self.compile_test_case(source)

    def compile_test_case(self, source):
        """The written lines must compile as statements of a test case."""
        compiler = shutil.which("g++")
        if compiler is None:
            self.skipTest("no C++ compiler")
        self.write("case.c", source, encoding="ascii")
        self.write("case.cpp",
                   '#include "project/Project.h"\n'
                   "void BuildCase() {\n"
                   "    CurProject CurProject;\n"
                   "    ClearProject(&CurProject);\n"
                   '#include "case.c"\n'
                   "    FreeProject(&CurProject);\n"
                   "}\n", encoding="ascii")
        r = subprocess.run([compiler, "-std=c++20", "-fsyntax-only", "-Wall", "-Werror", "-I", clitest.SOURCE,
                            "-I", self.dir, self.path("case.cpp")], capture_output=True, text=True)
        self.assertEqual(r.returncode, 0, r.stderr)


if __name__ == "__main__":
    clitest.main()
