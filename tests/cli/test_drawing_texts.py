"""The texts of the layout drawings in the PDF solution document, read back
with pdftotext -bbox, over a table of orders: no two texts overlap, every
text keeps inside the page's margins, every part large enough shows its
number inside its rectangle (from the XML solution), and no heading of a
drawing ends a page."""
import os
import shutil

import clitest
import drawingtexts as d

BAR = """Pellom
ProjectName\tRails
SawWidth\t4
TimeLimit\t1
OptType\t13
Language\ten

Panels
No\tCount\tMaterial\tXL\tYL\tZL
1\t10\tSteel\t6000\t0\t20

Parts
No\tCount\tMaterial\tTurnable\tXL\tYL\tZL\tInformation
1\t6\tSteel\tN\t1200\t0\t20\tRail
2\t10\tSteel\tN\t450\t0\t20\tPost
3\t12\tSteel\tN\t35\t0\t20\tPeg
4\t4\tSteel\tN\t2980\t0\t20\tBeam
"""
ONE_TYPE_PALLET = ("Pellom\nOptType\t9\nLanguage\ten\n\nPallets\nCount\tXL\tYL\tZL\tMaxHeight\tSheetHeight\n"
                   "1\t1200\t800\t150\t1800\t5\n\nParts\nCount\tXL\tYL\tZL\tDrehbarX\tDrehbarY\n0\t400\t300\t500\tN\tN\n")
MIXED_PALLET = ("Pellom\nLanguage\ten\n\nPallets\nCount\tXL\tYL\tZL\tMaxHeight\n1\t1200\t800\t150\t1600\n\n"
                "Parts\nCount\tXL\tYL\tZL\tDrehbarX\tDrehbarY\n30\t400\t300\t300\tN\tN\n40\t300\t200\t200\tN\tN\n"
                "25\t600\t400\t250\tN\tN\n")

# name, project text or example/fixture file, pallet order, disc order
ORDERS = [
    ("wardrobe", ("fixture", "wardrobe.opt"), False, False),
    ("bars", BAR, False, False),
    ("discs", ("example", "discs.opt"), False, True),
    ("one-type pallet", ONE_TYPE_PALLET, True, False),
    ("mixed pallet", MIXED_PALLET, True, False),
    ("sample", ("example", "sample.opt"), False, False),
]


class DrawingTexts(clitest.CliTest):
    def make(self, source):
        if isinstance(source, tuple):
            kind, name = source
            folder = clitest.FIXTURES if kind == "fixture" else os.path.join(clitest.SOURCE, "examples")
            shutil.copy(os.path.join(folder, name), self.path("o.opt"))
        else:
            self.write("o.opt", source)
        r = self.run_pellom("-pdf", "-xml", "o.opt")
        self.assertEqual(r.returncode, 0, r.out + r.err)

    def faults(self, pallet, discs):
        """Every fault of the document, one line each."""
        pages = d.pages_words(self.path("o.pdf"))
        streams = d.page_streams(self.path("o.pdf"))
        self.assertEqual(len(pages), len(streams))
        layouts = d.solution(self.path("o.xml"))
        faults, drawn = [], 0
        for n, ((width, height, words), stream) in enumerate(zip(pages, streams), 1):
            # Paper 0: 20 mm left and bottom, 10 mm top and right.
            left, bottom, top, right = 20 * d.MM, 20 * d.MM, 10 * d.MM, width - 10 * d.MM
            body = [w for w in words if w.y1 < height - bottom - 0.5]
            line = d.last_line(words, height, bottom)
            if line and (line[0].text == "Layout" or (line[0].text == "Pallet" and "\nb\n" not in stream)):
                faults.append("page %d ends with the heading %s" % (n, " ".join(w.text for w in line)))
            rects = d.base_rects(stream)
            if not rects:
                continue
            for a, b in d.overlaps(body):
                faults.append("page %d: %r over %r" % (n, a, b))
            for w in body:
                if w.x0 < left - 0.5 or w.x1 > right + 0.5 or w.y0 < top - 0.5:
                    faults.append("page %d: %r outside the margins" % (n, w))
            for rect in rects:
                self.assertLess(drawn, len(layouts))
                base, pieces = layouts[drawn]
                drawn += 1
                for label, w, h in d.missing_numbers(rect, base, pieces, words, height, pallet, discs):
                    faults.append("page %d: %s missing on a part of %g x %g pt" % (n, label, w, h))
        self.assertEqual(drawn, len(layouts))
        return faults

    def test_layout_pages_of_the_orders(self):
        for name, source, pallet, discs in ORDERS:
            with self.subTest(order=name):
                self.make(source)
                self.assertEqual(self.faults(pallet, discs), [])

    def test_disc_order_heads_the_panel_length_length(self):
        self.make(("example", "discs.opt"))
        words = [w.text for _, _, ws in d.pages_words(self.path("o.pdf")) for w in ws]
        # Input panels: No QTY Quantity Length ...; input parts: ... diameter.
        panels = words.index("Panels")
        parts = words.index("Parts", panels)
        self.assertIn("Length", words[panels:parts])
        self.assertNotIn("diameter", words[panels:parts])
        self.assertIn("diameter", words[parts:parts + 12])


if __name__ == "__main__":
    clitest.main()
