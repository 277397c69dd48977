#!/usr/bin/env python3
"""Checks that the layers of the source tree depend one way.

  - only app/ includes "app/..." (tests/, bench/ and selftest/ may: they run
    projects through the run driver);
  - project/ includes neither "opt/..." nor "render/...";
  - only platform/ includes <unistd.h>, <dirent.h> or <sys/...> (tests/ may:
    they provoke system failures such as file size limits and named pipes).

Usage: layering.py [ROOT]   (ROOT defaults to the tree this file is in).
Prints every offending include as FILE:LINE: text and exits 1 when there is one.
"""
import os
import re
import sys

SOURCE_EXTENSIONS = (".h", ".hpp", ".c", ".cc", ".cpp")
SKIPPED_DIRS = {".git", "build", "build-asan", "build-fuzz"}
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def top_folder(relative):
    return relative.split("/", 1)[0] if "/" in relative else ""


def include_target(path):
    """The include path without leading ./ and ../ steps."""
    while path.startswith("./") or path.startswith("../"):
        path = path.split("/", 1)[1]
    return path


def violations_of(relative, lines):
    folder = top_folder(relative)
    found = []
    for number, line in enumerate(lines, 1):
        m = INCLUDE.match(line)
        if not m:
            continue
        quoted, target = m.group(1) == '"', include_target(m.group(2))
        rule = None
        if quoted and target.startswith("app/") and folder not in ("app", "tests", "bench", "selftest"):
            rule = "only app/ includes app/"
        elif quoted and folder == "project" and (target.startswith("opt/") or target.startswith("render/")):
            rule = "project/ includes neither opt/ nor render/"
        elif (
            not quoted
            and (target in ("unistd.h", "dirent.h") or target.startswith("sys/"))
            and folder not in ("platform", "tests")
        ):
            rule = "system headers only in platform/"
        if rule:
            found.append("%s:%d: %s (%s)" % (relative, number, line.strip(), rule))
    return found


def check(root):
    found = []
    for current, dirs, files in os.walk(root):
        dirs[:] = sorted(d for d in dirs if d not in SKIPPED_DIRS and not d.startswith("build"))
        for name in sorted(files):
            if not name.endswith(SOURCE_EXTENSIONS):
                continue
            path = os.path.join(current, name)
            relative = os.path.relpath(path, root).replace(os.sep, "/")
            with open(path, encoding="latin-1") as f:
                found += violations_of(relative, f.read().splitlines())
    return found


def main(argv):
    root = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    found = check(root)
    for v in found:
        print(v)
    if found:
        print("%d include(s) break the layering" % len(found))
        return 1
    print("layering: every include goes one way")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
