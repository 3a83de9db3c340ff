#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""docs/copyright is a copyright file in Debian's machine-readable format
that names the project's licence, and COPYING holds that licence's text.

The file is paragraphs of fields ("Name: value", continued on lines that
begin with a blank), apart by empty lines. The first paragraph names the format; every Files paragraph has a
Copyright and a License, and every licence it names has its text, in the
paragraph or in a License paragraph of its own. The project's own files
are GPL-2+, and COPYING is the GNU GPL version 2. Every library that the
programs are built with (a lib...-dev package of a list in packages/ that
is not a tests list) is named in the file, as libNAME or NAME, so that
what the programs carry of other works is never left unsaid.

    check_copyright.py SOURCE_DIR
"""
import glob
import os
import re
import sys

FORMAT = "https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"
FIELD = re.compile(r"^([A-Za-z][A-Za-z0-9-]*):(.*)$")
LIBRARY = re.compile(r"^lib([a-z][a-z0-9+.]*?)[0-9.]*-dev$")


def paragraphs(text, problems):
    """Each paragraph as a dict of field name to (first line, continuation
    lines)."""
    result = []
    current = None
    name = None
    for number, line in enumerate(text.split("\n"), 1):
        if not line.strip():
            current = None
            continue
        if line[0] in " \t":
            if current is None:
                problems.append(f"line {number}: a continuation with no field before it")
            else:
                current[name][1].append(line.strip())
            continue
        match = FIELD.match(line)
        if not match:
            problems.append(f"line {number}: neither a field nor a continuation: {line}")
            continue
        if current is None:
            current = {}
            result.append(current)
        name = match.group(1)
        if name in current:
            problems.append(f"line {number}: a second {name} field in one paragraph")
        current[name] = (match.group(2).strip(), [])
    return result


def built_libraries(root):
    """The libraries of the lists the programs are built with: the package
    and the library's name in it (libeigen3-dev: eigen)."""
    found = []
    for path in sorted(glob.glob(os.path.join(root, "packages", "*.txt"))):
        name = os.path.basename(path)
        if name == "tests.txt" or name.endswith("-tests.txt"):
            continue
        with open(path, encoding="utf-8") as f:
            for line in f:
                package = line.split("#")[0].strip()
                match = LIBRARY.match(package)
                if match:
                    found.append((package, match.group(1)))
    return found


def main(root):
    problems = []
    with open(os.path.join(root, "docs", "copyright"), encoding="utf-8") as f:
        whole = f.read()
    found = paragraphs(whole, problems)
    if not found or found[0].get("Format", ("",))[0] != FORMAT:
        problems.append(f"the first paragraph does not give Format: {FORMAT}")
    texts = {p["License"][0] for p in found if "License" in p and "Files" not in p}
    files = [p for p in found if "Files" in p]
    if not files:
        problems.append("no Files paragraph")
    for paragraph in files:
        where = "Files: " + paragraph["Files"][0]
        if "Copyright" not in paragraph or not paragraph["Copyright"][0]:
            problems.append(f"{where} has no Copyright")
        licence, text = paragraph.get("License", ("", []))
        if not licence:
            problems.append(f"{where} has no License")
        elif not text and licence not in texts:
            problems.append(f"{where}: the licence {licence} has no text")
    own = [p for p in files if p["Files"][0] == "*"]
    if not own or own[0].get("License", ("",))[0] != "GPL-2+":
        problems.append("Files: * is not under GPL-2+")
    for package, library in built_libraries(root):
        if not re.search(rf"\b(lib)?{re.escape(library)}\b", whole, re.IGNORECASE):
            problems.append(f"names no {library}, which the programs are built with"
                            f" ({package}, packages/)")
    with open(os.path.join(root, "COPYING"), encoding="utf-8") as f:
        copying = f.read()
    if "GNU GENERAL PUBLIC LICENSE" not in copying or "Version 2, June 1991" not in copying:
        problems.append("COPYING is not the GNU GPL version 2")
    for problem in problems:
        print(f"docs/copyright: {problem}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
