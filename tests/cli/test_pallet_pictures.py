"""The pictures of a loaded pallet in the PDF document and on the HTML page
of a homogeneous pallet project."""
import os
import re
import struct
import subprocess
import zlib

import clitest

# One pallet 1200 x 800, 150 high, loaded to 1800 with sheets of 5 between
# the layers; boxes 400 x 300 x 500 standing upright: three layers of 8.
# The project names no language: its words are German.
PROJECT = (
    "Pellom\nOptType\t9\n"
    "\nPallets\nCount\tXL\tYL\tZL\tMaxHeight\tSheetHeight\n1\t1200\t800\t150\t1800\t5\n"
    "\nParts\nCount\tXL\tYL\tZL\tDrehbarX\tDrehbarY\n0\t400\t300\t500\tN\tN\n"
)
BOXES = 24
SHEETS = 2
WHITE, BLACK, SHEET_GREY = (255, 255, 255), (0, 0, 0), (222, 222, 222)


def png_colours(path):
    """How many pixels of a non-interlaced PNG have each RGB colour."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    pos, idat, palette = 8, b"", None
    while pos < len(data):
        (length,) = struct.unpack(">I", data[pos : pos + 4])
        kind, body = data[pos + 4 : pos + 8], data[pos + 8 : pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, ctype = struct.unpack(">IIBB", body[:10])
        elif kind == b"PLTE":
            palette = [tuple(body[i : i + 3]) for i in range(0, len(body), 3)]
        elif kind == b"IDAT":
            idat += body
    raw = zlib.decompress(idat)
    channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[ctype]
    bpp = max(1, depth * channels // 8)
    stride = (width * depth * channels + 7) // 8
    prev, at, counts = bytearray(stride), 0, {}
    for _ in range(height):
        kind, line = raw[at], bytearray(raw[at + 1 : at + 1 + stride])
        at += 1 + stride
        for x in range(stride):
            a = line[x - bpp] if x >= bpp else 0
            b = prev[x]
            c = prev[x - bpp] if x >= bpp else 0
            if kind == 1:
                line[x] = (line[x] + a) & 255
            elif kind == 2:
                line[x] = (line[x] + b) & 255
            elif kind == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        prev = line
        if ctype == 3:
            per_byte = 8 // depth
            for x in range(width):
                index = (line[x // per_byte] >> (8 - depth * (x % per_byte + 1))) & ((1 << depth) - 1)
                counts[palette[index]] = counts.get(palette[index], 0) + 1
        else:
            for x in range(width):
                rgb = tuple(line[x * channels : x * channels + 3])
                counts[rgb] = counts.get(rgb, 0) + 1
    return counts


class PalletPictures(clitest.CliTest):
    def setUp(self):
        super().setUp()
        self.write("load.opt", PROJECT)
        r = self.run_pellom("-pdf", "-html", "load.opt")
        self.assertEqual(r.returncode, 0, r.out + r.err)

    def test_pdf_shows_the_pallet_heading_and_the_picture(self):
        txt = self.path("load.txt")
        subprocess.run(["pdftotext", "-q", self.path("load.pdf"), txt], check=True)
        with open(txt, encoding="latin-1") as f:
            text = f.read()
        self.assertIn("Palette 1: 1x / Volumen Ausnutzung 90.91 %", text)
        with open(self.path("load.pdf"), "rb") as f:
            pdf = f.read()
        # Three closed, filled and outlined faces for every box and sheet.
        self.assertEqual(pdf.count(b"\nb\n"), 3 * (BOXES + SHEETS))

    def test_html_page_shows_the_pallet_picture(self):
        with open(self.path("load.html"), encoding="latin-1") as f:
            page = f.read()
        sources = re.findall(r"<img +\$SID src='([^']*)'>", page)
        self.assertTrue(sources and sources[0] == "load.html_P0.png", sources)
        self.assertEqual([s for s in sources if "_P" in s], ["load.html_P0.png"])
        heading = page.find("Palette 1: 1x / Volumen Ausnutzung")
        self.assertGreaterEqual(heading, 0)
        self.assertLess(heading, page.find("load.html_P0.png"))
        picture = self.path("load.html_P0.png")
        self.assertTrue(os.path.exists(picture))
        counts = png_colours(picture)
        self.assertIsNotNone(counts)
        total = sum(counts.values())
        # Outlines in black, the sheets in light grey, the rest white.
        self.assertGreater(counts.get(BLACK, 0), total // 100, counts)
        self.assertGreater(counts.get(SHEET_GREY, 0), 0, counts)
        self.assertLess(counts.get(WHITE, 0), total, counts)


if __name__ == "__main__":
    clitest.main()
