"""The PDF solution document and the label documents from the command line,
read back with poppler's pdfinfo and pdftotext."""
import os
import subprocess

import clitest

LABELS = """LabelLength\t70
LabelWidth\t37
LabelCountX\t3
LabelCountY\t8
LabelPageLength\t210
LabelPageWidth\t297
"""
PANELS = """Panels
No\tCount\tMaterial\tXL\tYL\tZL
1\t5\tBirch\t1000\t500\t19
"""
PARTS = """Parts
No\tCount\tMaterial\tTurnable\tXL\tYL\tZL\tInformation
1\t2\tBirch\tY\t300\t200\t19\tT\u00fcr
2\t3\tBirch\tY\t400\t250\t19\tShelf
"""


def project(*sections, settings="", language="en"):
    return ("Pellom\nProjectName\tK\u00fcche\nSawWidth\t4\nTimeLimit\t1\nLanguage\t%s\n" % language + settings + "\n" +
            "\n".join(sections))


class PdfDocuments(clitest.CliTest):
    def pages(self, name):
        info = subprocess.run(["pdfinfo", self.path(name)], capture_output=True, text=True, check=True).stdout
        return int(next(line.split()[1] for line in info.splitlines() if line.startswith("Pages:")))

    def text(self, name):
        return subprocess.run(["pdftotext", "-q", "-enc", "Latin1", self.path(name), "-"], capture_output=True,
                              check=True).stdout.decode("latin-1")

    def test_solution_document_with_layouts_and_label_files(self):
        self.write("a.opt", project(PANELS, PARTS, settings=LABELS))
        r = self.run_pellom("-pdf", "-bub", "a.opt")
        self.assertEqual(r.returncode, 0, r.out + r.err)
        self.assertIn("PDF success: a.pdf \n", r.out)
        text = self.text("a.pdf")
        pages = self.pages("a.pdf")
        # The input page, then one page per layout.
        self.assertEqual(text.count("Layout "), pages - 1)
        self.assertGreaterEqual(pages, 2)
        self.assertEqual(text.count("Pellom V2.387 #8B"), pages)
        for n in range(1, pages + 1):
            self.assertIn("Page %d" % n, text)
        self.assertIn("Project K\u00fcche", text)
        self.assertIn("T\u00fcr", text)
        # All labels in one document, and one document per part.
        labels = self.text("a-label.pdf")
        self.assertEqual(labels.count("#1"), 2)
        self.assertEqual(labels.count("#2"), 3)
        for part in (0, 1):
            self.assertEqual(self.pages("a.part%d-label.pdf" % part), 1)
        self.assertFalse(os.path.exists(self.path("a.part2-label.pdf")))

    def test_invalid_project_shows_the_error_in_either_language(self):
        for language, error, page in (("en", "Error #3: Panels Quantity =0", "Page 1"),
                                      ("de", "Fehler #3: Platten Anzahl =0", "Seite 1")):
            self.write("p.opt", project(PARTS, language=language))
            r = self.run_pellom("-pdf", "p.opt")
            self.assertEqual(r.returncode, 1)  # an invalid project is a failure
            self.assertIn("Invalid input data in project: status=3\n", r.out)
            self.assertIn("PDF success: p.pdf \n", r.out)
            text = self.text("p.pdf")
            self.assertIn(error, text)
            self.assertIn(page, text)
            self.assertNotIn("Layout", text)
            self.assertEqual(self.pages("p.pdf"), 1)

    def test_label_mode(self):
        self.write("a.opt", project(PANELS, PARTS, settings=LABELS))
        # "-label 0" runs no optimizer: no layouts, so no label document.
        r = self.run_pellom("-label", "0", "a.opt")
        self.assertEqual(r.returncode, 1)  # the label document asked for is not written
        self.assertIn("No label document", r.out)
        self.assertFalse(os.path.exists(self.path("a-label.pdf")))
        # "-label 2" prints the second part's label.
        r = self.run_pellom("-label", "2", "a.opt")
        self.assertEqual(r.returncode, 0)
        self.assertEqual(self.pages("a.part1-label.pdf"), 1)
        text = self.text("a.part1-label.pdf")
        self.assertIn("400 x 250 x 19", text)
        self.assertIn("#2", text)


if __name__ == "__main__":
    clitest.main()
