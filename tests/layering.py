#!/usr/bin/env python3
"""Checks that every include follows the folder map of README.md.

The map is the table of the README's section "Folders": one row per top-level
folder, its third cell naming the folders (`name/`) whose headers the folder
may include besides its own, "every folder" for all of them, and "POSIX
headers" where the POSIX system headers below may be included. An include
whose first path step (after any ./ and ../) is a folder of the map is an
arrow between folders; a source file in a folder the map does not name is
an offence too.

Beside the includes it holds the one output path: in every folder but
platform/, tests/ and bench/, console output goes through PrintFn, so no
code there calls printf(, vprintf(, puts( (with or without std::) or writes
to std::cout. Formatting into a buffer or a file (snprintf, vsnprintf,
fprintf, fputs) is no console output, and handing std::printf itself over
as the PrintFn (main/main.cpp) is no call; comments and string literals are
not looked at.

Usage: layering.py [ROOT]   (ROOT defaults to the tree this file is in; the
map is ROOT/README.md). Prints every offending include as FILE:LINE: text
and exits 1 when there is one, or when the map cannot be read.
"""
import os
import re
import sys

SOURCE_EXTENSIONS = (".h", ".hpp", ".c", ".cc", ".cpp")
SKIPPED_DIRS = {".git"}
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
ROW = re.compile(r"^\|\s*`([A-Za-z0-9_.-]+)/`\s*\|[^|]*\|([^|]*)\|\s*$")
FOLDER_NAME = re.compile(r"`([A-Za-z0-9_.-]+)/`")
# A console write that bypasses PrintFn: a call of printf, vprintf or puts
# (not a longer name such as snprintf or fputs, nor a member), or std::cout.
CONSOLE_CALL = re.compile(r"(?<![A-Za-z0-9_.>])(?:std::|::)?(printf|vprintf|puts)\s*\(|\bstd::cout\b")
STRING_OR_CHAR = re.compile(r'"(?:[^"\\]|\\.)*"|\'(?:[^\'\\]|\\.)*\'')
# The folders whose code may write to the console itself.
OWN_OUTPUT = {"platform", "tests", "bench"}

# The system headers of POSIX (and of Linux beside it) that the C and C++
# standards do not have.
POSIX_HEADERS = {
    "aio.h", "arpa", "cpio.h", "dirent.h", "dlfcn.h", "fcntl.h", "fnmatch.h", "ftw.h", "glob.h", "grp.h",
    "iconv.h", "langinfo.h", "libgen.h", "linux", "monetary.h", "mqueue.h", "ndbm.h", "net", "netdb.h",
    "netinet", "nl_types.h", "poll.h", "pthread.h", "pwd.h", "regex.h", "sched.h", "search.h", "semaphore.h",
    "signal.h", "spawn.h", "strings.h", "sys", "syslog.h", "tar.h", "termios.h", "trace.h", "ulimit.h",
    "unistd.h", "utime.h", "utmpx.h", "wordexp.h",
}


class MapError(Exception):
    pass


def read_map(readme):
    """{folder: (folders it may include, may include POSIX headers)}."""
    try:
        with open(readme, encoding="utf-8") as f:
            lines = f.read().splitlines()
    except OSError as e:
        raise MapError("cannot read the folder map: %s" % e)
    rows, in_section = {}, False
    for line in lines:
        if line.startswith("## "):
            in_section = line.strip() == "## Folders"
            continue
        m = ROW.match(line) if in_section else None
        if m:
            rows[m.group(1)] = m.group(2)
    if not rows:
        raise MapError("no folder table in the section \"Folders\" of %s" % readme)
    folders = set(rows)
    layers = {}
    for folder, cell in rows.items():
        allowed = set(folders) if "every folder" in cell else set(FOLDER_NAME.findall(cell))
        unknown = allowed - folders
        if unknown:
            raise MapError("%s/ may include %s, which the table does not have" % (folder, ", ".join(sorted(unknown))))
        layers[folder] = (allowed | {folder}, "POSIX headers" in cell)
    return layers


def top_folder(relative):
    return relative.split("/", 1)[0] if "/" in relative else ""


def include_target(path):
    """The include path without leading ./ and ../ steps."""
    while path.startswith("./") or path.startswith("../"):
        path = path.split("/", 1)[1]
    return path


def violations_of(relative, lines, layers):
    folder = top_folder(relative)
    if folder not in layers:
        return ["%s:1: %s/ is not in the folder map" % (relative, folder or "(top level)")]
    allowed, posix = layers[folder]
    found = []
    for number, line in enumerate(lines, 1):
        m = INCLUDE.match(line)
        if not m:
            continue
        target = include_target(m.group(2))
        first = target.split("/", 1)[0] if "/" in target else target
        rule = None
        if "/" in target and first in layers and first not in allowed:
            rule = "%s/ may not include %s/" % (folder, first)
        elif m.group(1) == "<" and first in POSIX_HEADERS and not posix:
            rule = "POSIX headers only in platform/"
        if rule:
            found.append("%s:%d: %s (%s)" % (relative, number, line.strip(), rule))
    return found


def code_lines(lines):
    """The lines with comments and string and character literals blanked."""
    in_comment = False
    for line in lines:
        text = ""
        rest = STRING_OR_CHAR.sub('""', line) if not in_comment else line
        while rest:
            if in_comment:
                end = rest.find("*/")
                if end < 0:
                    rest = ""
                    break
                in_comment = False
                rest = STRING_OR_CHAR.sub('""', rest[end + 2:])
                continue
            start_block, start_line = rest.find("/*"), rest.find("//")
            if start_line >= 0 and (start_block < 0 or start_line < start_block):
                text += rest[:start_line]
                break
            if start_block < 0:
                text += rest
                break
            text += rest[:start_block]
            rest = rest[start_block + 2:]
            in_comment = True
        yield text


def output_violations_of(relative, lines):
    if top_folder(relative) in OWN_OUTPUT:
        return []
    found = []
    for number, (line, code) in enumerate(zip(lines, code_lines(lines)), 1):
        if CONSOLE_CALL.search(code):
            found.append("%s:%d: %s (console output only through PrintFn)" % (relative, number, line.strip()))
    return found


def check(root):
    """(offending includes, console writes that bypass PrintFn)."""
    layers = read_map(os.path.join(root, "README.md"))
    found, output = [], []
    for current, dirs, files in os.walk(root):
        dirs[:] = sorted(d for d in dirs if d not in SKIPPED_DIRS and not d.startswith("build"))
        for name in sorted(files):
            if not name.endswith(SOURCE_EXTENSIONS):
                continue
            path = os.path.join(current, name)
            relative = os.path.relpath(path, root).replace(os.sep, "/")
            with open(path, encoding="latin-1") as f:
                lines = f.read().splitlines()
            found += violations_of(relative, lines, layers)
            output += output_violations_of(relative, lines)
    return found, output


def main(argv):
    root = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    try:
        found, output = check(root)
    except MapError as e:
        print("layering: %s" % e)
        return 1
    for v in found + output:
        print(v)
    if found:
        print("%d include(s) break the layering" % len(found))
    if output:
        print("%d console write(s) bypass PrintFn" % len(output))
    if found or output:
        return 1
    print("layering: every include follows the folder map, all console output goes through PrintFn")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
