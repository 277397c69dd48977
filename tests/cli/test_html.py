"""The HTML page and its preview: pictures, img tags, escaping of project
texts and a page an HTML parser reads."""
import glob
import html.parser
import os
import re
import struct

import clitest

PROJECT = "html_panels.opt"
# "$SID" right-aligned in a field of 38 after "<img ".
IMG_TAG = re.compile("<img " + " " * 34 + r"\$SID src='([^']*)'>")


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        return None
    return struct.unpack(">II", head[16:24])


class PageParser(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.tags = []
        self.attrs = []
        self.text = []

    def handle_starttag(self, tag, attrs):
        self.tags.append(tag)
        self.attrs.append((tag, dict(attrs)))

    def handle_data(self, data):
        self.text.append(data)


class HtmlPage(clitest.CliTest):
    def run_project(self, *options):
        self.fixture(PROJECT)
        r = self.run_pellom(*options, PROJECT)
        self.assertEqual(r.returncode, 0, r.out + r.err)
        return r

    def read(self, name):
        with open(self.path(name), "rb") as f:
            return f.read()

    def test_page_has_one_tagged_picture_per_layout(self):
        self.run_project("-html")
        page = self.read("html_panels.html").decode("latin-1")
        self.assertTrue(page.endswith("</div></body></html>"), page[-60:])
        sources = IMG_TAG.findall(page)
        pictures = sorted(os.path.basename(p) for p in glob.glob(self.path("html_panels.html_L*.png")))
        self.assertGreater(len(sources), 0, page)
        # One tag per picture, numbered from 0, in order.
        self.assertEqual(sources, ["html_panels.html_L%d.png" % i for i in range(len(sources))])
        self.assertEqual(sorted(sources), pictures)
        for name in pictures:
            # A 2000 x 1000 panel at 800 pixels across, with a border of 30.
            self.assertEqual(png_size(self.path(name)), (861, 461), name)

    def test_preview_has_small_picture_and_no_tags(self):
        self.run_project("-htmlpreview")
        self.assertFalse(os.path.exists(self.path("html_panels.html")))
        page = self.read("html_panels.pre").decode("latin-1")
        self.assertNotIn("<img", page)
        self.assertIn("charset='ISO-8859-1'", page)
        # 120 x 90 at most, no border: 2000 x 1000 gives 120 x 60.
        # No border of 30, only the room the labels drawn beyond the drawing need.
        self.assertEqual(png_size(self.path("html_panels.pre_L0.png")), (121 + 2 * 14, 61 + 2 * 18))
        self.assertFalse(os.path.exists(self.path("html_panels.pre_L1.png")))

    def test_page_and_preview_together(self):
        self.run_project("-html", "-htmlpreview")
        self.assertIn("$SID", self.read("html_panels.html").decode("latin-1"))
        self.assertNotIn("<img", self.read("html_panels.pre").decode("latin-1"))

    def test_old_outputs_go_and_look_alikes_stay(self):
        # (file beside the project, whether the new run may delete it)
        cases = [
            ("html_panels.presentation.odp", False),
            ("html_panels.html.bak", False),
            ("html_panels.html_L.png", False),
            ("html_panels.prepared.opt", False),
            ("html_panels.html2.done", False),
            ("html_panels.html_P3x.png", False),
            ("html_panels.html_L99.png", True),
            ("html_panels.pre_P7.png", True),
        ]
        for name, _ in cases:
            self.write(name, "someone's file\n")
        r = self.run_project("-html", "-htmlpreview")
        for name, old_output in cases:
            with self.subTest(name=name):
                self.assertEqual(os.path.exists(self.path(name)), not old_output, r.out)
        self.assertTrue(os.path.exists(self.path("html_panels.html")))
        self.assertTrue(os.path.exists(self.path("html_panels.pre")))

    def test_project_texts_are_escaped_and_page_parses(self):
        self.run_project("-html")
        raw = self.read("html_panels.html")
        # ISO-8859-1 as declared, not UTF-8.
        self.assertIn(b"K\xfcche", raw)
        parser = PageParser()
        parser.feed(raw.decode("latin-1"))
        parser.close()
        allowed = {"html", "meta", "link", "body", "div", "h1", "h2", "h3", "table", "tr", "td", "b", "br", "hr",
                   "p", "img", "a"}
        self.assertLessEqual(set(parser.tags), allowed)
        self.assertEqual(parser.tags[0], "html")
        self.assertIn(("meta", {"charset": "ISO-8859-1"}), parser.attrs)
        text = "".join(parser.text)
        # The project texts come back exactly as written in the project.
        self.assertIn("K\xfcche <b>&amp; \"Hof\"'s</b>", text)
        self.assertIn("<script>alert(1)</script>", text)
        self.assertIn("Side <i>x</i>", text)
        for tag, attrs in parser.attrs:
            if tag == "img":
                self.assertTrue(os.path.exists(self.path(attrs["src"])), attrs["src"])

    def test_german_words_are_latin1(self):
        with open(os.path.join(clitest.FIXTURES, PROJECT), encoding="latin-1") as f:
            text = f.read().replace("Language\ten", "Language\tde")
        self.write("de.opt", text)
        self.run_pellom("-html", "de.opt")
        raw = self.read("de.html")
        self.assertIn(b"<b>L\xe4nge</b>", raw)
        self.assertNotIn(b"&auml;", raw)
        self.assertNotIn(b"\xc3\xa4", raw)

    def test_odd_project_name_still_finds_its_pictures(self):
        name = "a b&c'd.opt"
        self.fixture(PROJECT, name)
        self.run_pellom("-html", name)
        page = self.read("a b&c'd.html").decode("latin-1")
        sources = IMG_TAG.findall(page)
        self.assertGreater(len(sources), 0)
        self.assertEqual(sources[0], "a%20b%26c%27d.html_L0.png")
        self.assertEqual(png_size(self.path("a b&c'd.html_L0.png")), (861, 461))


if __name__ == "__main__":
    clitest.main()
