"""Reads back the texts of the layout drawings of a PDF solution document:
the word boxes from poppler's pdftotext -bbox, the base part rectangle of each
layout drawing from the page's content stream (the document is written
uncompressed), and the placed parts from the XML solution file."""
import re
import subprocess
import xml.etree.ElementTree as ET

MM = 2.834645669291339
# Helvetica's widths (per 1000) of the characters of a part number.
DIGIT_WIDTH = 0.556
# Fill colour of the base part (light grey) as the PDF surface writes it.
BASE_FILL = "0.92157 0.92157 0.92157 rg"


class Word:
    def __init__(self, x0, y0, x1, y1, text):
        # Page coordinates with the origin at the top left, as poppler gives.
        self.x0, self.y0, self.x1, self.y1, self.text = x0, y0, x1, y1, text

    def __repr__(self):
        return "%r@(%.1f,%.1f,%.1f,%.1f)" % (self.text, self.x0, self.y0, self.x1, self.y1)


def intersect(a, b, tol=0.05):
    return min(a.x1, b.x1) - max(a.x0, b.x0) > tol and min(a.y1, b.y1) - max(a.y0, b.y0) > tol


def pages_words(pdf):
    """Per page: (width, height, [Word])."""
    out = subprocess.run(["pdftotext", "-q", "-bbox", "-enc", "Latin1", pdf, "-"], capture_output=True,
                         check=True).stdout.decode("latin-1")
    pages = []
    for m in re.finditer(r'<page width="([\d.]+)" height="([\d.]+)">(.*?)</page>', out, re.S):
        words = [Word(float(a), float(b), float(c), float(d), t)
                 for a, b, c, d, t in re.findall(
                     r'<word xMin="([\d.-]+)" yMin="([\d.-]+)" xMax="([\d.-]+)" yMax="([\d.-]+)">(.*?)</word>',
                     m.group(3))]
        pages.append((float(m.group(1)), float(m.group(2)), words))
    return pages


def page_streams(pdf):
    """The content stream of every page, in page order."""
    with open(pdf, "rb") as f:
        data = f.read().decode("latin-1")
    return [s for s in re.findall(r"stream\r?\n(.*?)endstream", data, re.S) if "BT" in s]


def base_rects(stream):
    """Base part rectangles (x, y, w, h; PDF coordinates, y up) of a page."""
    rects = []
    for m in re.finditer(re.escape(BASE_FILL) + r"\n([\d.-]+) ([\d.-]+) ([\d.-]+) ([\d.-]+) re\nf", stream):
        rects.append(tuple(float(v) for v in m.groups()))
    return rects


def solution(xml):
    """Layouts of the XML solution: per layout (base part record, [pieces])."""
    root = ET.parse(xml).getroot()
    panels = {int(p.get("No")): p for p in root.iter() if p.tag in ("Panel", "Pallet", "Bar")}
    pieces = [p for p in root.iter("SolutionPart")]
    layouts = []
    for lay in root.iter("SolutionLayout"):
        first, count = int(lay.get("PartNo")), int(lay.get("PartCount"))
        layouts.append((panels.get(int(lay.get("BasePartNo"))), pieces[first:first + count]))
    return layouts


def number_width(number, size):
    return DIGIT_WIDTH * size * (1 + len(str(number)))


def missing_numbers(rect, base, pieces, words, page_height, pallet=False, discs=False):
    """Pieces of one drawing whose "#n" would fit at 5 points (along either
    side) but is not shown inside their rectangle."""
    x, y, w, h = rect
    length = float(base.get("XL"))
    margin = 2 * float(base.get("MarginXL", 0) or 0) if pallet else 0
    scale = w / (length + margin)
    if pallet:
        x += float(base.get("MarginXL", 0) or 0) * scale
        y += float(base.get("MarginYL", 0) or 0) * scale
    missing = []
    for sp in pieces:
        if sp.get("PartNo") is None or int(sp.get("PartNo")) <= 0:
            continue
        n = int(sp.get("PartNo"))
        px0 = x + float(sp.get("X")) * scale
        pw = float(sp.get("XL")) * scale
        ph = float(sp.get("YL")) * scale if float(sp.get("YL")) > 0 else h
        py0 = y + float(sp.get("Y")) * scale if float(sp.get("YL")) > 0 else y
        if discs:
            # A disc's number stands in the square inside it, around its centre.
            half = pw / 2 / 2 ** 0.5
            px0, py0, pw, ph = px0 - half, y + float(sp.get("Y")) * scale - half, 2 * half, 2 * half
        small, large = min(pw, ph), max(pw, ph)
        if small < 5 or large < number_width(n, 5) + 1:
            continue
        top, bottom = page_height - (py0 + ph), page_height - py0
        label = "#%d" % n
        shown = any(wd.text == label and wd.x0 >= px0 - 0.5 and wd.x1 <= px0 + pw + 0.5 and wd.y0 >= top - 0.5 and
                    wd.y1 <= bottom + 0.5 for wd in words)
        if not shown:
            missing.append((label, round(pw, 1), round(ph, 1)))
    return missing


def overlaps(words):
    """Pairs of intersecting word boxes."""
    pairs = []
    for i, a in enumerate(words):
        for b in words[i + 1:]:
            if intersect(a, b):
                pairs.append((a, b))
    return pairs


def last_line(words, page_height, margin_bottom):
    """The words of the lowest text line above the footer."""
    body = [w for w in words if w.y1 < page_height - margin_bottom - 0.5]
    if not body:
        return []
    low = max(w.y0 for w in body)
    return [w for w in body if abs(w.y0 - low) < 1]
